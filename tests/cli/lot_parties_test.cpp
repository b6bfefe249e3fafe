// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of traject-cli batch that need no process: reading the list's
// lines, reading one line's request, the progress line, the pictures in
// flight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

#include "cli/banc_cli.h"
#include "cli/executions.h"
#include "cli/lot_entree.h"
#include "cli/lot_images.h"
#include "cli/lot_progression.h"
#include "cli/lot_requete.h"
#include "cli/texte_decimal.h"

// GCC 12 warns about the members that the table's rows leave to their
// defaults, which is the point of them here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject::cli {
namespace {

// Bytes go through a real pipe into TLecteurLignes, and each result is kept as a TLue, so that a
// whole reading compares with an expected list in one step. Single lines go through LitRequete
// with a TOptions of defaults, and either the TRequete filled or the exact French reason is
// checked. TexteProgression is compared with whole strings, and TImagesEnVol is called from
// several threads while an atomic counter tells how many loads took place. The tests share no
// state, so they can run in any order.
struct TLue {
  TLecteurLignes::TLu Lu;
  std::string Texte;
  int64_t Numero;
  friend bool operator==(const TLue&, const TLue&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when two lists differ; without it
// a failure would show the raw bytes of the structure.
void PrintTo(const TLue& l, std::ostream* os) {
  *os << "{" << static_cast<int>(l.Lu) << ", \"" << l.Texte << "\", " << l.Numero << "}";
}

// Everything the reader gives for these bytes, written to a pipe in pieces
// of morceau bytes, up to the end.
std::vector<TLue> LitTout(const std::string& octets, std::size_t maximum, std::size_t morceau) {
  int tube[2];
  EXPECT_EQ(::pipe(tube), 0);
  // The writing needs its own thread because a pipe holds a bounded amount: a list larger than
  // that would block the writer before the reader had started. Closing the write end is what lets
  // the reader reach Fin.
  std::thread ecrivain([&] {
    for (std::size_t i = 0; i < octets.size(); i += morceau)
      EXPECT_GT(::write(tube[1], octets.data() + i, std::min(morceau, octets.size() - i)), 0);
    ::close(tube[1]);
  });
  TLecteurLignes lecteur(tube[0], maximum);
  std::vector<TLue> v;
  for (;;) {
    std::string_view ligne;
    int64_t numero = 0;
    const auto lu = lecteur.Suivante(ligne, numero);
    if (lu == TLecteurLignes::Fin) break;
    // The text is copied into a std::string, so it outlives the view and the next call to
    // Suivante. For a result other than Ligne the text is set to empty, so the tables compare only
    // the kind and the number.
    v.push_back({lu, std::string(ligne.empty() || lu != TLecteurLignes::Ligne ? "" : ligne), numero});
    if (lu == TLecteurLignes::Erreur) break;
  }
  ecrivain.join();
  ::close(tube[0]);
  return v;
}

TEST(LecteurLignes, LinesAsTheyCome) {
  using L = TLecteurLignes;
  const std::string longue(100, 'x');
  struct TCas {
    const char* Nom;
    std::string Octets;
    std::vector<TLue> Attendu;
  };
  const std::vector<TCas> cas = {
      {"empty", "", {}},
      {"three lines, the last without a line feed",
       "a\nbb\nccc",
       {{L::Ligne, "a", 1}, {L::Ligne, "bb", 2}, {L::Ligne, "ccc", 3}}},
      {"blank lines are lines", "\n\na\n", {{L::Ligne, "", 1}, {L::Ligne, "", 2}, {L::Ligne, "a", 3}}},
      {"CR LF from Windows", "a\r\nb\r\n", {{L::Ligne, "a", 1}, {L::Ligne, "b", 2}}},
      {"a byte order mark on the first line only",
       "\xEF\xBB\xBF{}\n\xEF\xBB\xBF{}\n",
       {{L::Ligne, "{}", 1}, {L::Ligne, "\xEF\xBB\xBF{}", 2}}},
      {"a line at the limit, then one past it, then one after",
       std::string(64, 'y') + "\n" + std::string(65, 'z') + "\nfin\n",
       {{L::Ligne, std::string(64, 'y'), 1}, {L::TropLongue, "", 2}, {L::Ligne, "fin", 3}}},
      {"a line far past the limit, as the last one",
       "a\n" + longue + longue + longue,
       {{L::Ligne, "a", 1}, {L::TropLongue, "", 2}}},
  };
  // One byte or seven at a time can part a CR from its LF, or cut the byte order mark, between two
  // reads; 65536 sends each of these texts in a single write. The result must not depend on it.
  for (const TCas& c : cas)
    for (const std::size_t morceau : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
      SCOPED_TRACE(std::string(c.Nom) + ", written " + std::to_string(morceau) + " bytes at a time");
      EXPECT_EQ(LitTout(c.Octets, 64, morceau), c.Attendu);
    }
}

// A list of any length takes the room of one block: a megabyte line after
// a gigabyte of them would otherwise be a gigabyte held.
TEST(LecteurLignes, ALongListIsReadThroughABlock) {
  std::string octets;
  for (int i = 0; i < 20000; ++i) octets += "{\"image\": \"courbe.bmp\", \"x\": " + std::to_string(i) + "}\n";
  const auto v = LitTout(octets, 1 << 10, 1 << 12);
  ASSERT_EQ(v.size(), 20000u);
  EXPECT_EQ(v.back().Texte, "{\"image\": \"courbe.bmp\", \"x\": 19999}");
  EXPECT_EQ(v.back().Numero, 20000);
}

// The block grows for a line longer than its first 64 KiB, up to the
// limit, and no further.
TEST(LecteurLignes, ALineLongerThanTheBlockGrowsIt) {
  using L = TLecteurLignes;
  const std::string longue(100000, 'l'), tropLongue(300000, 't');
  const std::string octets = "a\n" + longue + "\nb\n" + tropLongue + "\n" + longue + "\nfin";
  const std::vector<TLue> attendu = {{L::Ligne, "a", 1},     {L::Ligne, longue, 2}, {L::Ligne, "b", 3},
                                     {L::TropLongue, "", 4}, {L::Ligne, longue, 5}, {L::Ligne, "fin", 6}};
  for (const std::size_t morceau : {std::size_t{4096}, std::size_t{1} << 20}) {
    SCOPED_TRACE(morceau);
    EXPECT_EQ(LitTout(octets, 200000, morceau), attendu);
  }
}

// The rows fill these members by position, so their order matters. A member left out keeps its
// default, which is also what LitRequete must give for a key the line doesn't have.
struct TCasRequete {
  std::string Ligne;
  std::string Erreur;  // empty: read
  std::string Image;
  bool Toutes = false;
  int32_t x = 0, y = 0;
  bool Test = false;
  TCouleur Couleur = 0;
  bool Etendu = false;
  int Tolerance = 0;
  std::string Csv;
};

TEST(Requete, LinesOfABatch) {
  const std::vector<TCasRequete> cas = {
      {R"({"image": "a.bmp", "x": 3, "y": -1})", "", "a.bmp", false, 3, -1},
      {R"({"y": 2, "x": 1, "image": "é/b c.png", "test": true})", "", "é/b c.png", false, 1, 2, true},
      {R"({"image": "a.bmp", "all": true})", "", "a.bmp", true},
      {R"({"image": "a.bmp", "all": true, "colour": "0x0000FF"})", "", "a.bmp", true, 0, 0, false, 255},
      {R"({"image": "a.bmp", "all": false, "x": 1, "y": 2})", "", "a.bmp", false, 1, 2},
      {R"(  {"image": "a.bmp", "all": true}  )", "", "a.bmp", true},
      {R"({"image": "a.bmp", "x": 1)", "JSON invalide (octet 26 de la ligne)"},
      {R"({"image": "a.bmp", "x": 1} et la suite)", "JSON invalide (octet 28 de la ligne)"},
      {"", "JSON invalide (octet 1 de la ligne)"},
      {"\xFF", "JSON invalide (octet 1 de la ligne)"},
      {R"(["a.bmp", 1, 2])",
       "la ligne doit être un objet JSON, comme {\"image\": \"courbe.bmp\", \"x\": 10, \"y\": 20}"},
      {R"({"x": 1, "y": 2})", "il manque « image », le chemin de l'image"},
      {R"({"image": 3, "x": 1, "y": 2})", "« image » attend le chemin d'une image"},
      {R"({"image": "", "x": 1, "y": 2})", "« image » attend le chemin d'une image"},
      {R"({"image": "a.bmp", "x": 1})", "il manque « y » (ou « all »: true pour toutes les trajectoires)"},
      {R"({"image": "a.bmp", "x": 1.5, "y": 2})", "« x » attend un entier"},
      {R"({"image": "a.bmp", "x": "1", "y": 2})", "« x » attend un entier"},
      {R"({"image": "a.bmp", "all": true, "x": 1})",
       "« x » ne va pas avec « all » : trace-all suit toute l'image"},
      {R"({"image": "a.bmp", "all": "oui"})", "« all » attend true ou false"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "color": 3})", "clé inconnue « color »"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "colour": 3})",
       "« colour » ne s'applique pas à une ligne de trace (avec x et y)"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "etendu": true})", "", "a.bmp", false, 1, 2, false, 0, true},
      {R"({"image": "a.bmp", "all": true, "etendu": true})", "", "a.bmp", true, 0, 0, false, 0, true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 40})", "", "a.bmp", false, 1, 2, false, 0, true,
       40},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 40, "etendu": true})", "", "a.bmp", false, 1, 2,
       false, 0, true, 40},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "csv": "p.csv"})", "", "a.bmp", false, 1, 2, false, 0, false, 0,
       "p.csv"},
      // Numbers beyond a double fail the line, whatever key holds them.
      {R"({"image": "a.bmp", "x": 1, "y": 2, "zz": 1e400})",
       "JSON invalide : un nombre dépasse les limites d'un double (±1,8e308)"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": -1e400})",
       "JSON invalide : un nombre dépasse les limites d'un double (±1,8e308)"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 40.5})",
       "« tolerance » attend un entier de 0 à 255 ou auto"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 300})",
       "« tolerance » attend un entier de 0 à 255 ou auto"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": "3"})",
       "« tolerance » attend un entier de 0 à 255 ou auto"},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 3, "etendu": false})",
       "« tolerance » ne va pas avec « etendu »: false : une tolérance est celle du suivi étendu"},
      {R"({"image": "a.bmp", "all": true, "tolerance": 3})", "", "a.bmp", true, 0, 0, false, 0, true, 3},
      {R"({"image": "a.bmp", "all": true, "tolerance": 3, "etendu": false})",
       "« tolerance » ne va pas avec « etendu »: false : une tolérance est celle du suivi étendu"},
      {R"({"image": "a.bmp", "all": true, "csv": "p.csv"})", "« csv » ne s'applique pas à une ligne \"all\""},
  };
  TCasRequete chiffres{R"({"image": "a.bmp", "x": 1, "y": )" + std::string(400, '9') + "}",
                       "JSON invalide : un nombre dépasse les limites d'un double (±1,8e308)"};
  std::vector<TCasRequete> tous = cas;
  tous.push_back(chiffres);
  for (const TCasRequete& c : tous) {
    SCOPED_TRACE(c.Ligne);
    TRequete r;
    std::string pourquoi;
    const bool lu = LitRequete(c.Ligne, TOptions{}, r, pourquoi);
    EXPECT_EQ(pourquoi, c.Erreur);
    ASSERT_EQ(lu, c.Erreur.empty());
    if (!lu) continue;
    EXPECT_EQ(r.Image, c.Image);
    EXPECT_EQ(r.Toutes, c.Toutes);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.Options.Test, c.Test);
    EXPECT_EQ(r.Options.Couleur, c.Couleur);
    EXPECT_EQ(r.Options.Etendu, c.Etendu);
    EXPECT_EQ(r.Options.Tolerance, c.Tolerance);
    EXPECT_EQ(r.Options.Csv, c.Csv);
  }
}

