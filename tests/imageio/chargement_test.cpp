// SPDX-License-Identifier: GPL-3.0-or-later
// Picture loading: every readable form comes out as the right 24-bit pixels,
// whatever the file's name; transparency is laid over white; every broken
// file is refused with a French reason, quickly, without a crash and
// without a word on standard error (tests/cli holds the command's side and memory limits, comme_qt_test.cpp
// the comparison with Qt's decoders).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/droits_stricts.h"
#include "common/fichiers_casses.h"
#include "common/image_ascii.h"
#include "imageio/cas_valides.h"
#include "imageio/controle_format.h"
#include "imageio/fichier_image.h"
#include "imageio/fichier_image_qt.h"
#include "imageio/fichiers_generes.h"
#include "raster/encre.h"
#include "raster/pixels.h"

// GCC 12 warns about the members that designated initializers leave to
// their defaults, which is the point of them here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject::test {

// JPEG files of other encoders (jpeg/fabrique.sh): 48 x 160, flat 16 x 16
// blocks of greys, which every encoder gives back exactly.
QByteArray JpegAutre(const char* nom) {
  QFile f(QStringLiteral(TRAJECT_JPEG_AUTRES "/") + QString::fromLatin1(nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
TPixels PixelsJpegAutres() {
  TPixels p(160, std::vector<QRgb>(48));
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 48; ++x) {
      const QRgb g = static_cast<QRgb>((7 * (x / 16) + 23 * (y / 16)) * 9 % 256);
      p[y][x] = (g << 16) | (g << 8) | g;
    }
  return p;
}

// Two fill bytes (0xFF) before every marker after the first: the tables',
// the frame's, the scan's, each restart's inside the coded data, the end's.
QByteArray AvecRemplissage(const QByteArray& o) {
  const auto octet = [&](qsizetype k) { return static_cast<uint8_t>(o[k]); };
  QByteArray r = o.left(2);
  bool codees = false;
  for (qsizetype i = 2; i + 1 < o.size();) {
    const uint8_t a = octet(i), b = octet(i + 1);
    if (codees && (a != 0xFF || b == 0x00)) {  // coded data, a stuffed 0xFF 0x00 included
      const qsizetype n = a == 0xFF ? 2 : 1;
      r += o.mid(i, n);
      i += n;
      continue;
    }
    r += QByteArray(2, '\xFF');
    const bool segment = b != 0xD9 && (b < 0xD0 || b > 0xD7);
    const qsizetype n = segment ? 2 + ((octet(i + 2) << 8) | octet(i + 3)) : 2;
    r += o.mid(i, n);
    i += n;
    codees = codees || b == 0xDA;
  }
  return r;
}

const std::vector<TCasValide>& CasValides() {
  static const std::vector<TCasValide> cas = {
      TCasValide{"bmp24_de_bas_en_haut",
                 [] { return Octets({.Largeur = 3, .Hauteur = 2, .Pixels = Lignes24PetiteImage(false)}); },
                 PixelsPetiteImage},
      TCasValide{"bmp24_de_haut_en_bas",
                 [] { return Octets({.Largeur = 3, .Hauteur = -2, .Pixels = Lignes24PetiteImage(true)}); },
                 PixelsPetiteImage},
      TCasValide{
          "bmp24_entete_v5",
          [] {
            return Octets(
                {.TailleEntete = 124, .Largeur = 3, .Hauteur = 2, .Pixels = Lignes24PetiteImage(false)});
          },
          PixelsPetiteImage},
      TCasValide{"bmp32",
                 [] {
                   return Octets({.Largeur = 2,
                                  .Hauteur = 1,
                                  .Bits = 32,
                                  .Pixels = OctetsBruts({0, 0, 255, 0, 255, 255, 0, 0})});
                 },
                 {{Rouge, 0x00FFFF}}},
      TCasValide{
          "bmp16_555",
          [] {
            return Octets({.Largeur = 2, .Hauteur = 1, .Bits = 16, .Pixels = OctetsBruts({0, 0x7C, 0, 0})});
          },
          {{0xF80000, Noir}}},
      TCasValide{"bmp16_565_masques",
                 [] {
                   return Octets({.Largeur = 2,
                                  .Hauteur = 1,
                                  .Bits = 16,
                                  .Compression = 3,
                                  .Masques = {0xF800, 0x07E0, 0x001F},
                                  .Pixels = OctetsBruts({0xE0, 0x07, 0x1F, 0})});
                 },
                 {{0x00FC00, 0x0000F8}}},
      TCasValide{"bmp8_palette_courte",
                 [] {
                   return Octets({.Largeur = 3,
                                  .Hauteur = 1,
                                  .Bits = 8,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({2, 1, 0, 0})});
                 },
                 {{Vert, Rouge, Noir}}},
      TCasValide{"bmp8_os2",
                 [] {
                   return Octets({.TailleEntete = 12,
                                  .Largeur = 3,
                                  .Hauteur = 1,
                                  .Bits = 8,
                                  .Palette = std::vector<QRgb>(256, Bleu),
                                  .Pixels = OctetsBruts({0, 0, 0, 0})});
                 },
                 {{Bleu, Bleu, Bleu}}},
      TCasValide{"bmp4",
                 [] {
                   return Octets({.Largeur = 3,
                                  .Hauteur = 1,
                                  .Bits = 4,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({0x12, 0x00, 0, 0})});
                 },
                 {{Rouge, Vert, Noir}}},
      TCasValide{"bmp1_sur_deux_octets",
                 [] {
                   return Octets({.Largeur = 10,
                                  .Hauteur = 1,
                                  .Bits = 1,
                                  .Palette = {Noir, Blanc},
                                  .Pixels = OctetsBruts({0x81, 0x40, 0, 0})});
                 },
                 {{Blanc, Noir, Noir, Noir, Noir, Noir, Noir, Blanc, Noir, Blanc}}},
      // A run, an end of line, a move, a literal of odd length, the end.
      TCasValide{"rle8",
                 [] {
                   return Octets({.Largeur = 4,
                                  .Hauteur = 2,
                                  .Bits = 8,
                                  .Compression = 1,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({4, 1, 0, 0, 0, 2, 1, 0, 0, 3, 2, 1, 2, 0, 0, 1})});
                 },
                 {{Noir, Vert, Rouge, Vert}, {Rouge, Rouge, Rouge, Rouge}}},
      TCasValide{"rle8_sans_marque_de_fin",
                 [] {
                   return Octets({.Largeur = 2,
                                  .Hauteur = 2,
                                  .Bits = 8,
                                  .Compression = 1,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({2, 1, 0, 0, 2, 2, 0, 0})});
                 },
                 {{Vert, Vert}, {Rouge, Rouge}}},
      TCasValide{"rle4",
                 [] {
                   return Octets({.Largeur = 5,
                                  .Hauteur = 1,
                                  .Bits = 4,
                                  .Compression = 2,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({2, 0x12, 0, 3, 0x21, 0x20, 0, 1})});
                 },
                 {{Rouge, Vert, Vert, Rouge, Vert}}},
      TCasValide{"png", [] { return Png(PetiteImage()); }, PixelsPetiteImage},
      TCasValide{"ppm_binaire",
                 [] {
                   return QByteArray("P6\n# commentaire\n2 1\n255\n") + OctetsBruts({255, 0, 0, 0, 0, 255});
                 },
                 {{Rouge, Bleu}}},
      TCasValide{"ppm_texte", [] { return QByteArray("P3 2 1 255\n255 0 0\n0 255 0\n"); }, {{Rouge, Vert}}},
      TCasValide{"pbm_texte", [] { return QByteArray("P1\n3 1\n0 1 0"); }, {{Blanc, Noir, Blanc}}},
      TCasValide{"jpeg", JpegValide, PixelsBlocs()},
      TCasValide{"jpeg_progressif", [] { return Jpeg(ImageBlocs(), true); }, PixelsBlocs()},
      TCasValide{"jpeg_gris", [] { return Jpeg(ImageBlocs().convertToFormat(QImage::Format_Grayscale8)); },
                 PixelsBlocs()},
      // Other encoders: cjpeg's restart after every row of blocks (RST0 to
      // RST7, then RST0 again), the same with fill bytes before every
      // marker, PIL's progressive (colour) and ImageMagick's (grey).
      TCasValide{"jpeg_cjpeg_redemarrages", [] { return JpegAutre("restarts.jpg"); }, PixelsJpegAutres()},
      TCasValide{"jpeg_octets_de_remplissage", [] { return AvecRemplissage(JpegAutre("restarts.jpg")); },
                 PixelsJpegAutres()},
      TCasValide{"jpeg_progressif_pil", [] { return JpegAutre("progressif_pil.jpg"); }, PixelsJpegAutres()},
      TCasValide{"jpeg_progressif_imagemagick", [] { return JpegAutre("progressif_im.jpg"); },
                 PixelsJpegAutres()}};
  return cas;
}

// Bitmaps from another encoder than ours, at each depth it writes, with the
// picture each holds.
std::vector<std::pair<QByteArray, QImage>> BitmapsEcritsParQt() {
  std::vector<std::pair<QByteArray, QImage>> r;
  const QImage source = PetiteImage();
  for (QImage::Format f :
       {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888, QImage::Format_ARGB32}) {
    const QImage ecrite =
        f == QImage::Format_Mono ? source.convertToFormat(f, Qt::ThresholdDither) : source.convertToFormat(f);
    QByteArray o;
    QBuffer b(&o);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ecrite.save(&b, "BMP"));
    r.emplace_back(o, ecrite);
  }
  return r;
}

namespace {

std::string_view Vue(const QByteArray& o) { return {o.constData(), static_cast<std::size_t>(o.size())}; }

void VerifiePixels(const TImageLue& image, const TPixels& attendu) {
  ASSERT_EQ(image.Hauteur(), static_cast<int>(attendu.size()));
  ASSERT_EQ(image.Largeur(), static_cast<int>(attendu[0].size()));
  for (int y = 0; y < image.Hauteur(); ++y)
    for (int x = 0; x < image.Largeur(); ++x) {
      const uint8_t* p = image.Ligne(y) + 3 * x;
      EXPECT_EQ(qRgb(p[2], p[1], p[0]) & 0xFFFFFF, attendu[y][x]) << "pixel (" << x << ", " << y << ")";
    }
}

class ValidFile : public ::testing::TestWithParam<TCasValide> {};

TEST_P(ValidFile, GivesTheFilesPixels) {
  TImageLue image;
  std::string raison;
  ASSERT_TRUE(ChargeImageMemoire(Vue(GetParam().Fichier()), image, raison)) << raison;
  VerifiePixels(image, GetParam().Attendu);
}

// Opened once, a file gives the size its header announces, and then the
// picture of that size even if the name has meanwhile been given to
// another file: what a batch sizes is what it loads.
TEST_P(ValidFile, ItsHeadersSizeIsThePictureItLoads) {
  QTemporaryDir dossier;
  const std::string chemin = dossier.filePath(QStringLiteral("image")).toStdString();
  const QByteArray octets = GetParam().Fichier();
  {
    QFile f(QString::fromStdString(chemin));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  TFichierImage fichier(chemin);
  const TDimensionsImage d = fichier.Dimensions();
  EXPECT_EQ(d.Largeur, static_cast<int64_t>(GetParam().Attendu[0].size()));
  EXPECT_EQ(d.Hauteur, static_cast<int64_t>(GetParam().Attendu.size()));
  EXPECT_EQ(d.OctetsFichier, octets.size());
  const std::string autre = chemin + ".autre";
  {
    QFile f(QString::fromStdString(autre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bmp24Valide());
  }
  ASSERT_EQ(std::rename(autre.c_str(), chemin.c_str()), 0);
  TImageLue image;
  std::string raison;
  ASSERT_TRUE(fichier.Charge(image, raison)) << raison;
  VerifiePixels(image, GetParam().Attendu);
}

INSTANTIATE_TEST_SUITE_P(Formes, ValidFile, ::testing::ValuesIn(CasValides()),
                         [](const auto& info) { return std::string(info.param.Nom); });

TEST(ValidFile, BitmapsWrittenByQt) {
  for (const auto& [o, ecrite] : BitmapsEcritsParQt()) {
    SCOPED_TRACE(ecrite.format());
    TImageLue image;
    std::string raison;
    ASSERT_TRUE(ChargeImageMemoire(Vue(o), image, raison)) << raison;
    const QImage attendue = ecrite.convertToFormat(QImage::Format_RGB32);
    TPixels pixels(attendue.height(), std::vector<QRgb>(attendue.width()));
    for (int y = 0; y < attendue.height(); ++y)
      for (int x = 0; x < attendue.width(); ++x) pixels[y][x] = attendue.pixel(x, y) & 0xFFFFFF;
    VerifiePixels(image, pixels);
  }
}

// A picture above Qt's default allocation limit of 128 MB loads, in the
// window too.
TEST(ValidFile, LargePictureBeyondQtsLimit) {
  QImage grande(6000, 6000, QImage::Format_RGB888);
  grande.fill(Qt::black);
  grande.setPixel(5999, 5999, qRgb(255, 255, 0));
  QImage image;
  QString raison;
  ASSERT_TRUE(ChargeImageMemoire(Png(grande), image, raison)) << raison.toStdString();
  EXPECT_EQ(image.size(), QSize(6000, 6000));
  EXPECT_EQ(image.format(), QImage::Format_BGR888);
  EXPECT_EQ(image.pixel(5999, 5999) & 0xFFFFFF, Jaune);
}

// The long strip the pixel limit admits: 100 000 000 x 1, in a 1-bit file
// of 12.5 MB. The window cannot hold it as a QImage and says so.
TEST(ValidFile, LongStripWithinThePixelLimit) {
  constexpr int32_t Largeur = 100'000'000;
  QByteArray bits((Largeur + 31) / 32 * 4, '\0');
  bits[0] = static_cast<char>(0x80);
  bits[Largeur / 8 - 1] = 0x01;
  const QByteArray o = Octets({.Largeur = Largeur, .Bits = 1, .Palette = {Noir, Jaune}, .Pixels = bits});
  TImageLue image;
  std::string raison;
  ASSERT_TRUE(ChargeImageMemoire(Vue(o), image, raison)) << raison;
  ASSERT_EQ(image.Largeur(), Largeur);
  EXPECT_EQ(CouleurPixel(image.Vue(), 0, 0), clJaune);
  EXPECT_EQ(CouleurPixel(image.Vue(), 1, 0), clNoir);
  EXPECT_EQ(CouleurPixel(image.Vue(), Largeur - 1, 0), clJaune);
  QImage fenetre(1, 1, QImage::Format_BGR888);
  fenetre.fill(Qt::red);
  const QImage avant = fenetre;
  QString pourquoi;
  EXPECT_FALSE(ChargeImageMemoire(o, fenetre, pourquoi));
  EXPECT_EQ(pourquoi,
            QStringLiteral("image trop grande pour la fenêtre (100000000 x 1 pixels ; traject-cli la lit)"));
  EXPECT_EQ(fenetre, avant);
}

// Headers of 52 and 56 bytes (Qt read neither) give the picture the same
// file gives with a 108-byte header.
TEST(ValidFile, HeadersOf52And56BytesReadAsTheLongerOnes) {
  const QByteArray pixels = OctetsBruts({0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0xFF});
  for (const TBmp& b : {TBmp{.Largeur = 2,
                       .Bits = 32,
                       .Compression = 3,
                       .Masques = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                       .Pixels = pixels},
                        TBmp{.Largeur = 2, .Bits = 24, .Pixels = OctetsBruts({1, 2, 3, 4, 5, 6, 0, 0})},
                        TBmp{.Largeur = 2,
                        .Bits = 16,
                        .Compression = 3,
                        .Masques = {0xF800, 0x07E0, 0x1F, 0},
                        .Pixels = OctetsBruts({0xE0, 0x07, 0x1F, 0xF8})}}) {
    TBmp v4 = b;
    v4.TailleEntete = 108;
    TImageLue attendue;
    std::string raison;
    ASSERT_TRUE(ChargeImageMemoire(Vue(Octets(v4)), attendue, raison)) << raison;
    for (const uint32_t entete : {52u, 56u}) {
      SCOPED_TRACE(std::to_string(b.Bits) + " bits, " + std::to_string(entete) + " octets");
      TBmp court = b;
      court.TailleEntete = entete;
      if (entete == 52) court.Masques.resize(std::min<std::size_t>(court.Masques.size(), 3));
      TImageLue image;
      ASSERT_TRUE(ChargeImageMemoire(Vue(Octets(court)), image, raison)) << raison;
      ASSERT_EQ(image.Largeur(), 2);
      // Without an alpha mask the 52-byte form is opaque.
      for (int x = 0; x < 2; ++x) {
        if (entete == 52 && b.Bits == 32) continue;
        EXPECT_EQ(CouleurPixel(image.Vue(), x, 0), CouleurPixel(attendue.Vue(), x, 0)) << x;
      }
    }
  }
}

class BrokenFile : public ::testing::TestWithParam<TCasCasse> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier_.isValid());
    chemin_ = dossier_.filePath(QString::fromUtf8(GetParam().NomFichier));
    ASSERT_TRUE(PrepareCas(GetParam(), chemin_));
  }
  QTemporaryDir dossier_;
  QString chemin_;
};

TEST_P(BrokenFile, LoaderRefusesWithTheReason) {
  // Through the window's side, which holds the picture as it was.
  QImage image(1, 1, QImage::Format_BGR888);
  image.fill(Qt::red);
  const QImage avant = image;
  // As a user loads it, root included: a file without read permission is refused.
  const std::string faute = AvecDroitsStricts([&]() -> std::string {
    QString raison;
    if (ChargeImage(chemin_, image, raison)) return "loaded";  // a hang is caught by the test's time limit
    if (!raison.contains(QString::fromUtf8(GetParam().Raison))) return "reason: " + raison.toStdString();
    if (image != avant) return "a failed load must leave the picture as it was";
    return {};
  });
  EXPECT_EQ(faute, "");
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFile, ::testing::ValuesIn(CasCasses()),
                         [](const auto& info) { return std::string(info.param.Nom); });

// The file is opened without a look first: when the open fails, the path
// is looked at to say why, as before.
TEST(ChargeImage, WhyAPathCannotBeOpened) {
  QTemporaryDir dossier;
  const std::string ici = dossier.path().toStdString();
  {
    QFile f(QString::fromStdString(ici + "/a.bmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bmp24Valide());
  }
  ASSERT_EQ(::symlink("absent.bmp", (ici + "/lien.bmp").c_str()), 0);
  const std::pair<std::string, std::string> cas[] = {
      {ici + "/lien.bmp", "lien symbolique vers un fichier introuvable"},
      {ici + "/a.bmp/b.bmp", "fichier introuvable"},
      {ici + "/absent/b.bmp", "fichier introuvable"},
      {ici + "/" + std::string(300, 'n') + ".bmp", "nom de fichier trop long"},
  };
  for (const auto& [chemin, attendue] : cas) {
    TImageLue image;
    std::string raison;
    EXPECT_FALSE(ChargeImage(chemin, image, raison)) << chemin;
    EXPECT_EQ(raison, attendue) << chemin;
    EXPECT_EQ(TFichierImage(chemin).Dimensions().OctetsFichier, 0);
  }
}

// A file is known by its content: a PNG named .bmp, a bitmap named .jpeg
// load as what they are, in the window as on the command line.
TEST(ChargeImage, ContentDecidesNotTheName) {
  QTemporaryDir dossier;
  for (const TCasDeguise& c : CasDeguises()) {
    SCOPED_TRACE(c.Nom);
    const QString chemin = dossier.filePath(QString::fromUtf8(c.NomFichier));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.Contenu());
    f.close();
    TImageLue image;
    std::string raison;
    ASSERT_TRUE(ChargeImage(chemin.toStdString(), image, raison)) << raison;
    VerifiePixels(image, c.Attendu);
    QImage fenetre;
    QString pourquoi;
    EXPECT_TRUE(ChargeImage(chemin, fenetre, pourquoi)) << pourquoi.toStdString();
  }
}

// Content that is no picture, or a picture of a format not read, says
// which formats are.
TEST(ChargeImage, UnknownContentNamesTheFormatsRead) {
  const std::pair<QByteArray, const char*> cas[] = {
      {"Trajectoire :\r\n",
       "ce n'est pas une image (contenu non reconnu) ; formats lus : BMP, PNG, PBM, PGM, PPM, JPEG"},
      {"GIF89a\x01\x00\x01\x00",
       "format « gif » non pris en charge (formats lus : BMP, PNG, PBM, PGM, PPM, JPEG)"},
      {QByteArray("II*\0\x08\0\0\0", 8),
       "format « tiff » non pris en charge (formats lus : BMP, PNG, PBM, PGM, PPM, JPEG)"},
      {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16),
       "format « webp » non pris en charge (formats lus : BMP, PNG, PBM, PGM, PPM, JPEG)"},
  };
  for (const auto& [octets, attendue] : cas) {
    TImageLue image;
    std::string raison;
    EXPECT_FALSE(ChargeImageMemoire(Vue(octets), image, raison));
    EXPECT_EQ(raison, attendue);
  }
}

// Pixels that RLE data skips (a move, a line or the picture ended early)
// take palette index 0, as in a fresh bitmap, whatever the memory held
// before: the heap is soiled first, where a decoder that leaves them
// unwritten would show the dirt.
TEST(ChargeImage, RleSkippedPixelsTakePaletteIndexZero) {
  const std::vector<QRgb> palette = {Bleu, Rouge, Vert};
  struct TCas {
    const char* Nom;
    TBmp Bmp;
    TPixels Attendu;
  };
  const TCas cas[] = {
      // Bottom row: a move of one, then two red; top row: one green, then
      // the picture's end.
      {"rle8",
       {.Largeur = 3,
        .Hauteur = 2,
        .Bits = 8,
        .Compression = 1,
        .Palette = palette,
        .Pixels = OctetsBruts({0, 2, 1, 0, 2, 1, 0, 0, 1, 2, 0, 1})},
       {{Vert, Bleu, Bleu}, {Bleu, Rouge, Rouge}}},
      // Bottom row: a move of two, then green and red; the top row is left
      // out whole.
      {"rle4",
       {.Largeur = 4,
        .Hauteur = 2,
        .Bits = 4,
        .Compression = 2,
        .Palette = palette,
        .Pixels = OctetsBruts({0, 2, 2, 0, 2, 0x21, 0, 0, 0, 1})},
       {{Bleu, Bleu, Bleu, Bleu}, {Bleu, Bleu, Vert, Rouge}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QByteArray octets = Octets(c.Bmp);
    for (int essai = 0; essai < 20; ++essai) {
      for (std::size_t taille = 8; taille <= 512; taille += 8) {
        void* sale = std::malloc(taille);
        std::memset(sale, 0x5A, taille);
        asm volatile("" : : "r"(sale) : "memory");  // the writes must happen
        std::free(sale);
      }
      TImageLue image;
      std::string raison;
      ASSERT_TRUE(ChargeImageMemoire(Vue(octets), image, raison)) << raison;
      VerifiePixels(image, c.Attendu);
    }
  }
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
QByteArray BlocPng(const QByteArray& type, const QByteArray& d) {
  QByteArray o;
  for (int i = 3; i >= 0; --i) o.append(static_cast<char>((d.size() >> (8 * i)) & 0xFF));
  o += type + d;
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : type + d) {
    crc ^= static_cast<uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 3; i >= 0; --i) o.append(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return o;
}

// Chunks and checksums intact, the compressed rows stop halfway.
TEST(ChargeImage, PngWhoseCompressedRowsStopShort) {
  QImage source = PetiteImage().convertToFormat(QImage::Format_RGB888);
  QByteArray lignes;
  for (int y = 0; y < 1; ++y) {  // one row of two
    lignes.append('\0');
    lignes.append(reinterpret_cast<const char*>(source.constScanLine(y)), 9);
  }
  QByteArray zlib = qCompress(lignes).mid(4);  // qCompress puts the size first
  const auto bloc = BlocPng;
  const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                         bloc("IHDR", OctetsBruts({0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0})) +
                         bloc("IDAT", zlib) + bloc("IEND", QByteArray());
  TImageLue image;
  std::string raison;
  EXPECT_FALSE(ChargeImageMemoire(Vue(png), image, raison));
  EXPECT_EQ(raison, "données PNG invalides ou incomplètes (pixels compressés)");
}

// What a function writes on standard error (libpng and libjpeg would, in
// English), from every thread.
std::string ErreurStandardDe(const std::function<void()>& f) {
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();
  const int sauve = ::dup(STDERR_FILENO);
  ::dup2(::fileno(capture), STDERR_FILENO);
  f();
  std::fflush(stderr);
  ::dup2(sauve, STDERR_FILENO);
  ::close(sauve);
  std::rewind(capture);
  std::string texte;
  for (int c; (c = std::fgetc(capture)) != EOF;) texte += static_cast<char>(c);
  std::fclose(capture);
  return texte;
}

// traject-cli batch loads pictures on several threads: a PNG libpng warns
// about (an sRGB chunk of two bytes instead of one) still reads, a JPEG
// whose scan the decoder finds bad is refused, each on its own thread, and
// neither library says a word on standard error.
TEST(ChargeImage, LoadsOnSeveralThreadsAreSilent) {
  const QByteArray bon = Png(PetiteImage());
  const QByteArray png = bon.left(33) + BlocPng("sRGB", QByteArray(2, '\0')) + bon.mid(33);
  const auto& table = CasCasses();
  const auto corrompu = std::find_if(table.begin(), table.end(), [](const TCasCasse& c) {
    return std::string_view(c.Nom) == "jpeg_balayage_corrompu";
  });
  ASSERT_NE(corrompu, table.end());
  const QByteArray jpeg = corrompu->Contenu();
  std::atomic<int> echecs{0};
  const std::string dit = ErreurStandardDe([&] {
    std::vector<std::thread> fils;
    for (int f = 0; f < 8; ++f)
      fils.emplace_back([&, f] {
        for (int i = 0; i < 50; ++i) {
          TImageLue image;
          std::string raison;
          if (f % 2 == 0) {
            if (!ChargeImageMemoire(Vue(png), image, raison) || CouleurPixel(image.Vue(), 0, 0) != 0x0000FF)
              ++echecs;
          } else if (ChargeImageMemoire(Vue(jpeg), image, raison) ||
                     raison != "données JPEG corrompues (le décodage a signalé des données invalides)") {
            ++echecs;
          }
        }
      });
    for (auto& f : fils) f.join();
  });
  EXPECT_EQ(echecs, 0);
  EXPECT_EQ(dit, "");
}

// The checks are public: bytes shorter than any header are refused with a
// reason, without a read past them (the sanitizer build would see it).
TEST(Controles, InputsShorterThanAHeaderAreRefused) {
  using TControle = bool (*)(std::string_view, int64_t, std::string&);
  const std::pair<const char*, TControle> controles[] = {
      {"BMP", ControleBmp}, {"PNG", ControlePng}, {"PNM", ControlePnm}, {"JPEG", ControleJpeg}};
  for (const auto& [nom, controle] : controles)
    for (const QByteArray& octets : {QByteArray(), QByteArray("P"), QByteArray("BM")}) {
      SCOPED_TRACE(std::string(nom) + " on " + std::to_string(octets.size()) + " bytes");
      // A copy on the heap, exactly as long as its bytes.
      const std::vector<char> tas(octets.begin(), octets.end());
      std::string raison;
      EXPECT_FALSE(controle(std::string_view(tas.data(), tas.size()), LimitePixels, raison));
      EXPECT_FALSE(raison.empty());
    }
}

// Every cut of a JPEG, at any byte, is refused: no prefix reaches the
// decoder, which would fill the rest with grey.
TEST(ChargeImage, JpegCutAnywhereIsRefused) {
  for (const bool progressif : {false, true}) {
    const QByteArray entier = JpegDetaille(progressif);
    TImageLue image;
    std::string raison;
    ASSERT_TRUE(ChargeImageMemoire(Vue(entier), image, raison)) << raison;
    for (qsizetype n = 1; n < entier.size(); ++n) {
      SCOPED_TRACE((progressif ? "progressive, " : "baseline, ") + std::to_string(n) + " bytes");
      ASSERT_FALSE(ChargeImageMemoire(Vue(entier.left(n)), image, raison));
      EXPECT_TRUE(raison.starts_with("données JPEG") || raison.starts_with("en-tête JPEG") ||
                  raison.starts_with("ce n'est pas une image (contenu non reconnu)"))
          << raison;
    }
  }
}

// Bytes after the end marker are no part of the picture; readers ignore them.
TEST(ChargeImage, JpegFollowedByOtherBytesReads) {
  TImageLue image;
  std::string raison;
  ASSERT_TRUE(ChargeImageMemoire(Vue(JpegValide() + QByteArray(100, 'x')), image, raison)) << raison;
  VerifiePixels(image, PixelsBlocs());
}

// A transparent picture is laid over white, as viewers show it: a pixel at
// 5 % opacity comes out near white, not in its full colour. The pixels in
// each case: opaque black, then the transparent ones.
TEST(Transparence, LaidOverWhite) {
  auto png = [](QImage::Format f, std::vector<QRgb> pixels) {
    QImage i(static_cast<int>(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < i.width(); ++x) i.setPixel(x, 0, pixels[x]);
    return Png(i.convertToFormat(f));
  };
  struct TCas {
    const char* Nom;
    QByteArray Fichier;
    std::vector<QRgb> Attendu;
  };
  QImage palette(3, 1, QImage::Format_Indexed8);
  palette.setColorTable({0xFF000000, 0x0D404040, 0x00FF0000});
  for (int x = 0; x < 3; ++x) palette.setPixel(x, 0, static_cast<uint>(x));
  // 13 / 255 is 5 %: grey 0x40 over white gives 255 - 13 * 191 / 255.
  const TCas cas[] = {
      {"rvba",
       png(QImage::Format_ARGB32, {0xFF000000, 0x0D404040, 0x80FF0000, 0x00123456}),
       {Noir, 0xF5F5F5, 0xFF7F7F, Blanc}},
      {"rvba 16 bits",
       png(QImage::Format_RGBA64, {0xFF000000, 0x0D404040, 0x80FF0000}),
       {Noir, 0xF5F5F5, 0xFF7F7F}},
      {"palette et tRNS", Png(palette), {Noir, 0xF5F5F5, Blanc}},
      {"bmp v4, masque alpha",
       Octets({.TailleEntete = 108,
               .Largeur = 2,
               .Bits = 32,
               .Compression = 3,
               .Masques = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
               .Pixels = OctetsBruts({0, 0, 0, 255, 64, 64, 64, 13})}),
       {Noir, 0xF5F5F5}},
      // Every alpha at 0 is a writer that left the byte alone: opaque.
      {"bmp v5, alpha toujours nul",
       Octets({.TailleEntete = 124,
               .Largeur = 2,
               .Bits = 32,
               .Compression = 3,
               .Masques = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
               .Pixels = OctetsBruts({0, 0, 0, 0, 64, 64, 64, 0})}),
       {Noir, 0x404040}},
      // A 40-byte header names no alpha: the fourth byte is padding.
      {"bmp 32 bits sans masque",
       Octets({.Largeur = 2, .Bits = 32, .Pixels = OctetsBruts({0, 0, 0, 7, 64, 64, 64, 13})}),
       {Noir, 0x404040}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TImageLue image;
    std::string raison;
    ASSERT_TRUE(ChargeImageMemoire(Vue(c.Fichier), image, raison)) << raison;
    VerifiePixels(image, {c.Attendu});
  }
  // A grey+alpha PNG of libpng's own writing, and a grey one whose tRNS
  // makes white transparent, lay over white the same way.
  TAlea alea(7);
  for (const TPngGenere& g :
       {TPngGenere{PNG_COLOR_TYPE_GRAY_ALPHA, 8}, TPngGenere{PNG_COLOR_TYPE_GRAY, 8, false, true}}) {
    const QByteArray o = PngAuHasard(g, 5, 3, alea);
    TImageLue image;
    std::string raison;
    ASSERT_TRUE(ChargeImageMemoire(Vue(o), image, raison)) << raison;
    EXPECT_EQ(image.Largeur(), 5);
  }
}

// An uncompressed 24-bit bitmap is read straight into the picture's rows,
// in batches of rows (64 of these, rows padded to 64 bytes), a bottom-up
// file's in reverse order; asked for the ink, the loader notes each batch's
// blocks of eight pixels as it reads them. The same pixels and the same
// ink from a bottom-up and a top-down file, and from a PNG, which is
// decoded: one to five rows around a middle one, then 150 rows of a
// different colour each, so that a row read into the wrong place or a
// batch misplaced shows. 21 pixels: two full blocks and one of five. A file
// refused leaves the ink as it was.
TEST(ChargeImage, BitmapRowsInPlaceAndTheirInkNoted) {
  const std::vector<std::string> lignes = {
      // blocks: 0       1       2
      "#....................",  //
      ".....................",  //
      "........#............",  //
      "....................R",  //
      ".......#........#....",  //
  };
  const std::vector<std::string> blocs = {"#..", "...", ".#.", "..#", "#.#"};
  const auto enBlocs = [](const TEncre& e, int32_t y) {
    std::string r;
    for (int32_t b = 0; b < 3; ++b) r += (e.Ligne(y)[0] >> b) & 1 ? '#' : '.';
    return r;
  };
  TImage24 haute(21, 150);
  for (int32_t y = 0; y < 150; ++y)
    if (y % 7 != 3) haute.Pixel((5 * y) % 21, y, RVB(static_cast<uint8_t>(y + 1), 7, 200));
  std::vector<TImage24> images;
  for (const std::size_t h : {1, 4, 5})
    images.push_back(ImageAscii(std::vector<std::string>(lignes.begin(), lignes.begin() + h)));
  images.push_back(haute);

  QTemporaryDir dossier;
  for (const TImage24& img : images) {
    const int32_t h = img.Hauteur();
    const std::string basEnHaut = dossier.filePath(QStringLiteral("bas.bmp")).toStdString();
    std::string raison;
    ASSERT_TRUE(SauveBmp24(img.Vue(), basEnHaut, raison)) << raison;
    QFile f(QString::fromStdString(basEnHaut));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bas = f.readAll();
    f.close();
    // The same rows from the top, the height negative.
    QByteArray haut = bas.left(54);
    const int32_t moinsH = -h;
    std::memcpy(haut.data() + 22, &moinsH, 4);
    for (int32_t y = h - 1; y >= 0; --y) haut += bas.mid(54 + 64 * y, 64);
    QImage q(21, h, QImage::Format_RGB32);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < 21; ++x) {
        const TCouleur c = img.Pixel(x, y);
        q.setPixel(x, y, qRgb(traject::Rouge(c), traject::Vert(c), traject::Bleu(c)));
      }
    const std::pair<const char*, QByteArray> fichiers[] = {
        {"bas_en_haut.bmp", bas}, {"haut_en_bas.bmp", haut}, {"image.png", Png(q)}};
    for (const auto& [nom, octets] : fichiers) {
      SCOPED_TRACE(std::string(nom) + ", " + std::to_string(h) + " rows");
      const QString chemin = dossier.filePath(QString::fromUtf8(nom));
      QFile g(chemin);
      ASSERT_TRUE(g.open(QIODevice::WriteOnly));
      g.write(octets);
      g.close();
      for (const bool avecEncre : {false, true}) {
        TImageLue image;
        TEncre encre;
        ASSERT_TRUE(avecEncre ? ChargeImage(chemin.toStdString(), image, encre, raison)
                              : ChargeImage(chemin.toStdString(), image, raison))
            << raison;
        ASSERT_EQ(image.Hauteur(), h);
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < 21; ++x)
            ASSERT_EQ(CouleurPixel(image.Vue(), x, y), img.Pixel(x, y)) << x << ", " << y;
        if (!avecEncre) continue;
        ASSERT_TRUE(encre.Pour(image.Vue()));
        const TEncre attendue = TEncre::De(img.Vue());
        for (int32_t y = 0; y < h; ++y) {
          if (h <= 5) {
            EXPECT_EQ(enBlocs(encre, y), blocs[static_cast<std::size_t>(y)]) << y;
          }
          EXPECT_EQ(encre.Ligne(y)[0], attendue.Ligne(y)[0]) << y;
        }
      }
    }
  }
  TImageLue image;
  TEncre encre(7, 3);
  std::string raison;
  EXPECT_FALSE(
      ChargeImage(dossier.filePath(QStringLiteral("absente.bmp")).toStdString(), image, encre, raison));
  EXPECT_EQ(encre.Largeur(), 7);
  EXPECT_EQ(encre.Hauteur(), 3);
}

}  // namespace
}  // namespace traject::test
