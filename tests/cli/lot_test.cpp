// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli batch as a script sees it: a list of JSON lines in, one JSON
// line out for each, in the list's order, whatever the threads, shards or
// failures; exit 4 when some line failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/banc_cli.h"
#include "common/lecture_seule.h"

namespace traject {
namespace {

using TJson = nlohmann::ordered_json;
using test::LanceCli;
using test::LitFichier;

// Each test writes small pictures and a list into the bench's directory, runs the real traject-cli
// on them, and checks the exit code, standard output and standard error. Images() must come before
// a list that uses a_, b_ or c_, since the lines hold their paths. Ligne and Toutes build the
// list's text, Liste puts it on disk, and Lignes cuts the output back into lines. Where two runs
// are compared as text, both go through SansDurees first.
class Batch : public test::TBancCli {
 protected:
  // The bytes are written as given, so a test can leave out the last line feed. The stream is a
  // temporary, closed at the end of its statement, so the file is complete before its path is
  // handed to a command.
  std::string Liste(const std::string& nom, const std::string& contenu) {
    const std::string chemin = Dossier() + "/" + nom;
    std::ofstream(chemin, std::ios::binary) << contenu;
    return chemin;
  }
  // A corner, a ring and a cross, for lines to point at.
  void Images() {
    // The tests rely on these shapes: a_ is 8 x 5 with six points drawn, from (1, 1) to (5, 3),
    // and nothing around (7, 0). A change here moves the expected errors and listing.
    a_ = Ecrit("a.bmp", {"........", ".####...", ".....#..", ".....#..", "........"});
    b_ = Ecrit("b.bmp", {"......", ".###..", ".#.#..", ".###..", "......"});
    c_ = Ecrit("c.bmp", {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"});
  }
  std::string a_, b_, c_;
};

// The line feeds are dropped, and the one that ends the output adds no empty line after it.
std::vector<std::string> Lignes(const std::string& sortie) {
  std::vector<std::string> v;
  std::istringstream flux(sortie);
  for (std::string ligne; std::getline(flux, ligne);) v.push_back(ligne);
  return v;
}

// Two runs differ only in the time they took.
std::string SansDurees(std::string s) {
  const std::string cle = "\"elapsed_us\":";
  // The search starts again after the key just handled, so the loop ends even though the key stays
  // in the text. The whole run of digits becomes one 0: "elapsed_us":1234 and "elapsed_us":87 both
  // give "elapsed_us":0. Everything else, key order included, is still compared.
  for (std::size_t i = s.find(cle); i != std::string::npos; i = s.find(cle, i + cle.size())) {
    const std::size_t debut = i + cle.size();
    std::size_t fin = debut;
    while (fin < s.size() && std::isdigit(static_cast<unsigned char>(s[fin]))) ++fin;
    s.replace(debut, fin - debut, "0");
  }
  return s;
}

// The extra text goes right before the closing brace, so it must start with a comma. The path is
// pasted without JSON escaping, so it must hold no quote or backslash.
std::string Ligne(const std::string& image, int x, int y, const std::string& plus = "") {
  return R"({"image": ")" + image + R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
         plus + "}\n";
}
std::string Toutes(const std::string& image, const std::string& plus = "") {
  return R"({"image": ")" + image + R"(", "all": true)" + plus + "}\n";
}

TEST_F(Batch, FailingLinesInTheMiddleKeepTheOrder) {
  Images();
  // This line is over the 1048576 bytes a line may have. It stands in the middle of the list to
  // show that the reader finds the start of the next line after it.
  const std::string longue = "{\"image\": \"" + std::string(1100000, 'x') + "\"}\n";
  const std::string liste =
      Liste("liste.jsonl", Ligne(a_, 3, 1) +                             // 1
                               "pas du JSON\n" +                         // 2
                               Ligne(Dossier() + "/absent.bmp", 1, 1) +  // 3
                               "\n" +                                    // 4
                               Toutes(b_) +                              // 5
                               Ligne(a_, 500, 1) +                       // 6
                               Ligne(a_, 7, 0) +                         // 7
                               Ligne(c_, 2, 2, R"(, "test": true)") +    // 8
                               R"({"image": "x.bmp", "x": 1})"
                               "\n" +                                                   // 9
                               longue +                                                 // 10
                               Ligne(a_, 3, 1, R"(, "colour": 255)") +                  // 11
                               Ligne(a_, 1, 1).substr(0, Ligne(a_, 1, 1).size() - 1));  // 12
  const auto s = LanceCli({"batch", liste, "--jobs", "3"});
  EXPECT_EQ(s.code, 4) << s.err;
  const std::vector<std::string> lignes = Lignes(s.out);
  ASSERT_EQ(lignes.size(), 11u) << "one line out for each line in, the blank one apart";
  std::vector<int> numeros;
  for (const std::string& l : lignes) numeros.push_back(TJson::parse(l)["line"]);
  EXPECT_EQ(numeros, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));