// A point beyond int32 is read, to be refused against the picture's size.
TEST(Requete, APointBeyondInt32IsKeptForItsMessage) {
  TRequete r;
  std::string pourquoi;
  ASSERT_TRUE(
      LitRequete(R"({"image": "a.bmp", "x": -2147483649, "y": 4294967296})", TOptions{}, r, pourquoi));
  EXPECT_EQ(r.Hors, "(-2147483649, 4294967296)");
  ASSERT_TRUE(
      LitRequete(R"({"image": "a.bmp", "x": -2147483648, "y": 2147483647})", TOptions{}, r, pourquoi));
  EXPECT_EQ(r.Hors, "");
  EXPECT_EQ(r.x, INT32_MIN);
  EXPECT_EQ(r.y, INT32_MAX);
}

// What batch was given for every line is where a line's own keys start.
TEST(Requete, ALineStartsFromTheBatchsOptions) {
  TOptions defauts;
  defauts.Test = true;
  // The same request is filled again by every call below, so each call must start over from the
  // defaults and not from what the line before left in it.
  TRequete r;
  std::string pourquoi;
  ASSERT_TRUE(LitRequete(R"({"image": "a.bmp", "x": 1, "y": 2})", defauts, r, pourquoi));
  EXPECT_TRUE(r.Options.Test);
  ASSERT_TRUE(LitRequete(R"({"image": "a.bmp", "x": 1, "y": 2, "test": false})", defauts, r, pourquoi));
  EXPECT_FALSE(r.Options.Test);
  // batch --etendu, and a line that takes it back.
  defauts.Etendu = true;
  ASSERT_TRUE(LitRequete(R"({"image": "a.bmp", "all": true})", defauts, r, pourquoi));
  EXPECT_TRUE(r.Options.Etendu);
  ASSERT_TRUE(LitRequete(R"({"image": "a.bmp", "x": 1, "y": 2, "etendu": false})", defauts, r, pourquoi));
  EXPECT_FALSE(r.Options.Etendu);
  // batch --tolerance 30: a line's own tolerance wins, and "etendu": false
  // takes the preparation back with the extended following.
  defauts.Tolerance = 30;
  defauts.ToleranceDonnee = true;
  ASSERT_TRUE(LitRequete(R"({"image": "a.bmp", "all": true})", defauts, r, pourquoi));
  EXPECT_EQ(r.Options.Tolerance, 30);
  EXPECT_TRUE(SuiviToutes(r.Options).Prepare);
  ASSERT_TRUE(LitRequete(R"({"image": "a.bmp", "all": true, "tolerance": 12})", defauts, r, pourquoi));
  EXPECT_EQ(r.Options.Tolerance, 12);
  // This is accepted although the table refuses "tolerance" with "etendu": false: there both keys
  // are on one line and contradict each other, while here the 30 is only batch's default and gives
  // way.
  ASSERT_TRUE(LitRequete(R"({"image": "a.bmp", "all": true, "etendu": false})", defauts, r, pourquoi));
  EXPECT_EQ(SuiviToutes(r.Options).Suivi, TSuivi::Exact);
  EXPECT_FALSE(SuiviToutes(r.Options).Prepare);
}

