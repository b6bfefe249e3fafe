// SPDX-License-Identifier: GPL-3.0-or-later
// The loader's own decoders against Qt's, which the loader used before it
// read without Qt: on every file of the tables, the corpus and hundreds of
// generated files of every form, the same answer and the same pixels, but
// for transparency, which is now laid over white where Qt's picture kept
// it apart.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <string>
#include <string_view>
#include <vector>

#include "common/fichiers_casses.h"
#include "imageio/cas_valides.h"
#include "imageio/controle_format.h"
#include "imageio/fichier_image.h"
#include "imageio/fichiers_generes.h"
#include "imageio/formats.h"

// GCC 12 warns about the members that designated initializers leave to
// their defaults, which is the point of them here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject::test {
namespace {

std::string_view Vue(const QByteArray& o) { return {o.constData(), static_cast<std::size_t>(o.size())}; }

int Avertissements = 0;
void CompteAvertissements(QtMsgType type, const QMessageLogContext& contexte, const QString&) {
  const bool profil = contexte.category && std::string_view(contexte.category).starts_with("qt.gui.icc");
  if (type != QtDebugMsg && type != QtInfoMsg && !profil) ++Avertissements;
}

// What the loader gave through Qt, for a file its check admits: Qt's
// reader on the format the content names (a JPEG it warned about refused),
// RLE pixels the data skips at palette index 0, and transparency laid over
// white, the one change, with the loader's rounding. A bitmap whose every
// alpha is 0 stays opaque.
bool DecodeQt(const QByteArray& o, QImage& image) {
  const char* formats[] = {nullptr, "bmp", "png", "ppm", "jpeg"};
  const TFormatImage format = DetecteFormat(Vue(o));
  QBuffer tampon;
  tampon.setData(o);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon, formats[static_cast<int>(format)]);
  lecteur.setDecideFormatFromContent(false);
  lecteur.setAllocationLimit(0);
  Avertissements = 0;
  const QtMessageHandler avant = qInstallMessageHandler(CompteAvertissements);
  QImage lue;
  if (format == TFormatImage::Bmp && lecteur.size().isValid() &&
      lecteur.imageFormat() != QImage::Format_Invalid) {
    lue = QImage(lecteur.size(), lecteur.imageFormat());
    lue.fill(0);
    if (!lecteur.read(&lue)) lue = QImage();
  } else {
    lue = lecteur.read();
  }
  qInstallMessageHandler(avant);
  if (lue.isNull() || (format == TFormatImage::Jpeg && Avertissements > 0)) return false;
  if (!lue.hasAlphaChannel()) {
    image = lue.convertToFormat(QImage::Format_BGR888);
    return true;
  }
  const QImage argb = lue.convertToFormat(QImage::Format_ARGB32);
  bool transparent = format != TFormatImage::Bmp;
  for (int y = 0; y < argb.height() && !transparent; ++y)
    for (int x = 0; x < argb.width() && !transparent; ++x) transparent = qAlpha(argb.pixel(x, y)) != 0;
  image = QImage(argb.size(), QImage::Format_BGR888);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb c = argb.pixel(x, y);
      const uint32_t a = transparent ? qAlpha(c) : 255;
      auto sur = [&](uint32_t v) { return static_cast<int>((v * a + 255 * (255 - a) + 127) / 255); };
      image.setPixel(x, y, qRgb(sur(qRed(c)), sur(qGreen(c)), sur(qBlue(c))));
    }
  return true;
}

bool Admis(const QByteArray& o) {
  std::string raison;
  const TFormatLu* format = FormatDe(Vue(o));
  return format && format->Controle(Vue(o), LimitePixels, raison);
}

