// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program as a script would, with no shell in between, and keeps what
// it says: its exit code, standard output and standard error. A program
// that runs past its time is killed and reported, so a hang fails the test
// that met it instead of the whole suite.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace traject::test {

struct TSortie {
  int Code = -1;  // -1: crashed, killed or never started
  std::string Sortie, Erreur;
  bool HorsDelai = false;
};

inline std::string LitFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// entree goes to its standard input, which is then closed; environnement
// is the program's whole environment.
inline TSortie Lance(const std::string& programme, const std::vector<std::string>& args, int delaiMs = 30000,
                     const std::string& entree = {},
                     const QProcessEnvironment& environnement = QProcessEnvironment::systemEnvironment()) {
  QStringList arguments;
  for (const auto& a : args) arguments << QString::fromStdString(a);
  QProcess p;
  p.setProcessEnvironment(environnement);
  p.start(QString::fromStdString(programme), arguments);
  TSortie s;
  if (!p.waitForStarted(delaiMs)) return s;
  if (!entree.empty()) p.write(entree.data(), static_cast<qint64>(entree.size()));
  p.closeWriteChannel();
  if (!p.waitForFinished(delaiMs)) {
    p.kill();
    p.waitForFinished();
    s.HorsDelai = true;
  }
  s.Sortie = p.readAllStandardOutput().toStdString();
  s.Erreur = p.readAllStandardError().toStdString();
  if (!s.HorsDelai && p.exitStatus() == QProcess::NormalExit) s.Code = p.exitCode();
  return s;
}

}  // namespace traject::test