TEST(Progression, TheLineDrawn) {
  struct TCas {
    int64_t Faits, Total;
    double Secondes;
    int Largeur;
    std::string Attendu;
  };
  // The speed is lines over seconds and the rest is what remains over the speed: 2500 in 5 s is
  // 500 lignes/s, and 7500 more take 15 s. The bar has at most 40 cells and shrinks to leave the
  // line at 79 characters for a width of 80, so 28 cells there, 7 of them filled for 25 %. At
  // width 40 the bar and the time left go; at 6 the text itself is cut. A total of -1 means
  // unknown: no percentage, no bar.
  const std::vector<TCas> cas = {
      {0, 10000, 0.0, 80, "[........................................] 0 % 0/10000 lignes"},
      {2500, 10000, 5.0, 80,
       "[#######.....................] 25 % 2500/10000 lignes, 500 lignes/s, reste 15 s"},
      {1, 10000, 0.2, 80, "[........................................] 0 % 1/10000 ligne"},
      {5000, 10000, 10.0, 40, "50 % 5000/10000 lignes, 500 lignes/s"},
      {100, 10000, 1.0, 100,
       "[........................................] 1 % 100/10000 lignes, 100 lignes/s, reste 1 min 39 s"},
      {10, 100000, 1.0, 120,
       "[........................................] 0 % 10/100000 lignes, 10 lignes/s, reste 2 h 46 min"},
      {10000, 10000, 20.0, 80,
       "[###########################] 100 % 10000/10000 lignes, 500 lignes/s, reste 0 s"},
      {1234, -1, 2.0, 80, "1234 lignes, 617 lignes/s"},
      {1234, -1, 2.0, 12, "1234 lignes"},
      {1234, -1, 2.0, 6, "1234 "},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Attendu);
    const std::string t = TexteProgression(c.Faits, c.Total, c.Secondes, c.Largeur);
    EXPECT_EQ(t, c.Attendu);
    // Strictly less, as text that fills the last column may wrap, and a carriage return would then
    // go back only to the start of the second row. These texts are ASCII, so bytes and columns are
    // the same.
    EXPECT_LT(static_cast<int>(t.size()), c.Largeur) << "fits the terminal's width";
  }
}