// The first pixel that differs, or an empty string.
std::string Difference(const TImageLue& lue, const QImage& qt) {
  if (lue.Largeur() != qt.width() || lue.Hauteur() != qt.height())
    return "size " + std::to_string(lue.Largeur()) + " x " + std::to_string(lue.Hauteur()) + " against " +
           std::to_string(qt.width()) + " x " + std::to_string(qt.height());
  for (int y = 0; y < qt.height(); ++y)
    for (int x = 0; x < qt.width(); ++x) {
      const uint8_t* p = lue.Ligne(y) + 3 * x;
      const QRgb q = qt.pixel(x, y);
      if (p[2] != qRed(q) || p[1] != qGreen(q) || p[0] != qBlue(q)) {
        char t[96];
        std::snprintf(t, sizeof t, "pixel (%d, %d): %02X%02X%02X against Qt's %06X", x, y, p[2], p[1], p[0],
                      q & 0xFFFFFF);
        return t;
      }
    }
  return {};
}

// Uncompressed 24-bit bitmaps in every form the direct read takes: widths
// that need 0 to 3 bytes of padding, rows from either end, each header size
// Qt reads, resolutions, masks that Qt ignores at 24 bits, a palette before
// the pixels. Random bytes, padding included, so that a row read from the
// wrong place or a padding byte kept shows.
std::vector<TFichierGenere> Variantes24() {
  std::vector<TFichierGenere> r;
  uint32_t alea = 12345;
  auto octet = [&] { return static_cast<char>((alea = alea * 1103515245u + 12345u) >> 24); };
  for (const uint32_t entete : {12u, 40u, 108u, 124u})
    for (int32_t largeur = 1; largeur <= 5; ++largeur)
      for (const int32_t hauteur : {1, 3, -1, -3}) {
        TBmp b{.TailleEntete = entete, .Largeur = largeur, .Hauteur = hauteur};
        const int32_t n = ((largeur * 3 + 3) / 4) * 4 * (hauteur < 0 ? -hauteur : hauteur);
        for (int32_t i = 0; i < n; ++i) b.Pixels.append(octet());
        const std::string nom =
            std::to_string(entete) + " octets, " + std::to_string(largeur) + " x " + std::to_string(hauteur);
        r.push_back({nom, Octets(b)});
        if (entete == 12) continue;
        TBmp autre = b;
        autre.Palette = {Rouge, Vert};  // a palette a 24-bit file may carry
        r.push_back({nom + ", palette", Octets(autre)});
        autre = b;
        autre.Masques = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
        r.push_back({nom + ", masques", Octets(autre)});
        r.push_back({nom + ", résolution", AvecChamp32(AvecChamp32(Octets(b), 38, 0), 42, uint32_t(-5))});
      }
  // Larger than the blocks of rows a file is read in.
  for (const int32_t hauteur : {600, -600}) {
    TBmp b{.Largeur = 701, .Hauteur = hauteur};
    for (int32_t i = 0; i < 2104 * 600; ++i) b.Pixels.append(octet());
    r.push_back({"701 x " + std::to_string(hauteur), Octets(b)});
  }
  return r;
}

std::vector<TFichierGenere> Corpus() {
  std::vector<TFichierGenere> r;
  for (const QFileInfo& f : QDir(QStringLiteral(TRAJECT_CORPUS_CHARGEMENT)).entryInfoList(QDir::Files)) {
    QFile lu(f.filePath());
    if (lu.open(QIODevice::ReadOnly)) r.push_back({f.fileName().toStdString(), lu.readAll()});
  }
  return r;
}

// Files as the tests of the tables and the generators give them; a
// decoder's error shows as the file's name and its first wrong pixel.
void CompareAQt(const std::vector<TFichierGenere>& fichiers, int& comparees) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const std::string chemin = dossier.filePath(QStringLiteral("image")).toStdString();
  for (const TFichierGenere& f : fichiers) {
    SCOPED_TRACE(f.Nom);
    TImageLue lue;
    std::string raison;
    const bool luOk = ChargeImageMemoire(Vue(f.Octets), lue, raison);
    if (!Admis(f.Octets)) {
      EXPECT_FALSE(luOk);
      continue;
    }
    if (f.QtSeTrompe) {
      EXPECT_TRUE(luOk) << raison;
      ++comparees;
      continue;
    }
    QImage qt;
    const bool qtOk = DecodeQt(f.Octets, qt);
    // Samples past the maximum are refused now; Qt made garbage of them.
    if (!luOk && raison.starts_with("valeur de pixel P")) continue;
    ASSERT_EQ(luOk, qtOk) << raison;
    if (!luOk) continue;
    EXPECT_EQ(Difference(lue, qt), "");
    // From a file too: a bitmap's rows go straight into the picture.
    QFile ecrit(QString::fromStdString(chemin));
    ASSERT_TRUE(ecrit.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(ecrit.write(f.Octets), f.Octets.size());
    ecrit.close();
    TImageLue duFichier;
    ASSERT_TRUE(ChargeImage(chemin, duFichier, raison)) << raison;
    EXPECT_EQ(Difference(duFichier, qt), "");
    ++comparees;
  }
}

