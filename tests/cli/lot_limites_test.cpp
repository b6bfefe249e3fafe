// SPDX-License-Identifier: GPL-3.0-or-later
// batch at the edges: lines no JSON number can hold, a system that refuses
// threads, and a memory budget. Whatever happens, every line gets its own
// output, in order, and the batch never dies of one.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "cli/banc_cli.h"

namespace traject {
namespace {

using TJson = nlohmann::json;
using test::LanceCli;

class BatchLimites : public test::TBancCli {
 protected:
  std::string Liste(const std::string& contenu) {
    const std::string chemin = Dossier() + "/liste.jsonl";
    std::ofstream(chemin, std::ios::binary) << contenu;
    return chemin;
  }
};

std::vector<TJson> Lignes(const std::string& sortie) {
  std::vector<TJson> v;
  std::istringstream flux(sortie);
  for (std::string ligne; std::getline(flux, ligne);) v.push_back(TJson::parse(ligne));
  return v;
}

std::string SansDurees(std::string s) {
  const std::string cle = "\"elapsed_us\":";
  for (std::size_t i = s.find(cle); i != std::string::npos; i = s.find(cle, i + cle.size())) {
    std::size_t fin = i + cle.size();
    while (fin < s.size() && std::isdigit(static_cast<unsigned char>(s[fin]))) ++fin;
    s.replace(i + cle.size(), fin - i - cle.size(), "0");
  }
  return s;
}

std::string Ligne(const std::string& image, int x, int y, const std::string& plus = "") {
  return R"({"image": ")" + image + R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
         plus + "}\n";
}

// A number past a double made the JSON library throw what the reader did
// not catch: the process aborted and the good lines were lost too.
TEST_F(BatchLimites, NumbersBeyondADoubleFailTheirLineAlone) {
  const std::string a = Ecrit("a.bmp", {"......", ".####.", "......"});
  const std::string liste =
      Liste(Ligne(a, 2, 1) + Ligne(a, 2, 1, R"(, "zz": 1e400)") + Ligne(a, 2, 1, R"(, "tolerance": -1e400)") +
            R"({"image": ")" + a + R"(", "x": 2, "y": )" + std::string(400, '9') + "}\n" + Ligne(a, 2, 1));
  const auto s = LanceCli({"batch", liste, "--jobs", "2"});
  EXPECT_EQ(s.code, 4) << s.err;
  const std::vector<TJson> lignes = Lignes(s.out);
  ASSERT_EQ(lignes.size(), 5u) << s.err;
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lignes[i]["line"], i + 1);
    const bool bonne = i == 0 || i == 4;
    EXPECT_EQ(lignes[i].contains("erreur"), !bonne) << lignes[i];
    if (!bonne) {
      EXPECT_EQ(lignes[i]["erreur"], "JSON invalide : un nombre dépasse les limites d'un double (±1,8e308)");
    }
  }
}

// Under an address-space limit the system refuses threads: batch runs on
// the ones it got, down to none beside its own, says so, and gives the
// output of an unlimited run, never an abort.
TEST_F(BatchLimites, RefusedThreadsLeaveFewerWorkersAndTheSameOutput) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
#endif
  const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
  if (prlimit.isEmpty()) GTEST_SKIP() << "no prlimit(1) (util-linux)";
  const std::string a = Ecrit("a.bmp", {"......", ".####.", "......"});
  const std::string b = Ecrit("b.bmp", {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"});
  std::string contenu;
  for (int i = 0; i < 300; ++i)
    contenu += i % 3 == 2 ? R"({"image": ")" + b +
                                R"(", "all": true})"
                                "\n"
                          : Ligne(i % 2 ? a : b, 2, 1);
  const std::string liste = Liste(contenu);
  const auto libre = LanceCli({"batch", liste, "--jobs", "1"});
  ASSERT_EQ(libre.code, 0) << libre.err;
  int moins = 0;
  for (const int64_t mio : {120, 150, 200, 300}) {
    SCOPED_TRACE(mio);
    const auto s = test::Lance(prlimit.toStdString(), {"--as=" + std::to_string(mio << 20), "--", TRAJECT_CLI,
                                                       "batch", liste, "--jobs", "64"});
    if (s.Code == 127) continue;  // the loader itself could not map the program
    EXPECT_EQ(s.Code, 0) << s.Erreur;
    EXPECT_EQ(SansDurees(s.Sortie), SansDurees(libre.out));
    const bool fils =
        s.Erreur.find(" de calcul au lieu de 64 : le système n'en lance pas plus (") != std::string::npos ||
        s.Erreur.find("le système ne lance aucun fil de calcul (") != std::string::npos;
    moins += fils;
    EXPECT_NE(s.Erreur.find("300 lignes, 300 réussies"), std::string::npos) << s.Erreur;
  }
  EXPECT_GT(moins, 0) << "no limit made the system refuse a thread";
}

