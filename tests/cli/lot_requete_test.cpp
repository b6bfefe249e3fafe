// SPDX-License-Identifier: GPL-3.0-or-later
// A batch line is read without a JSON tree when it is plain, and through
// the general parser otherwise: both ways must give the same request, or
// the same error, byte for byte, on every line.
#include "cli/lot_requete.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace traject::cli {
namespace {

using namespace std::string_literals;

// Both ways on the line: same answer, same reason, same request.
void MemeLecture(const std::string& ligne, const TOptions& defauts = {}) {
  SCOPED_TRACE(testing::Message() << "ligne : " << testing::PrintToString(ligne));
  TRequete a, b;
  a.Image = b.Image = "avant";  // what a failure must leave alike
  std::string pa, pb;
  const bool la = LitRequete(ligne, defauts, a, pa);
  const bool lb = LitRequeteJson(ligne, defauts, b, pb);
  ASSERT_EQ(la, lb);
  EXPECT_EQ(pa, pb);
  EXPECT_EQ(a.Image, b.Image);
  EXPECT_EQ(a.Toutes, b.Toutes);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.Hors, b.Hors);
  EXPECT_EQ(a.Options.Test, b.Options.Test);
  EXPECT_EQ(a.Options.Listing, b.Options.Listing);
  EXPECT_EQ(a.Options.Couleur, b.Options.Couleur);
  EXPECT_EQ(a.Options.Etendu, b.Options.Etendu);
  EXPECT_EQ(a.Options.Tolerance, b.Options.Tolerance);
  EXPECT_EQ(a.Options.ToleranceDonnee, b.Options.ToleranceDonnee);
  EXPECT_EQ(a.Options.Csv, b.Options.Csv);
  EXPECT_EQ(a.Options.Repere, b.Options.Repere);
  EXPECT_EQ(a.Options.PasX, b.Options.PasX);
  EXPECT_EQ(a.Options.NbPoints, b.Options.NbPoints);
  EXPECT_EQ(a.Options.Separateur, b.Options.Separateur);
}

struct TCas {
  std::string Ligne;
  bool Simple;  // read without the general parser
};

TEST(LectureLigne, BothWaysAnswerAlikeOnATableOfLines) {
  const std::vector<TCas> cas = {
      // The common lines, and their errors, without the parser.
      {R"({"image": "a.bmp", "x": 3, "y": -1})", true},
      {R"({"image":"/tmp/lot/image_00017.bmp","x":112,"y":51})", true},
      {"\t{ \"y\" : 2 ,\"x\":1,\r\"image\":\"é/b c.png\", \"test\": true } ", true},
      {R"({"image": "a.bmp", "all": true, "colour": "0x0000FF", "etendu": false})", true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 40, "listing": "l.txt", "csv": "p.csv"})", true},
      {R"({"image": "a.bmp", "all": false, "x": 0, "y": 0, "colour": 255})", true},
      {R"({"image": "a.bmp", "x": -2147483649, "y": 4294967296})", true},
      {R"({"image": "a.bmp", "x": 999999999999999999, "y": -999999999999999999})", true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "zz": 3, "aa": true, "color": "x"})", true},  // first in order
      {R"({"image": "", "x": 1, "y": 2})", true},
      {R"({"image": 3, "x": 1, "y": 2})", true},
      {R"({"x": 1, "y": 2})", true},
      {"{}", true},
      {R"({"image": "a.bmp", "x": "1", "y": 2})", true},
      {R"({"image": "a.bmp", "all": true, "x": 1})", true},
      {R"({"image": "a.bmp", "all": "oui"})", true},
      {R"({"image": "a.bmp", "all": true, "csv": "p.csv"})", true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 3, "etendu": false})", true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": 300})", true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "test": "true"})", true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "repere": "a.repere.json", "pas-x": 2, "points": 50})", true},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "separateur": ";", "points": 0})", true},
      {"{\"image\": \"\xF0\x9F\x98\x80.bmp\", \"x\": 1, \"y\": 2}", true},  // four-byte UTF-8
      {"{\"image\": \"\xEF\xBF\xBF\", \"x\": 1, \"y\": 2}", true},
      // The others, through it.
      {R"({"image": "a.bmp", "x": 1.5, "y": 2})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "pas-x": 0.25, "separateur": ","})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "pas-x": -1e-3})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "points": 2.0})", false},
      {R"({"image": "a.bmp", "x": 1e3, "y": 2})", false},
      {R"({"image": "a.bmp", "x": -0, "y": 2})", false},
      {R"({"image": "a.bmp", "x": 01, "y": 2})", false},
      {R"({"image": "a.bmp", "x": 1234567890123456789, "y": 2})", false},
      {R"({"image": "a.bmp", "x": 18446744073709551615, "y": 18446744073709551616})", false},
      {R"({"image": "a.bmp", "x": -9223372036854775808, "y": 2})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "zz": 1e400})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "tolerance": null})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "listing": ["l.txt"]})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "o": {"x": 1}})", false},
      {R"({"image": "a\u00e9.bmp", "x": 1, "y": 2})", false},
      {R"({"im\u0061ge": "a.bmp", "x": 1, "y": 2})", false},
      {R"({"image": "a\\b.bmp", "x": 1, "y": 2})", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2, "x": 3})", false},  // the last one counts
      {R"({"image": "a.bmp", "image": "b.bmp", "x": 2147483648, "y": 1, "x": 1})", false},
      {R"({"image": "a.bmp", "x": 1)", false},
      {R"({"image": "a.bmp", "x": 1} et la suite)", false},
      {R"({"image": "a.bmp", "x": 1, "y": 2,})", false},
      {R"({"image": "a.bmp" "x": 1, "y": 2})", false},
      {R"({"image": "a.bmp", "x": 1, "y": tru})", false},
      {R"({"image": "a.bmp", "x": 1, "y": truex})", false},
      {R"({image: "a.bmp"})", false},
      {R"(["a.bmp", 1, 2])", false},
      {R"("a.bmp")", false},
      {"", false},
      {"   ", false},
      {"\xEF\xBB\xBF{\"image\": \"a.bmp\", \"all\": true}", false},  // a mark not first in the file
      {"{\"image\": \"a\tb.bmp\", \"x\": 1, \"y\": 2}", false},
      {"{\"image\": \"a\0b.bmp\", \"x\": 1, \"y\": 2}"s, false},
      {"{\"image\": \"\xC3\", \"x\": 1, \"y\": 2}", false},
      {"{\"image\": \"\xC0\xAF\", \"x\": 1, \"y\": 2}", false},          // overlong
      {"{\"image\": \"\xED\xA0\x80\", \"x\": 1, \"y\": 2}", false},      // surrogate
      {"{\"image\": \"\xF4\x90\x80\x80\", \"x\": 1, \"y\": 2}", false},  // past U+10FFFF
      {"{\"image\": \"\xFF\", \"x\": 1, \"y\": 2}", false},
      {R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "h": 8, "i": 9, "j": 10, "k": 11, "l": 12,
          "m": 13, "n": 14, "o": 15, "p": 16, "q": 17})",
       false},
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(LigneSimple(c.Ligne), c.Simple) << c.Ligne;
    MemeLecture(c.Ligne);
  }
  // The batch's own options under a line's.
  TOptions defauts;
  defauts.Test = defauts.Etendu = defauts.ToleranceDonnee = true;
  defauts.Tolerance = 30;
  for (const TCas& c : cas) MemeLecture(c.Ligne, defauts);
}

