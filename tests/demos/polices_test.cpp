// SPDX-License-Identifier: GPL-3.0-or-later
// The pages' fonts: the bundled files, renamed so that nothing installed can
// stand in for them. tests/demos/autres_polices.sh runs these under other
// fonts and settings than the machine's.
#include "demos/polices.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <functional>

#include "demos/pages.h"
#include "demos/renomme_police.h"

namespace traject::demos {
namespace {

QByteArray Ressource(const char* fichier) {
  QFile f(DossierPolices() + QLatin1Char('/') + QLatin1String(fichier));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const Fichiers[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                "LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf"};

// Every face the pages name is drawn with the glyphs of its bundled file:
// a font of the same family installed on the machine (Liberation 2 is
// "Liberation Sans" too), or one named "Arial", draws other glyphs.
TEST(Polices, PagesDrawWithTheBundledFiles) {
  const struct {
    const char* Face;
    bool Gras;
    QLatin1String Famille;
    const char* Fichier;
  } cas[] = {
      {"Arial", false, FamilleSans, "LiberationSans-Regular.ttf"},
      {"Arial", true, FamilleSans, "LiberationSans-Bold.ttf"},
      {"MS Sans Serif", false, FamilleSans, "LiberationSans-Regular.ttf"},
      {"Small Fonts", false, FamilleSans, "LiberationSans-Regular.ttf"},
      {"Small Fonts", true, FamilleSans, "LiberationSans-Bold.ttf"},
      {"Impact", false, FamilleEtroite, "LiberationSansNarrow-Bold.ttf"},  // Impact's stand-in is bold
  };
  QImage image = ImageNoire(10, 10, 10, 10);
  TCanevas c(image);
  for (const auto& k : cas) {
    SCOPED_TRACE(std::string(k.Face) + (k.Gras ? " gras" : ""));
    c.Police(QString::fromLatin1(k.Face), 8, k.Gras);
    EXPECT_EQ(QFontInfo(c.Police()).family(), k.Famille);
    const QByteArray glyphes = QRawFont(Ressource(k.Fichier), 11).fontTable("glyf");
    ASSERT_FALSE(glyphes.isEmpty());
    EXPECT_TRUE(QRawFont::fromFont(c.Police()).fontTable("glyf") == glyphes);
  }
}

TEST(Polices, SizesAt96Dpi) {
  QImage image = ImageNoire(10, 10, 10, 10);
  TCanevas c(image);
  c.Police(QStringLiteral("Arial"), 8, true);
  EXPECT_NEAR(QFontMetrics(c.Police(), &image).ascent() + QFontMetrics(c.Police(), &image).descent(), 12, 1);
  // Crossing labels sit 12 pixels above their segment and are drawn after it.
  c.Police(QStringLiteral("Small Fonts"), 7, true);
  EXPECT_LE(c.HauteurTexte(), 12);
}

uint32_t SommeDuFichier(const QByteArray& d) {
  uint32_t s = 0;
  for (qsizetype i = 0; i < d.size(); i += 4)
    for (qsizetype k = 0; k < 4; ++k)
      s += (i + k < d.size() ? static_cast<uint8_t>(d[i + k]) : 0u) << (8 * (3 - k));
  return s;
}

TEST(RenommePolice, ChangesTheFamilyAndNothingThatIsDrawn) {
  for (const char* fichier : Fichiers) {
    SCOPED_TRACE(fichier);
    const QByteArray origine = Ressource(fichier);
    const QByteArray renommee = RenommePolice(origine, QStringLiteral("Essai Renommee"));
    const QRawFont avant(origine, 20), apres(renommee, 20);
    ASSERT_TRUE(apres.isValid());
    EXPECT_EQ(apres.familyName(), QStringLiteral("Essai Renommee"));
    EXPECT_EQ(apres.styleName(), avant.styleName());
    for (const char* table : {"glyf", "loca", "hmtx", "cmap", "OS/2", "kern", "fpgm", "prep", "gasp"})
      EXPECT_TRUE(apres.fontTable(table) == avant.fontTable(table)) << table;
    // What a font validator checks first: the whole file sums to the magic.
    EXPECT_EQ(SommeDuFichier(renommee), 0xB1B0AFBAu);
  }
  // fontconfig, which Qt asks for an added font's family, reads it too.
  const int id = QFontDatabase::addApplicationFontFromData(
      RenommePolice(Ressource("LiberationSansNarrow-Bold.ttf"), QStringLiteral("Essai Renommee Etroite")));
  EXPECT_EQ(QFontDatabase::applicationFontFamilies(id),
            QStringList{QStringLiteral("Essai Renommee Etroite")});
}

// Offsets of the bundled regular font, as its table directory gives them.
uint32_t Lit(const QByteArray& d, qsizetype i, int octets) {
  uint32_t v = 0;
  for (int k = 0; k < octets; ++k) v = v << 8 | static_cast<uint8_t>(d[i + k]);
  return v;
}
void Ecrit(QByteArray& d, qsizetype i, uint32_t v, int octets) {
  for (int k = octets - 1; k >= 0; --k, v >>= 8) d[i + k] = static_cast<char>(v & 0xFF);
}
qsizetype EntreeDe(const QByteArray& d, const char* etiquette) {
  for (qsizetype e = 12; e < 12 + 16 * qsizetype{Lit(d, 4, 2)}; e += 16)
    if (d.mid(e, 4) == etiquette) return e;
  return -1;
}

TEST(RenommePolice, RefusesWhatIsNotOneFontWithItsTablesInside) {
  const QByteArray bonne = Ressource("LiberationSans-Regular.ttf");
  ASSERT_GT(EntreeDe(bonne, "name"), 0);
  const auto modifiee = [&](const std::function<void(QByteArray&)>& m) {
    QByteArray d = bonne;
    m(d);
    return d;
  };
  const qsizetype nom = Lit(bonne, EntreeDe(bonne, "name") + 8, 4);
  const struct {
    const char* Cas;
    QByteArray Donnees;
    QString Famille = QStringLiteral("Essai");
  } cas[] = {
      {"vide", QByteArray()},
      {"une image", QByteArray("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14)},
      {"une collection", modifiee([](QByteArray& d) { d.replace(0, 4, "ttcf"); })},
      {"répertoire coupé", bonne.left(12 + 16 * 3)},
      {"table au-delà du fichier", modifiee([&](QByteArray& d) {
         Ecrit(d, EntreeDe(d, "glyf") + 12, static_cast<uint32_t>(d.size()), 4);
       })},
      {"sans table name", modifiee([&](QByteArray& d) { d.replace(EntreeDe(d, "name"), 4, "nama"); })},
      {"table name d'un autre format", modifiee([&](QByteArray& d) { Ecrit(d, nom, 1, 2); })},
      {"texte au-delà de la table", modifiee([&](QByteArray& d) { Ecrit(d, nom + 6 + 10, 0xFFFF, 2); })},
      {"trop d'enregistrements", modifiee([&](QByteArray& d) { Ecrit(d, nom + 2, 0xFFFF, 2); })},
      {"famille hors ASCII", bonne, QStringLiteral("Étroite")},
  };
  for (const auto& k : cas) EXPECT_TRUE(RenommePolice(k.Donnees, k.Famille).isEmpty()) << k.Cas;
  EXPECT_FALSE(RenommePolice(bonne, QStringLiteral("Essai")).isEmpty());
}

}  // namespace
}  // namespace traject::demos