// A line whose picture cannot fit the budget even alone fails with the
// reason; the others run.
TEST_F(BatchLimites, ALineThatCanNeverFitFailsAlone) {
  const std::string petite = Ecrit("petite.bmp", {"......", ".####.", "......"});
  std::vector<std::string> rangees(200, std::string(200, '.'));
  rangees[100] = "." + std::string(198, '#') + ".";
  const std::string grande = Ecrit("grande.bmp", test::ImageAscii(rangees));
  const std::string liste = Liste(Ligne(petite, 2, 1) + Ligne(grande, 2, 100) + Ligne(petite, 2, 1));
  const auto s = LanceCli({"batch", liste, "--memoire", "200K"});
  EXPECT_EQ(s.code, 4) << s.err;
  const std::vector<TJson> lignes = Lignes(s.out);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0]["nb_points"], 4);
  EXPECT_EQ(lignes[2]["nb_points"], 4);
  EXPECT_EQ(
      lignes[1]["erreur"],
      "mémoire insuffisante : cette ligne demande environ 859 Kio (image de 200 x 200 pixels), plus que "
      "les 200 Kio de --memoire");
  // With room, the same line runs.
  EXPECT_EQ(LanceCli({"batch", liste, "--memoire", "1M"}).code, 0);
}

// A budget that holds one picture and its work at a time: lines on two
// pictures taking turns, on more threads than the budget lets work, with
// outputs far larger than the budget (trace-all on noise). Each line
// waits its turn, pictures are let go and read again, and the output is
// that of an unlimited run.
TEST_F(BatchLimites, ATightBudgetMakesLinesWaitNotFail) {
  std::mt19937 hasard(7);
  std::vector<std::string> bruit(120, std::string(120, '.'));
  for (std::string& r : bruit)
    for (char& c : r) c = hasard() % 2 ? '#' : '.';
  const std::string a = Ecrit("a.bmp", test::ImageAscii(bruit));
  std::vector<std::string> rangees(120, std::string(120, '.'));
  rangees[60] = "." + std::string(118, '#') + ".";
  const std::string b = Ecrit("b.bmp", test::ImageAscii(rangees));
  std::string contenu;
  for (int i = 0; i < 12; ++i)
    contenu += i % 2 ? Ligne(b, 2, 60, R"(, "etendu": true)")
                     : R"({"image": ")" + a +
                           R"(", "all": true})"
                           "\n";
  const std::string liste = Liste(contenu);
  const auto libre = LanceCli({"batch", liste, "--jobs", "1"});
  ASSERT_EQ(libre.code, 0) << libre.err;
  ASSERT_GT(libre.out.size(), std::size_t{2} << 20) << "outputs larger than the budget";
  const auto s = LanceCli({"batch", liste, "--jobs", "4", "--memoire", "1M"});
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(SansDurees(s.out), SansDurees(libre.out));
  EXPECT_EQ(s.err.find("mémoire insuffisante"), std::string::npos) << s.err;
}

TEST_F(BatchLimites, BadBudgetsAreUsageErrors) {
  const std::string a = Ecrit("a.bmp", {"##"});
  const std::string liste = Liste(Ligne(a, 0, 0));
  for (const std::string v : {"", "0", "beaucoup", "-5G", "8X"}) {
    const auto s = LanceCli({"batch", liste, "--memoire", v});
    EXPECT_EQ(s.code, 2) << v;
    EXPECT_NE(s.err.find("--memoire attend une taille"), std::string::npos) << s.err;
  }
  EXPECT_EQ(LanceCli({"batch", liste, "--memoire"}).code, 2);
}

}  // namespace
}  // namespace traject