  auto erreur = [&](std::size_t i) { return TJson::parse(lignes[i])["erreur"].get<std::string>(); };
  EXPECT_EQ(erreur(1), "JSON invalide (octet 1 de la ligne)");
  EXPECT_EQ(erreur(2),
            "Impossible d'ouvrir le fichier « " + Dossier() + "/absent.bmp » : fichier introuvable.");
  EXPECT_EQ(erreur(4), "le point (500, 1) est hors de l'image (8 x 5)");
  // A click with no colour near it keeps a null colour beside its error, so it has three keys and
  // is left out of the check for two keys below.
  EXPECT_EQ(lignes[5], R"j({"line":7,"colour":null,"erreur":"aucune couleur autour du point (7, 0)"})j");
  EXPECT_EQ(erreur(7), "il manque « y » (ou « all »: true pour toutes les trajectoires)");
  EXPECT_EQ(erreur(8), "ligne trop longue (plus de 1048576 octets)");
  EXPECT_EQ(erreur(9), "« colour » ne s'applique pas à une ligne de trace (avec x et y)");
  for (const std::size_t i : {1, 2, 4, 7, 8, 9}) EXPECT_EQ(TJson::parse(lignes[i]).size(), 2u) << lignes[i];

  // The lines that succeed are trace's and trace-all's objects, after their
  // number.
  auto commeTrace = [&](std::size_t i, const std::vector<std::string>& args) {
    const auto t = LanceCli(args);
    ASSERT_EQ(t.code, 0) << t.err;
    // The command's object loses its opening brace and gets the line number as its first key.
    // Comparing text rather than parsed JSON also holds batch to the same key order and spacing.
    EXPECT_EQ(SansDurees(lignes[i] + "\n"),
              SansDurees("{\"line\":" + std::to_string(numeros[i]) + "," + t.out.substr(1)));
  };
  commeTrace(0, {"trace", a_, "3", "1"});
  commeTrace(6, {"trace", c_, "2", "2", "--test"});
  commeTrace(10, {"trace", a_, "1", "1"});
  const auto tout = LanceCli({"trace-all", b_});
  std::string objets = tout.out;
  // trace-all writes one object per line, so turning line feeds into commas makes the inside of an
  // array; the comma after the last object is then taken off.
  std::replace(objets.begin(), objets.end(), '\n', ',');
  objets.pop_back();
  EXPECT_EQ(SansDurees(lignes[3]), SansDurees(R"({"line":5,"trajectoires":[)" + objets + "]}"));

