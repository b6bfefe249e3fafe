// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli demo: one demonstration page written as a 24-bit BMP, drawn by
// the same code as the window's pages. Their text needs Qt's font machinery,
// which the command line does not link (it would bind some fifty libraries
// at every start): the page is drawn by a helper program, traject-demo,
// started for this command only. The arguments are checked here, so that
// their errors read as every other command's.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/commandes.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"

extern char** environ;

namespace traject::cli {

namespace {

// "WxH" with two positive integers.
bool LitTaille(const std::string& s, int& w, int& h) {
  const auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  const char* debut = s.data();
  const char* fin = s.data() + s.size();
  auto [p1, e1] = std::from_chars(debut, debut + x, w);
  auto [p2, e2] = std::from_chars(debut + x + 1, fin, h);
  // Each number must fill its whole side of the separator: "1240x700" passes, while "1240x700x2"
  // fails because p2 stops before the second x. An empty side or a value too large for int sets an
  // error code.
  return e1 == std::errc{} && e2 == std::errc{} && p1 == debut + x && p2 == fin && w > 0 && h > 0;
}

// The helper beside this program in a build folder, or where the
// installation puts it (PREFIX/libexec/traject/ from PREFIX/bin/).
std::string Assistant() {
  char moi[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", moi, sizeof moi - 1);
  if (n <= 0) return {};
  std::string dossier(moi, static_cast<std::size_t>(n));
  dossier.erase(dossier.rfind('/') + 1);
  for (const char* relatif : {"traject-demo", TRAJECT_DEMO_INSTALLE}) {
    const std::string chemin = dossier + relatif;
    if (::access(chemin.c_str(), X_OK) == 0) return chemin;
  }
  return {};
}

}  // namespace

int CommandeDemo(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  int W = 1240, H = 700, Wi = -1, Hi = -1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--size" || a == "--visible") {
      if (i + 1 >= args.size()) return Usage(a + " attend une taille LxH");
      int w, h;
      if (!LitTaille(args[++i], w, h)) return Usage(a + " attend une taille LxH, par exemple 1240x700");
      (a == "--size" ? W : Wi) = w;
      (a == "--size" ? H : Hi) = h;
    } else if (a.rfind("--", 0) == 0) {
      return Usage("option inconnue « " + a + " »");
    } else {
      positions.push_back(a);
    }
  }
  if (positions.size() != 2) return Usage("demo attend PAGE FICHIER");
  const std::string& page = positions[0];
  if (page != "accueil" && page != "exemples" && page != "pointes" && page != "croisements")
    return Usage("page inconnue " + page + " (accueil, exemples, pointes ou croisements)");
  if (Wi < 0) {
    Wi = W;
    Hi = H;
  }
  if (Wi > W || Hi > H) return Usage("--visible doit tenir dans --size");
  if (int64_t{W} * H > LimitePixels) return Usage("image trop grande");

  const std::string assistant = Assistant();
  if (assistant.empty()) {
    std::cerr << "traject-cli : le programme qui dessine les pages (traject-demo) est introuvable à côté de "
                 "traject-cli ; installez traject en entier.\n";
    return SortieFichier;
  }
  std::vector<std::string> arguments = {
      assistant,          page,        std::to_string(W), std::to_string(H), std::to_string(Wi),
      std::to_string(Hi), positions[1]};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (const int e = ::posix_spawn(&pid, assistant.c_str(), nullptr, nullptr, argv.data(), environ); e != 0) {
    std::cerr << "traject-cli : impossible de lancer « " << assistant << " » : " << RaisonSysteme(e) << ".\n";
    return SortieFichier;
  }
  int etat = 0;
  while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(etat)) return WEXITSTATUS(etat);
  std::cerr << "traject-cli : le dessin de la page s'est arrêté sur le signal " << WTERMSIG(etat) << " ("
            << ::strsignal(WTERMSIG(etat)) << ").\n";
  return SortieFichier;
}

}  // namespace traject::cli