TEST(CommeQt, FilesOfTheTablesAndTheCorpus) {
  std::vector<TFichierGenere> fichiers = Variantes24();
  for (const TCasValide& c : CasValides()) fichiers.push_back({c.Nom, c.Fichier()});
  for (const TCasCasse& c : CasCasses())
    if (c.Contenu) fichiers.push_back({c.Nom, c.Contenu()});
  for (const auto& [o, ecrite] : BitmapsEcritsParQt()) fichiers.push_back({"bmp écrit par Qt", o});
  for (const TFichierGenere& f : Corpus()) fichiers.push_back(f);
  int comparees = 0;
  CompareAQt(fichiers, comparees);
  // Every variant, every valid file and Qt's bitmaps were compared.
  EXPECT_GE(comparees, static_cast<int>(Variantes24().size() + CasValides().size() + 4 + Corpus().size()));
}

// Generated files, seeds apart so that a failure names its own.
TEST(CommeQt, GeneratedFilesOfEveryForm) {
  int comparees = 0;
  for (uint64_t graine = 1; graine <= 4; ++graine) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    std::vector<TFichierGenere> fichiers = PngsGeneres(graine);
    for (TFichierGenere& f : JpegsGeneres(graine)) fichiers.push_back(std::move(f));
    for (TFichierGenere& f : BitmapsGeneres(graine, 150)) fichiers.push_back(std::move(f));
    for (TFichierGenere& f : PnmGeneres(graine, 100)) fichiers.push_back(std::move(f));
    const auto total = static_cast<int>(fichiers.size());
    const int avant = comparees;
    CompareAQt(fichiers, comparees);
    // The generators write only valid files: each of them was compared.
    EXPECT_EQ(comparees - avant, total);
  }
}

// Where Qt 6.4 went wrong, 16-bit colour whose tRNS names a transparent
// colour: the same samples without tRNS, as Qt reads them rightly, with
// the pixels of that colour white.
TEST(CommeQt, SixteenBitColourWithATransparentColour) {
  for (const bool entrelace : {false, true}) {
    SCOPED_TRACE(entrelace ? "entrelacé" : "non entrelacé");
    TAlea alea(11), memeAlea(11);
    const QByteArray avec = PngAuHasard({PNG_COLOR_TYPE_RGB, 16, entrelace, true}, 17, 9, alea);
    const QByteArray sans = PngAuHasard({PNG_COLOR_TYPE_RGB, 16, entrelace, false}, 17, 9, memeAlea);
    const QImage brute = QImage::fromData(sans, "PNG").convertToFormat(QImage::Format_RGBX64);
    ASSERT_FALSE(brute.isNull());
    QImage attendue = brute.convertToFormat(QImage::Format_BGR888);
    int transparents = 0;
    for (int y = 0; y < brute.height(); ++y)
      for (int x = 0; x < brute.width(); ++x) {
        const QRgba64 p = brute.pixelColor(x, y).rgba64();
        if (p.red() == 65535 && p.green() == 32767 && p.blue() == 32767) {
          attendue.setPixel(x, y, 0xFFFFFFFF);
          ++transparents;
        }
      }
    ASSERT_GT(transparents, 0) << "no pixel of the transparent colour: the test shows nothing";
    TImageLue lue;
    std::string raison;
    ASSERT_TRUE(ChargeImageMemoire(Vue(avec), lue, raison)) << raison;
    EXPECT_EQ(Difference(lue, attendue), "");
  }
}

}  // namespace
}  // namespace traject::test