  EXPECT_NE(s.err.find("traject-cli batch : 11 lignes, 4 réussies, 7 en échec (lignes 2, 3, 6, 7, 9…)"),
            std::string::npos)
      << s.err;
  EXPECT_EQ(s.err.find('\r'), std::string::npos) << "no progress drawn off a terminal";
}

// Threads change when a line is done, never what is written nor where.
TEST_F(Batch, TheSameOutputOnAnyNumberOfThreads) {
  Images();
  std::string contenu;
  for (int i = 0; i < 30; ++i) {
    contenu += Ligne(a_, 1 + i % 6, 1);
    if (i % 7 == 0) contenu += Toutes(c_);
    if (i % 5 == 0) contenu += Ligne(b_, i % 4, 2);
    if (i % 11 == 0) contenu += "{}\n";
  }
  const std::string liste = Liste("liste.jsonl", contenu);
  const auto un = LanceCli({"batch", liste, "--jobs", "1"});
  ASSERT_EQ(un.code, 4) << un.err;  // "{}" lacks its image
  // 1024 threads: the most --jobs takes.
  for (const std::string jobs : {"2", "7", "1024"}) {
    const auto n = LanceCli({"batch", liste, "--jobs", jobs});
    EXPECT_EQ(n.code, 4);
    EXPECT_EQ(SansDurees(n.out), SansDurees(un.out)) << jobs << " threads";
  }
  const auto entree = LanceCli({"batch", "-"}, contenu);
  EXPECT_EQ(SansDurees(entree.out), SansDurees(un.out)) << "from standard input";
}

// A list that comes line by line through a pipe: each line's output comes
// out before the next line is sent, however many threads wait for work.
TEST_F(Batch, EachLineOfAPipeIsAnsweredBeforeTheNextComes) {
  Images();
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    QProcess p;
    p.start(QStringLiteral(TRAJECT_CLI), {QStringLiteral("batch"), QStringLiteral("-"),
                                          QStringLiteral("--jobs"), QString::fromLatin1(jobs)});
    ASSERT_TRUE(p.waitForStarted(10000));
    for (int i = 1; i <= 3; ++i) {
      const std::string ligne = i == 2 ? Toutes(c_) : Ligne(a_, 1 + i, 1);
      p.write(ligne.data(), static_cast<qint64>(ligne.size()));
      // The list stays open: only this line can make the output.
      while (!p.canReadLine() && p.waitForReadyRead(10000)) {
      }
      ASSERT_TRUE(p.canReadLine()) << "no answer to line " << i;
      const std::string sortie = p.readLine().toStdString();
      EXPECT_EQ(sortie.rfind("{\"line\":" + std::to_string(i) + ",", 0), 0u) << sortie;
    }
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
  }
}

// --sans-listing, or "sans-listing": true in a line, leaves out the
// "listing" key of trace, trace-all and batch, and every other byte as it
// was: the extended following's keys, the data in plot units, a line that
// fails, the order.
TEST_F(Batch, WithoutTheListingEveryOtherByteStays) {
  Images();
  auto sansListing = [](std::string s) {
    for (std::size_t i; (i = s.find(",\"listing\":[")) != std::string::npos;)
      s.erase(i, s.find(']', i) + 1 - i);
    return SansDurees(s);
  };
  const std::vector<std::vector<std::string>> commandes = {{"trace", a_, "3", "1"},
                                                           {"trace", b_, "1", "1", "--etendu"},
                                                           {"trace", a_, "3", "1", "--points", "3"},
                                                           {"trace-all", c_},
                                                           {"trace-all", b_, "--etendu"}};
  for (std::vector<std::string> args : commandes) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const auto avec = LanceCli(args);
    ASSERT_EQ(avec.code, 0) << avec.err;
    ASSERT_NE(avec.out.find("\"listing\""), std::string::npos);
    args.push_back("--sans-listing");
    const auto sans = LanceCli(args);
    EXPECT_EQ(sans.code, 0) << sans.err;
    EXPECT_EQ(SansDurees(sans.out), sansListing(avec.out));
  }
  const std::string lignes = Ligne(a_, 3, 1) + Toutes(c_) + "{}\n" + Ligne(b_, 1, 1, R"(, "etendu": true)") +
                             Ligne(a_, 3, 1, R"(, "points": 3)");
  const auto avec = LanceCli({"batch", Liste("avec.jsonl", lignes), "--jobs", "2"});
  ASSERT_EQ(avec.code, 4) << avec.err;
  const auto sans = LanceCli({"batch", Liste("avec.jsonl", lignes), "--jobs", "2", "--sans-listing"});
  EXPECT_EQ(SansDurees(sans.out), sansListing(avec.out));
  // Line by line, and a line's false over the command line's.
  const std::string parLigne = Ligne(a_, 3, 1, R"(, "sans-listing": true)") +
                               Toutes(c_, R"(, "sans-listing": true)") + "{}\n" +
                               Ligne(b_, 1, 1, R"(, "etendu": true, "sans-listing": true)") +
                               Ligne(a_, 3, 1, R"(, "points": 3, "sans-listing": true)");
  EXPECT_EQ(SansDurees(LanceCli({"batch", Liste("sans.jsonl", parLigne)}).out), sansListing(avec.out));
  const auto garde = LanceCli(
      {"batch", Liste("garde.jsonl", Ligne(a_, 3, 1, R"(, "sans-listing": false)")), "--sans-listing"});
  EXPECT_NE(garde.out.find("\"listing\""), std::string::npos);
}

// Lines that change picture each time, more of them than the window holds,
// on one thread: each runs on its own picture, its click on a curve there
// and on nothing in the other.
TEST_F(Batch, EachLineOnItsOwnPictureWhenTheWindowIsFull) {
  Images();
  std::string contenu;
  // The point (1, 3) is on the ring of b_ but has nothing around it in a_, so such a line run on
  // the wrong picture would give an error and exit 4.
  for (int i = 0; i < 300; ++i) contenu += i % 2 ? Ligne(a_, 3, 1) : Ligne(b_, 1, 3);
  const auto s = LanceCli({"batch", Liste("liste.jsonl", contenu), "--jobs", "1"});
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(s.out.find("erreur"), std::string::npos);
}

