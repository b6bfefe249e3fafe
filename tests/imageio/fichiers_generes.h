// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture files of every form the loader reads, written at random from a
// seed: PNG and JPEG through libpng and libjpeg's own writers (every colour
// type, depth, subsampling, interlaced and progressive forms), bitmaps and
// PNM through our byte writers. Small, with odd sizes, so that packing,
// padding, interlace passes and chroma edges all show.
#include <png.h>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/courbes/generateur.h"
#include "common/fabrique_bmp.h"

namespace traject::test {

struct TFichierGenere {
  std::string Nom;
  QByteArray Octets;
  bool QtSeTrompe = false;  // Qt 6.4 decodes this form wrongly: not compared to it
};

// ---- PNG ----

struct TPngGenere {
  int Type = PNG_COLOR_TYPE_RGB;
  int Profondeur = 8;
  bool Entrelace = false;
  bool Transparence = false;  // tRNS: some palette entries, or one colour
};

inline void EcritPngMemoire(png_structp png, png_bytep d, png_size_t n) {
  static_cast<QByteArray*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(d), static_cast<qsizetype>(n));
}

// Samples at random, but drawn from a few values per channel so that a
// tRNS colour actually occurs.
inline QByteArray PngAuHasard(const TPngGenere& g, int largeur, int hauteur, TAlea& alea) {
  QByteArray o;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &o, EcritPngMemoire, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(largeur), static_cast<png_uint_32>(hauteur), g.Profondeur,
               g.Type, g.Entrelace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const int maximum = (1 << g.Profondeur) - 1;
  auto valeur = [&] {
    const int choix[] = {0, maximum, maximum / 2, maximum / 3, alea.Entier(0, maximum)};
    return choix[alea.Entier(0, 4)];
  };
  std::vector<png_color> palette;
  if (g.Type == PNG_COLOR_TYPE_PALETTE) {
    palette.resize(static_cast<std::size_t>(alea.Entier(1, 1 << g.Profondeur)));
    for (png_color& c : palette)
      c = {static_cast<png_byte>(alea.Entier(0, 255)), static_cast<png_byte>(alea.Entier(0, 255)),
           static_cast<png_byte>(alea.Entier(0, 255))};
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  std::vector<png_byte> alphas;
  if (g.Transparence && g.Type == PNG_COLOR_TYPE_PALETTE) {
    alphas.resize(static_cast<std::size_t>(alea.Entier(1, static_cast<int>(palette.size()))));
    for (png_byte& a : alphas) a = static_cast<png_byte>(alea.Entier(0, 255));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  } else if (g.Transparence) {
    png_color_16 couleur{};
    couleur.gray = couleur.red = static_cast<png_uint_16>(maximum);
    couleur.green = couleur.blue = static_cast<png_uint_16>(maximum / 2);
    png_set_tRNS(png, info, nullptr, 0, &couleur);
  }
  const int canaux = g.Type == PNG_COLOR_TYPE_RGB          ? 3
                     : g.Type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                     : g.Type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                           : 1;
  const std::size_t octetsLigne = (static_cast<std::size_t>(largeur) * canaux * g.Profondeur + 7) / 8;
  std::vector<png_byte> pixels(octetsLigne * static_cast<std::size_t>(hauteur), 0);
  for (int y = 0; y < hauteur; ++y) {
    png_byte* ligne = pixels.data() + y * octetsLigne;
    for (int x = 0; x < largeur * canaux; ++x) {
      const int v =
          g.Type == PNG_COLOR_TYPE_PALETTE ? alea.Entier(0, static_cast<int>(palette.size()) - 1) : valeur();
      if (g.Profondeur == 16) {
        ligne[2 * x] = static_cast<png_byte>(v >> 8);
        ligne[2 * x + 1] = static_cast<png_byte>(v & 0xFF);
      } else if (g.Profondeur == 8) {
        ligne[x] = static_cast<png_byte>(v);
      } else {
        const int parOctet = 8 / g.Profondeur;
        ligne[x / parOctet] |= static_cast<png_byte>(v << (8 - g.Profondeur * (x % parOctet + 1)));
      }
    }
  }
  std::vector<png_bytep> lignes(static_cast<std::size_t>(hauteur));
  for (int y = 0; y < hauteur; ++y) lignes[y] = pixels.data() + y * octetsLigne;
  png_set_rows(png, info, lignes.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return o;
}

// Every colour type at every depth it allows, plain, with tRNS where
// allowed, and interlaced.
inline std::vector<TFichierGenere> PngsGeneres(uint64_t graine) {
  TAlea alea(graine);
  std::vector<TFichierGenere> r;
  const std::pair<int, std::vector<int>> formes[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
      {PNG_COLOR_TYPE_RGB, {8, 16}},           {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
      {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
  };
  for (const auto& [type, profondeurs] : formes)
    for (const int profondeur : profondeurs)
      for (const bool entrelace : {false, true})
        for (const bool transparence : {false, true}) {
          const bool alpha = type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA;
          if (transparence && alpha) continue;
          const TPngGenere g{type, profondeur, entrelace, transparence};
          const int largeur = alea.Entier(1, 19), hauteur = alea.Entier(1, 11);
          // Qt reads 16-bit colour with a tRNS colour as if it had an
          // alpha channel: its pixels are shifted.
          const bool qtSeTrompe = type == PNG_COLOR_TYPE_RGB && profondeur == 16 && transparence;
          r.push_back({"png type " + std::to_string(type) + ", " + std::to_string(profondeur) + " bits" +
                           (entrelace ? ", entrelacé" : "") + (transparence ? ", tRNS" : ""),
                       PngAuHasard(g, largeur, hauteur, alea), qtSeTrompe});
        }
  return r;
}

// ---- JPEG ----

struct TJpegGenere {
  J_COLOR_SPACE Entree = JCS_RGB;  // JCS_GRAYSCALE, JCS_RGB or JCS_CMYK samples
  J_COLOR_SPACE Fichier = JCS_YCbCr;
  int H = 2, V = 2;  // of the first component
  int Qualite = 75;
  bool Progressif = false;
  int Redemarrage = 0;  // rows of blocks between restart markers
};

// Smooth gradients and a few sharp edges, so that every coefficient band
// holds something and the chroma upsampling matters.
inline QByteArray JpegAuHasard(const TJpegGenere& g, int largeur, int hauteur, TAlea& alea) {
  jpeg_compress_struct c{};
  jpeg_error_mgr erreurs{};
  c.err = jpeg_std_error(&erreurs);
  jpeg_create_compress(&c);
  unsigned char* sortie = nullptr;
  unsigned long taille = 0;
  jpeg_mem_dest(&c, &sortie, &taille);
  c.image_width = static_cast<JDIMENSION>(largeur);
  c.image_height = static_cast<JDIMENSION>(hauteur);
  c.input_components = g.Entree == JCS_GRAYSCALE ? 1 : g.Entree == JCS_CMYK ? 4 : 3;
  c.in_color_space = g.Entree;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, g.Fichier);
  if (c.num_components > 1) {
    c.comp_info[0].h_samp_factor = g.H;
    c.comp_info[0].v_samp_factor = g.V;
  }
  jpeg_set_quality(&c, g.Qualite, TRUE);
  if (g.Progressif) jpeg_simple_progression(&c);
  c.restart_in_rows = g.Redemarrage;
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> ligne(static_cast<std::size_t>(largeur) * c.input_components);
  const int graines[4] = {alea.Entier(1, 9), alea.Entier(1, 9), alea.Entier(1, 9), alea.Entier(0, largeur)};
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < largeur; ++x)
      for (int k = 0; k < c.input_components; ++k) {
        int v = (x * graines[k % 3] + y * graines[(k + 1) % 3]) * 3 + k * 60;
        if (x > graines[3]) v += 128;
        ligne[x * c.input_components + k] = static_cast<JSAMPLE>(v & 0xFF);
      }
    JSAMPROW rang = ligne.data();
    jpeg_write_scanlines(&c, &rang, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  QByteArray o(reinterpret_cast<const char*>(sortie), static_cast<qsizetype>(taille));
  std::free(sortie);
  return o;
}

// Grey, colour at each usual subsampling, colour without transform, CMYK
// and YCCK; baseline and progressive; with restart markers; low and high
// quality.
inline std::vector<TFichierGenere> JpegsGeneres(uint64_t graine) {
  TAlea alea(graine);
  struct TForme {
    const char* Nom;
    TJpegGenere G;
  };
  const TForme formes[] = {
      {"gris", {JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 1}},
      {"4:2:0", {JCS_RGB, JCS_YCbCr, 2, 2}},
      {"4:2:2", {JCS_RGB, JCS_YCbCr, 2, 1}},
      {"4:4:0", {JCS_RGB, JCS_YCbCr, 1, 2}},
      {"4:4:4", {JCS_RGB, JCS_YCbCr, 1, 1}},
      {"4:1:1", {JCS_RGB, JCS_YCbCr, 4, 1}},
      {"rvb sans transformation", {JCS_RGB, JCS_RGB, 1, 1}},
      {"cmjn", {JCS_CMYK, JCS_CMYK, 1, 1}},
      {"ycck", {JCS_CMYK, JCS_YCCK, 2, 2}},
  };
  std::vector<TFichierGenere> r;
  for (const TForme& f : formes)
    for (const bool progressif : {false, true})
      for (const int qualite : {30, 95}) {
        TJpegGenere g = f.G;
        g.Progressif = progressif;
        g.Qualite = qualite;
        g.Redemarrage = qualite == 30 ? 1 : 0;
        const int largeur = alea.Entier(1, 45), hauteur = alea.Entier(1, 37);
        r.push_back({std::string("jpeg ") + f.Nom + (progressif ? ", progressif" : "") + ", qualité " +
                         std::to_string(qualite),
                     JpegAuHasard(g, largeur, hauteur, alea)});
      }
  return r;
}

// ---- Bitmaps ----

// A contiguous run of n bits starting at bit debut.
inline uint32_t Masque(int debut, int n) { return n == 0 ? 0 : ((n == 32 ? ~0u : (1u << n) - 1) << debut); }

// RLE data for random rows: runs, literals of odd and even length, ends of
// line that leave a row short, moves, and an early end of picture.
inline QByteArray RleAuHasard(int bits, int largeur, int hauteur, int couleurs, TAlea& alea) {
  QByteArray o;
  auto indice = [&] { return alea.Entier(0, couleurs - 1); };
  auto paire = [&] { return bits == 8 ? indice() : (indice() << 4) | indice(); };
  int y = 0;
  while (y < hauteur) {
    int x = 0;
    while (x < largeur) {
      const int reste = largeur - x;
      const int choix = alea.Entier(0, 9);
      if (choix == 0) break;  // the line ends short
      if (choix == 1 && y + 1 < hauteur) {
        const int dx = alea.Entier(0, reste), dy = alea.Entier(0, 1);
        o += OctetsBruts({0, 2, dx, dy});
        x += dx;
        if (dy > 0) {
          ++y;
          if (x >= largeur) break;
        }
        continue;
      }
      const int n = alea.Entier(1, std::min(reste, 255));
      if (choix < 6 || n < 3) {
        o += OctetsBruts({n, paire()});
      } else {
        o += OctetsBruts({0, n});
        const int octets = bits == 8 ? n : (n + 1) / 2;
        for (int k = 0; k < octets; ++k) o.append(static_cast<char>(paire()));
        if (octets % 2) o.append('\0');
      }
      x += n;
    }
    if (alea.Entier(0, 30) == 0) break;  // the picture ends early
    o += OctetsBruts({0, 0});
    ++y;
  }
  o += OctetsBruts({0, 1});
  return o;
}

// Every depth and compression the loader reads, with the header sizes
// Qt reads too (12, 40, 108, 124), palettes shorter than the depth allows,
// bit fields of 1 to 8 bits with and without alpha, rows from either end.
inline std::vector<TFichierGenere> BitmapsGeneres(uint64_t graine, int nombre) {
  TAlea alea(graine);
  std::vector<TFichierGenere> r;
  for (int i = 0; i < nombre; ++i) {
    TBmp b;
    const int bits[] = {1, 4, 8, 16, 24, 32};
    b.Bits = static_cast<uint16_t>(bits[alea.Entier(0, 5)]);
    const uint32_t entetes[] = {12, 40, 108, 124};
    b.TailleEntete = entetes[alea.Entier(0, 3)];
    b.Largeur = alea.Entier(1, 37);
    const int hauteur = alea.Entier(1, 9);
    b.Hauteur = hauteur;
    std::string nom = "bmp " + std::to_string(b.Bits) + " bits, en-tête " + std::to_string(b.TailleEntete);
    int couleurs = 0;
    if (b.Bits <= 8) {
      // An OS/2 header has no count: its palette is whole.
      couleurs = b.TailleEntete == 12 ? 1 << b.Bits : alea.Entier(1, 1 << b.Bits);
      for (int k = 0; k < couleurs; ++k) b.Palette.push_back(static_cast<QRgb>(alea.Suivant() & 0xFFFFFF));
      if (couleurs == 1 << b.Bits && alea.Entier(0, 1)) b.CouleursUtilisees = 0;
    }
    const bool rle = (b.Bits == 8 || b.Bits == 4) && b.TailleEntete != 12 && alea.Entier(0, 1);
    if (rle) {
      b.Compression = b.Bits == 8 ? 1 : 2;
      b.Pixels = RleAuHasard(b.Bits, b.Largeur, hauteur, couleurs, alea);
      nom += ", RLE";
    } else {
      if (b.TailleEntete != 12 && alea.Entier(0, 2) == 0) {
        b.Hauteur = -hauteur;
        nom += ", de haut en bas";
      }
      if ((b.Bits == 16 || b.Bits == 32) && alea.Entier(0, 1)) {
        // Channels in a random order, each 1 to 8 bits, alpha in V4 and V5.
        b.Compression = 3;
        const int largeurs[4] = {alea.Entier(1, 8), alea.Entier(1, 8), alea.Entier(1, 8),
                                 b.TailleEntete >= 108 ? alea.Entier(0, 8) : 0};
        int ordre[4] = {0, 1, 2, 3};
        for (int k = 3; k > 0; --k) std::swap(ordre[k], ordre[alea.Entier(0, k)]);
        b.Masques.assign(4, 0);
        int debut = 0;
        for (int k : ordre) {
          const int n = std::min(largeurs[k], b.Bits - debut);
          b.Masques[k] = Masque(debut, std::max(n, 0));
          debut += std::max(n, 0);
        }
        if (b.TailleEntete == 40) b.Masques.resize(3);
        nom += ", champs de bits";
      } else if (b.Bits == 32 && b.TailleEntete >= 108 && alea.Entier(0, 1)) {
        b.Masques = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};  // an alpha mask without bit fields
        nom += ", masque alpha";
      }
      const int octetsLigne = (b.Largeur * b.Bits + 31) / 32 * 4;
      for (int y = 0; y < hauteur; ++y)
        for (int k = 0; k < octetsLigne; ++k) {
          int v = alea.Entier(0, 255);
          if (b.Bits <= 8) {
            v = 0;
            for (int p = 0; p < 8 / b.Bits; ++p) v = (v << b.Bits) | alea.Entier(0, couleurs - 1);
          }
          b.Pixels.append(static_cast<char>(v));
        }
      // Transparent in places, or wholly zero alpha, as some writers leave it.
      if (b.Bits == 32 && !b.Masques.empty() && alea.Entier(0, 2) == 0)
        for (qsizetype k = 3; k < b.Pixels.size(); k += 4) b.Pixels[k] = 0;
    }
    r.push_back({nom, Octets(b)});
  }
  return r;
}

// ---- PNM ----

// Every form at maximum values from 1 to 65535, comments and every kind
// of blank between fields.
inline std::vector<TFichierGenere> PnmGeneres(uint64_t graine, int nombre) {
  TAlea alea(graine);
  std::vector<TFichierGenere> r;
  const char* blancs[] = {" ", "\n", "\t", "\r\n", "  \n", " # un commentaire\n"};
  auto blanc = [&] { return QByteArray(blancs[alea.Entier(0, 5)]); };
  const int maximums[] = {1, 2, 7, 15, 100, 254, 255, 256, 1000, 4095, 65534, 65535};
  for (int i = 0; i < nombre; ++i) {
    const char sorte = static_cast<char>('1' + alea.Entier(0, 5));
    const bool bitmap = sorte == '1' || sorte == '4', binaire = sorte >= '4';
    const int canaux = sorte == '3' || sorte == '6' ? 3 : 1;
    const int largeur = alea.Entier(1, 21), hauteur = alea.Entier(1, 7);
    const int maximum = bitmap ? 1 : maximums[alea.Entier(0, 11)];
    QByteArray o = QByteArray("P") + sorte + blanc() + QByteArray::number(largeur) + blanc() +
                   QByteArray::number(hauteur);
    if (!bitmap) o += blanc() + QByteArray::number(maximum);
    o += binaire ? QByteArray(1, "\n \t\r"[alea.Entier(0, 3)]) : blanc();
    if (sorte == '4') {
      for (int k = 0; k < (largeur + 7) / 8 * hauteur; ++k) o.append(static_cast<char>(alea.Entier(0, 255)));
    } else {
      for (int k = 0; k < largeur * hauteur * canaux; ++k) {
        const int v = alea.Entier(0, maximum);
        if (!binaire)
          o += QByteArray::number(v) + blanc();
        else if (maximum > 255)
          o += OctetsBruts({v >> 8, v & 0xFF});
        else
          o.append(static_cast<char>(v));
      }
    }
    r.push_back({std::string("P") + sorte + ", " + std::to_string(largeur) + " x " + std::to_string(hauteur) +
                     ", maximum " + std::to_string(maximum),
                 o});
  }
  return r;
}

}  // namespace traject::test