// The summaries' decimals (batch's seconds, trace-all's milliseconds) keep
// their comma whatever LC_NUMERIC the process has: a Qt application sets
// it from the environment, as this program's main does.
TEST(Bilan, DecimalCommaWhateverTheLocale) {
  const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
  int avecVirgule = 0;
  for (const char* locale : {"C", "C.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, locale)) continue;  // not generated on this machine
    SCOPED_TRACE(locale);
    avecVirgule += *std::localeconv()->decimal_point == ',';
    EXPECT_EQ(DecimalesFrancaises(12.5, 1), "12,5");
    EXPECT_EQ(DecimalesFrancaises(0.04999, 1), "0,0");
    EXPECT_EQ(DecimalesFrancaises(1234.5, 0), "1234");  // halves to even, as printf
    EXPECT_EQ(DecimalesFrancaises(-3.0, 2), "-3,00");
  }
  std::setlocale(LC_NUMERIC, avant.c_str());
  if (avecVirgule == 0) GTEST_SKIP() << "aucune locale à virgule décimale sur cette machine";
}

// Lines that name a picture while it is in flight share one load; once
// no line holds it, it goes.
TEST(ImagesEnVol, OneLoadWhileInFlight) {
  QTemporaryDir dossier;
  const std::string chemin = dossier.filePath(QStringLiteral("a.bmp")).toStdString();
  QImage q(2, 1, QImage::Format_BGR888);
  q.fill(Qt::yellow);
  QString raison;
  ASSERT_TRUE(SauveBmp24(q, QString::fromStdString(chemin), raison));

  std::atomic<int64_t> lues{0};
  TImagesEnVol images(lues);
  auto a = images.Prend(chemin);
  auto b = images.Prend(chemin);
  EXPECT_EQ(a, b);
  const TImageLue* image = nullptr;
  const std::string* erreur = nullptr;
  std::vector<std::thread> fils;
  std::atomic<int> lus{0};
  for (int i = 0; i < 8; ++i)
    fils.emplace_back([&] {
      const TImageLue* im = nullptr;
      const std::string* e = nullptr;
      lus += a->Charge(im, e) && im->Largeur() == 2;
    });
  for (auto& f : fils) f.join();
  EXPECT_EQ(lus, 8);
  EXPECT_EQ(lues, 1);
  // Gone from the disk, it is still there for the lines in flight.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(chemin)));
  EXPECT_TRUE(b->Charge(image, erreur));
  EXPECT_EQ(lues, 1);
  a.reset();
  b.reset();
  auto c = images.Prend(chemin);
  EXPECT_FALSE(c->Charge(image, erreur));
  EXPECT_EQ(*erreur, "Impossible d'ouvrir le fichier « " + chemin + " » : fichier introuvable.");
  EXPECT_EQ(lues, 2);
}

}  // namespace
}  // namespace traject::cli