// A picture named by lines that follow one another is read once, however
// many tasks they fill and however soon each ends.
TEST_F(Batch, APictureIsReadOncePerRunOfLines) {
  Images();
  std::string contenu;
  for (int i = 0; i < 40; ++i) contenu += Ligne(a_, 3, 1);
  for (int i = 0; i < 40; ++i) contenu += Ligne(b_, 1, 1);
  const auto s = LanceCli({"batch", Liste("liste.jsonl", contenu), "--jobs", "4"});
  EXPECT_EQ(s.code, 0) << s.err;
  // The lines for a_ all come before those for b_, so each picture makes one run. A picture
  // dropped between two tasks of its run and loaded again would bring the count above 2.
  EXPECT_NE(s.err.find("80 lignes, 80 réussies, 2 images lues"), std::string::npos) << s.err;
}

TEST_F(Batch, ListingsAreWrittenAndTheirFailuresReported) {
  Images();
  const std::string listing = Dossier() + "/Trajectoire.txt";
  // The second listing goes to a directory that doesn't exist. Only that line may fail: the third,
  // on the same picture and point, must still give its trajectory.
  const std::string liste =
      Liste("liste.jsonl", Ligne(a_, 1, 1, R"(, "listing": ")" + listing + "\"") +
                               Ligne(a_, 1, 1, R"(, "listing": ")" + Dossier() + "/absent/T.txt\"") +
                               Ligne(a_, 1, 1));
  const auto s = LanceCli({"batch", liste});
  EXPECT_EQ(s.code, 4);
  // The file is compared byte for byte: CR LF line ends, and the degree sign as the single Latin-1
  // byte B0, not as UTF-8. The click was on (1, 1), yet the listing starts at the other end, (5,
  // 3).
  EXPECT_EQ(LitFichier(listing),
            std::string("Trajectoire :\r\nn\xB0  X   Y\r\n0  5  3\r\n1  5  2\r\n2  4  1\r\n"
                        "3  3  1\r\n4  2  1\r\n5  1  1\r\n"));
  const std::vector<std::string> lignes = Lignes(s.out);
  ASSERT_EQ(lignes.size(), 3u);
  // Finding the text at position 0 means the message starts with it. The system's reason, which
  // comes after, is not compared.
  EXPECT_EQ(TJson::parse(lignes[1])["erreur"].get<std::string>().rfind(
                "Impossible d'écrire le fichier « " + Dossier() + "/absent/T.txt » : ", 0),
            0u)
      << lignes[1];
  EXPECT_EQ(TJson::parse(lignes[2])["nb_points"], 6);
}

// A full disk must not pass for a list done.
TEST_F(Batch, FullStandardOutputIsAFileError) {
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
  Images();
  // QProcess is used directly because standard output has to go to the device, where every write
  // fails for lack of space. The list itself is valid, so exit 1 can come only from the output,
  // and it differs from the 4 of a failed line.
  QProcess p;
  p.setStandardOutputFile(QStringLiteral("/dev/full"));
  p.start(QStringLiteral(TRAJECT_CLI),
          {QStringLiteral("batch"), QString::fromStdString(Liste("l.jsonl", Toutes(c_)))});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(p.readAllStandardError().toStdString(),
            "traject-cli : impossible d'écrire la sortie standard : plus de place sur le disque.\n");
}

TEST_F(Batch, BadArgumentsAndLists) {
  Images();
  const std::string liste = Liste("liste.jsonl", Ligne(a_, 1, 1));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"batch"},
           {"batch", liste, liste},
           {"batch", liste, "--jobs"},
           {"batch", liste, "--jobs", "0"},
           {"batch", liste, "--jobs", "1025"},
           {"batch", liste, "--jobs", "trois"},
           {"batch", liste, "--shard", "4/4"},
           {"batch", liste, "--shard", "1"},
           {"batch", liste, "--shard", "-1/4"},
           {"batch", liste, "--test"},
       }) {
    const auto s = LanceCli(args);
    EXPECT_TRUE(ErreurUsage(s)) << args.back();
  }
  const auto absente = LanceCli({"batch", Dossier() + "/absente.jsonl"});
  EXPECT_EQ(absente.code, 1);
  EXPECT_EQ(absente.err,
            "Impossible d'ouvrir le fichier « " + Dossier() + "/absente.jsonl » : fichier introuvable.\n");
  const auto dossier = LanceCli({"batch", Dossier()});
  EXPECT_EQ(dossier.code, 1);
  EXPECT_EQ(dossier.err,
            "Impossible d'ouvrir le fichier « " + Dossier() + " » : c'est un dossier, pas un fichier.\n");
  const auto vide = LanceCli({"batch", Liste("vide.jsonl", "")});
  EXPECT_EQ(vide.code, 0);
  EXPECT_TRUE(vide.out.empty());
  EXPECT_EQ(vide.err, "traject-cli batch : aucune ligne à traiter.\n");
}

