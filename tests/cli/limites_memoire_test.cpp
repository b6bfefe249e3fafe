// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli under an address-space limit (prlimit --as), on large pictures
// made here: at every limit it either gives its normal result or says
// "mémoire insuffisante" in French with exit code 1, in time; never a hang,
// an abort, a crash or a library's English. Each picture has a step of its
// own that asks for memory: the picture itself, an interlaced PNG's rows,
// a progressive JPEG's coefficients, a strip as long as the pixel limit
// allows.
#include <gtest/gtest.h>
#include <png.h>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/processus.h"

namespace traject::test {
namespace {

// Row y of a grey picture into ligne (w bytes).
using TLigneGrise = std::function<void(int y, uint8_t* ligne)>;

// A diagonal one pixel wide, 8-connected, from (w / 4, 0): a curve the
// exact following takes whole.
void Diagonale(int w, int y, uint8_t* ligne) {
  std::memset(ligne, 0, static_cast<std::size_t>(w));
  const int x = y / 2 + w / 4;
  if (x < w) ligne[x] = 255;
}

// Written row by row, so that the test never holds the picture. Colour
// 16-bit RGBA with alpha 65535 where asked, to make the reader's
// interlaced buffer eight bytes a pixel.
bool EcritPng(const std::string& chemin, int w, int h, bool entrelaceRvba16) {
  std::FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> gris(static_cast<std::size_t>(w)), ligne(static_cast<std::size_t>(w) * 8);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), entrelaceRvba16 ? 16 : 8,
               entrelaceRvba16 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_GRAY,
               entrelaceRvba16 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int passe = 0; passe < passes; ++passe)
    for (int y = 0; y < h; ++y) {
      Diagonale(w, y, gris.data());
      if (entrelaceRvba16) {
        for (int x = 0; x < w; ++x) {
          std::memset(&ligne[8 * x], gris[x], 6);
          ligne[8 * x + 6] = ligne[8 * x + 7] = 0xFF;
        }
        png_write_row(png, ligne.data());
      } else {
        png_write_row(png, gris.data());
      }
    }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool EcritJpegProgressif(const std::string& chemin, int w, int h) {
  std::FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c{};
  jpeg_error_mgr erreurs{};
  c.err = jpeg_std_error(&erreurs);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> gris(static_cast<std::size_t>(w)), ligne(static_cast<std::size_t>(w) * 3);
  while (c.next_scanline < c.image_height) {
    Diagonale(w, static_cast<int>(c.next_scanline), gris.data());
    for (int x = 0; x < w; ++x) std::memset(&ligne[3 * x], gris[x], 3);
    JSAMPROW rang = ligne.data();
    jpeg_write_scanlines(&c, &rang, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

// 100 000 000 x 1 at 1 bit, yellow from x = 0 to 999.
bool EcritBande(const std::string& chemin) {
  constexpr uint32_t Largeur = 100'000'000, OctetsLigne = (Largeur + 31) / 32 * 4;
  std::vector<uint8_t> o(14 + 40 + 8 + OctetsLigne, 0);
  auto ecrit32 = [&](std::size_t i, uint32_t v) {
    for (int k = 0; k < 4; ++k) o[i + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  o[0] = 'B';
  o[1] = 'M';
  ecrit32(2, static_cast<uint32_t>(o.size()));
  ecrit32(10, 62);
  ecrit32(14, 40);
  ecrit32(18, Largeur);
  ecrit32(22, 1);
  o[26] = 1;
  o[28] = 1;
  ecrit32(46, 2);
  ecrit32(58, 0x00FFFF);  // palette entry 1: yellow (blue, green, red, 0)
  for (int x = 0; x < 1000; ++x) o[62 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  std::FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f) return false;
  const bool ecrit = std::fwrite(o.data(), 1, o.size(), f) == o.size();
  return std::fclose(f) == 0 && ecrit;
}

TEST(LimitesMemoire, LargePicturesUnderAddressSpaceLimits) {
#ifdef TRAJECT_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve terabytes of address space: no limit leaves them room";
#endif
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  auto chemin = [&](const char* nom) { return dossier.filePath(QString::fromUtf8(nom)).toStdString(); };
  struct TCas {
    std::string Fichier;
    std::vector<std::string> Commande;  // after the file's name: a click, or trace-all's nothing
    std::vector<int> LimitesMo;         // the first always too small, the last always enough
  };
  const std::vector<TCas> cas = {
      // 768 MB of picture (issue 28: Qt hung at 1800 MB, glib aborted at 2000).
      {chemin("serpent16k.png"), {"trace", "4000", "0"}, {64, 700, 1800, 2000}},
      // 27 MB of picture, and 72 MB of rows the reader holds at once.
      {chemin("entrelace.png"), {"trace", "750", "0"}, {40, 60, 80, 100, 130, 400}},
      // 75 MB of picture, and as much of coefficients libjpeg holds.
      {chemin("progressif.jpg"), {"trace", "1250", "0"}, {40, 100, 140, 170, 200, 600}},
      // 300 MB of picture from a 12.5 MB file: the pixel limit's strip.
      {chemin("bande.bmp"), {"trace", "5", "0"}, {64, 200, 330, 400, 1000}},
      // Read whole, then the engine's own buffers for every pixel run short.
      {chemin("bande.bmp"), {"trace-all"}, {1000, 4000}},
  };
  ASSERT_TRUE(EcritPng(cas[0].Fichier, 16000, 16000, false));
  ASSERT_TRUE(EcritPng(cas[1].Fichier, 3000, 3000, true));
  ASSERT_TRUE(EcritJpegProgressif(cas[2].Fichier, 5000, 5000));
  ASSERT_TRUE(EcritBande(cas[3].Fichier));
  const std::string bilan = "traject-cli trace-all : ";
  for (const TCas& c : cas) {
    for (std::size_t i = 0; i < c.LimitesMo.size(); ++i) {
      const int mo = c.LimitesMo[i];
      SCOPED_TRACE(c.Fichier + " sous --as=" + std::to_string(mo) + " Mo");
      std::vector<std::string> args = {"--as=" + std::to_string(int64_t{mo} << 20), TRAJECT_CLI,
                                       c.Commande[0], c.Fichier};
      args.insert(args.end(), c.Commande.begin() + 1, c.Commande.end());
      const TSortie s = Lance("prlimit", args, 60000);
      ASSERT_FALSE(s.HorsDelai) << "still running after 60 s";
      ASSERT_NE(s.Code, -1) << "crashed or killed: " << s.Erreur;
      for (const char* bavard : {"GSlice", "terminate", "what()", "Aborted", "std::", "error", "Error"})
        EXPECT_EQ(s.Erreur.find(bavard), std::string::npos) << s.Erreur;
      if (s.Code == 1) {
        EXPECT_NE(s.Erreur.find("mémoire insuffisante"), std::string::npos) << s.Erreur;
        EXPECT_EQ(std::count(s.Erreur.begin(), s.Erreur.end(), '\n'), 1) << s.Erreur;
        EXPECT_TRUE(s.Sortie.empty());
        EXPECT_NE(i + 1, c.LimitesMo.size()) << "refused with room to spare: " << s.Erreur;
      } else {
        // 3: the click found no colour, a result as normal as a trace.
        EXPECT_TRUE(s.Code == 0 || s.Code == 3) << s.Code << " " << s.Erreur;
        EXPECT_TRUE(s.Sortie.starts_with("{\"colour\":")) << s.Sortie.substr(0, 200);
        EXPECT_TRUE(s.Erreur.empty() || (c.Commande[0] == "trace-all" && s.Erreur.starts_with(bilan)))
            << s.Erreur;
        EXPECT_NE(i, 0u) << "the smallest limit shows nothing";
      }
    }
  }
}

}  // namespace
}  // namespace traject::test