// Every line one byte away from a plain one, removed or replaced by what
// JSON treats apart, and every start of one: most stop being plain, and
// either way must still answer as the parser does.
TEST(LectureLigne, BothWaysAnswerAlikeOneByteAwayFromAPlainLine) {
  const std::vector<std::string> bases = {
      R"({"image": "a/é.bmp", "x": 12, "y": -3, "tolerance": 40})",
      R"({"all":true,"image":"b.png","colour":"0x00FF00","etendu":false})",
      R"({"image": "c.bmp", "x": 0, "y": 2147483648, "listing": "l.txt", "test": true})",
  };
  const std::string autres = "\"\\{}[],: \t-+.eE019tfnul\x80\xC3\xBF\xEF\0"s;
  int simples = 0, total = 0;
  for (const std::string& base : bases) {
    ASSERT_TRUE(LigneSimple(base));
    std::vector<std::string> lignes;
    for (std::size_t i = 0; i <= base.size(); ++i) {
      lignes.push_back(base.substr(0, i));
      if (i == base.size()) break;
      lignes.push_back(base.substr(0, i) + base.substr(i + 1));
      for (const char c : autres) {
        lignes.push_back(base.substr(0, i) + c + base.substr(i + 1));
        lignes.push_back(base.substr(0, i) + c + base.substr(i));
      }
    }
    for (const std::string& l : lignes) {
      simples += LigneSimple(l) ? 1 : 0;
      ++total;
      MemeLecture(l);
      if (HasFatalFailure()) return;
    }
  }
  // Both ways were held against each other, not the parser against itself.
  EXPECT_GT(simples, total / 10);
  EXPECT_LT(simples, total / 2);
}

// The fuzzers' seeds: every line of every one, and each whole.
TEST(LectureLigne, BothWaysAnswerAlikeOnTheFuzzCorpus) {
  int fichiers = 0;
  for (const char* dossier : {"lignes", "lot"}) {
    const std::filesystem::path chemin = std::filesystem::path(TRAJECT_CORPUS) / dossier;
    for (const auto& f : std::filesystem::directory_iterator(chemin)) {
      std::ifstream e(f.path(), std::ios::binary);
      const std::string tout((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
      ++fichiers;
      MemeLecture(tout);
      for (std::size_t debut = 0; debut <= tout.size();) {
        const std::size_t saut = std::min(tout.find('\n', debut), tout.size());
        std::string ligne = tout.substr(debut, saut - debut);
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        MemeLecture(ligne);
        debut = saut + 1;
      }
    }
  }
  EXPECT_GE(fichiers, 5);
}

}  // namespace
}  // namespace traject::cli