// On a terminal, the progress is drawn on one line and wiped at the end.
TEST_F(Batch, ProgressOnATerminalOnly) {
  const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
  if (script.isEmpty()) GTEST_SKIP() << "no script(1) to give traject-cli a terminal";
  Images();
  std::string contenu;
  for (int i = 0; i < 20; ++i) contenu += Ligne(a_, 3, 1);
  const std::string liste = Liste("liste.jsonl", contenu);
  // script runs the command on a terminal of its own and copies it out.
  const auto s =
      test::Lance(script.toStdString(),
                  {"-qec", std::string(TRAJECT_CLI) + " batch " + liste + " > /dev/null", "/dev/null"});
  EXPECT_EQ(s.Code, 0) << s.Erreur;
  EXPECT_NE(s.Sortie.find("] 5 % 1/20 ligne"), std::string::npos)
      << "drawn as the first line is out: " << s.Sortie;
  // The carriage return goes back to the first column and the escape sequence erases to the end of
  // the line, so the summary doesn't land on what is left of the bar.
  EXPECT_NE(s.Sortie.find("\r\x1b[K"), std::string::npos) << "wiped";
  EXPECT_NE(s.Sortie.find("traject-cli batch : 20 lignes, 20 réussies"), std::string::npos);
}

// The lines whose number is K modulo N, each shard on its own; together,
// the list.
TEST_F(Batch, ShardsShareTheListOut) {
  Images();
  std::string contenu;
  for (int i = 0; i < 23; ++i) contenu += i % 5 == 4 ? Toutes(c_) : Ligne(i % 2 ? a_ : b_, 1 + i % 5, 1);
  const std::string liste = Liste("liste.jsonl", contenu);
  const auto entiere = LanceCli({"batch", liste});
  ASSERT_EQ(entiere.code, 0) << entiere.err;
  std::vector<std::string> reunies(23);
  for (int k = 0; k < 4; ++k) {
    const auto part = LanceCli({"batch", liste, "--shard", std::to_string(k) + "/4"});
    ASSERT_EQ(part.code, 0) << part.err;
    for (const std::string& l : Lignes(part.out)) {
      const int n = TJson::parse(l)["line"];
      EXPECT_EQ(n % 4, k);
      reunies[static_cast<std::size_t>(n - 1)] = l;
    }
    EXPECT_NE(part.err.find("traject-cli batch (part " + std::to_string(k) + "/4)"), std::string::npos);
  }
  std::string tout;
  for (const std::string& l : reunies) tout += l + "\n";
  EXPECT_EQ(SansDurees(tout), SansDurees(entiere.out));
}

// The README's recipe with GNU parallel, on this machine: four shards,
// their outputs merged by line number, give the list's output.
TEST_F(Batch, TheReadmesParallelRecipe) {
  const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
  if (parallel.isEmpty()) GTEST_SKIP() << "GNU parallel is not installed (scripts/setup.sh installs it)";
  Images();
  std::string contenu;
  for (int i = 0; i < 40; ++i) contenu += i % 6 == 5 ? Toutes(c_) : Ligne(i % 3 ? a_ : b_, 1 + i % 5, 1);
  contenu += "pas du JSON\n";
  Liste("liste.jsonl", contenu);
  const auto entiere = LanceCli({"batch", Dossier() + "/liste.jsonl"});
  ASSERT_EQ(entiere.code, 4) << entiere.err;
  // As the README writes it, with traject-cli where the build put it.
  const std::string recette =
      "cd " + Dossier() + " && PATH=" + QFileInfo(QStringLiteral(TRAJECT_CLI)).absolutePath().toStdString() +
      ":$PATH && "
      "parallel --will-cite 'traject-cli batch liste.jsonl --shard {}/4' ::: 0 1 2 3 > parts.jsonl; "
      "LC_ALL=C sort -t: -k2,2n parts.jsonl > tout.jsonl";
  const auto s = test::Lance("/bin/sh", {"-c", recette});
  ASSERT_EQ(s.Code, 0) << s.Erreur;
  EXPECT_EQ(SansDurees(LitFichier(Dossier() + "/tout.jsonl")), SansDurees(entiere.out));
}

}  // namespace
}  // namespace traject
