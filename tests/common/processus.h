#pragma once
// Runs a program as a script would and keeps what it says: its exit code,
// standard output and standard error.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace traject::test {

struct TSortie {
  int Code = -1;
  std::string Sortie, Erreur;
};

// Single quotes for the shell, with any quote inside closed and reopened.
inline std::string Guillemets(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

inline std::string LitFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// dossier holds the file that standard error goes to.
inline TSortie Lance(const std::string& programme, const std::vector<std::string>& args,
                     const std::string& dossier) {
  std::string cmd = Guillemets(programme);
  for (const auto& a : args) cmd += " " + Guillemets(a);
  const std::string fichierErr = dossier + "/stderr.txt";
  cmd += " 2>" + Guillemets(fichierErr);
  TSortie s;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return s;
  char tampon[4096];
  std::size_t n;
  while ((n = fread(tampon, 1, sizeof tampon, p)) > 0) s.Sortie.append(tampon, n);
  const int statut = pclose(p);
  s.Code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  s.Erreur = LitFichier(fichierErr);
  return s;
}

}  // namespace traject::test
