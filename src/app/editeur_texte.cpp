// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editeur_texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace traject::app {

namespace {

// Graphical editors tried when the desktop names none, in this order.
constexpr const char* EditeursCourants[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                            "mousepad",          "pluma", "xed",  "featherpad",
                                            "leafpad",           "geany"};

// A variable that is set but empty counts as unset, so the default covers both cases.
QString Variable(const char* nom, const QString& defaut) {
  const QString v = qEnvironmentVariable(nom);
  return v.isEmpty() ? defaut : v;
}

// Empty parts are dropped: "/a::/b" gives two folders. The default replaces an empty value as a
// whole, not an empty part.
QStringList Dossiers(const char* nom, const QString& defaut) {
  return Variable(nom, defaut).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString DataHome() { return Variable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share")); }

// The user's own folder comes first: CommandeEntree stops at the first folder that holds the
// entry, so a user's copy overrides the system's.
QStringList DossiersApplications() {
  QStringList r{DataHome() + QStringLiteral("/applications")};
  for (const QString& d : Dossiers("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
    r << d + QStringLiteral("/applications");
  return r;
}

// mimeapps.list files in the order of precedence: per folder, the current
// desktops' own lists before the common one.
QStringList ListesMimeapps() {
  // Configuration folders come before application folders, and the user's before the system's.
  // TrouveEditeur reads the lists in this order and stops at the first usable editor.
  QStringList dossiers{Variable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"))};
  dossiers << Dossiers("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
  dossiers << DossiersApplications();
  // The variable can name several desktops: "ubuntu:GNOME" gives ubuntu-mimeapps.list, then
  // gnome-mimeapps.list, in each folder.
  QStringList bureaux;
  for (const QString& b :
       qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    bureaux << b.toLower();
  QStringList r;
  for (const QString& d : dossiers) {
    for (const QString& b : bureaux) r << d + QLatin1Char('/') + b + QStringLiteral("-mimeapps.list");
    r << d + QStringLiteral("/mimeapps.list");
  }
  return r;
}

// The keys of one group of a desktop-style file; values keep their escapes.
QList<QPair<QString, QString>> LitGroupe(const QString& chemin, const QString& groupe) {
  QList<QPair<QString, QString>> r;
  QFile f(chemin);
  // A file that cannot be opened gives an empty list, just like a missing group, so ListesMimeapps
  // can propose paths without testing that they exist.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return r;
  QTextStream in(&f);
  bool dedans = false;
  while (!in.atEnd()) {
    const QString ligne = in.readLine().trimmed();
    if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#'))) continue;
    if (ligne.startsWith(QLatin1Char('['))) {
      // The whole header must match. Another header closes the group, so the Exec of a "[Desktop
      // Action ...]" group is never taken for the main one.
      dedans = ligne == QLatin1Char('[') + groupe + QLatin1Char(']');
      continue;
    }
    if (!dedans) continue;
    const qsizetype egal = ligne.indexOf(QLatin1Char('='));
    // Skips lines without "=" (-1) and lines with an empty key (0). The split is at the first "=",
    // so "Exec=env A=b prog" keeps "env A=b prog" whole.
    if (egal <= 0) continue;
    r.append({ligne.left(egal).trimmed(), ligne.mid(egal + 1).trimmed()});
  }
  return r;
}

// The first of duplicate keys wins. A missing key and an empty value both give an empty string,
// and callers treat them alike.
QString Cle(const QList<QPair<QString, QString>>& cles, const QString& nom) {
  for (const auto& [k, v] : cles)
    if (k == nom) return v;
  return {};
}

// The string escapes of desktop files: \s \n \t \r \\.
QString Desechappe(const QString& v) {
  QString r;
  for (qsizetype i = 0; i < v.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (v[i] != QLatin1Char('\\') || i + 1 == v.size()) {
      r += v[i];
      continue;
    }
    // Both characters are consumed together, so an escaped backslash followed by "s" gives a
    // backslash and an "s", not a space. An unknown escape loses its backslash.
    const QChar c = v[++i];
    if (c == QLatin1Char('s'))
      r += QLatin1Char(' ');
    else if (c == QLatin1Char('n'))
      r += QLatin1Char('\n');
    else if (c == QLatin1Char('t'))
      r += QLatin1Char('\t');
    else if (c == QLatin1Char('r'))
      r += QLatin1Char('\r');
    else
      r += c;
  }
  return r;
}

// Splits Exec into arguments: blanks separate, double quotes group, and
// inside them a backslash keeps the next character.
QStringList Decoupe(const QString& exec) {
  QStringList r;
  QString courant;
  // enCours tells an empty quoted argument from no argument: prog "" %f gives three pieces, while
  // doubled blanks add none.
  bool enCours = false, guillemets = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (guillemets) {
      if (c == QLatin1Char('\\') && i + 1 < exec.size())
        courant += exec[++i];
      else if (c == QLatin1Char('"'))
        guillemets = false;
      else
        courant += c;
    } else if (c == QLatin1Char('"')) {
      // A quote opens or continues an argument without ending it: a"b c"d is the single argument
      // ab cd.
      guillemets = enCours = true;
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (enCours) r << courant;
      courant.clear();
      enCours = false;
    } else {
      courant += c;
      enCours = true;
    }
  }
  // The last argument has no blank after it to close it; one whose quote is never closed also ends
  // here.
  if (enCours) r << courant;
  return r;
}

// The first folder that holds the entry decides, even when the entry proves unusable: a user's
// hidden copy thus masks the system's entry instead of falling through to it.
std::optional<TCommande> CommandeEntree(const QString& idBureau, const QString& fichier) {
  for (const QString& dossier : DossiersApplications()) {
    const QString chemin = dossier + QLatin1Char('/') + idBureau;
    if (!QFileInfo::exists(chemin)) continue;
    const auto cles = LitGroupe(chemin, QStringLiteral("Desktop Entry"));
    // A terminal program shows nothing without a terminal; a hidden entry is deleted.
    if (Cle(cles, QStringLiteral("Terminal")) == QStringLiteral("true")) return std::nullopt;
    if (Cle(cles, QStringLiteral("Hidden")) == QStringLiteral("true")) return std::nullopt;
    const QString exec = Cle(cles, QStringLiteral("Exec"));
    if (exec.isEmpty()) return std::nullopt;
    // Two layers of escapes, removed in this order: first those of the file's strings, then, in
    // CommandeExec, those inside quotes. Four backslashes within quotes become two, then one.
    return CommandeExec(Desechappe(exec), fichier);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TCommande> CommandeExec(const QString& exec, const QString& fichier) {
  const QStringList morceaux = Decoupe(exec);
  if (morceaux.isEmpty()) return std::nullopt;
  TCommande c;
  c.Programme = QStandardPaths::findExecutable(morceaux.first());
  if (c.Programme.isEmpty()) return std::nullopt;
  // Records whether a field code has already placed the file, so that it is not passed twice.
  bool fichierPlace = false;
  for (qsizetype i = 1; i < morceaux.size(); ++i) {
    const QString& m = morceaux[i];
    if (m == QStringLiteral("%f") || m == QStringLiteral("%F")) {
      c.Arguments << fichier;
      fichierPlace = true;
    } else if (m == QStringLiteral("%u") || m == QStringLiteral("%U")) {
      // A file URL needs an absolute path, so a relative name is completed from the current folder
      // first.
      c.Arguments << QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath()).toString();
      fichierPlace = true;
    } else if (m.size() == 2 && m[0] == QLatin1Char('%')) {
      continue;  // %i, %c, %k and the deprecated codes carry nothing we need
    } else {
      QString a = m;
      a.replace(QStringLiteral("%%"), QStringLiteral("%"));
      c.Arguments << a;
    }
  }
  // An Exec without a file code still receives the file, as its last argument.
  if (!fichierPlace) c.Arguments << fichier;
  return c;
}

std::optional<TCommande> TrouveEditeur(const QString& fichier) {
  for (const QString& liste : ListesMimeapps()) {
    const QString valeur =
        Cle(LitGroupe(liste, QStringLiteral("Default Applications")), QStringLiteral("text/plain"));
    // The value can list several entries by preference; one that is missing or unusable passes the
    // turn to the next, then to the next list.
    for (const QString& id : valeur.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (auto c = CommandeEntree(id.trimmed(), fichier)) return c;
  }
  for (const char* nom : EditeursCourants) {
    const QString programme = QStandardPaths::findExecutable(QString::fromLatin1(nom));
    if (!programme.isEmpty()) return TCommande{programme, {fichier}};
  }
  return std::nullopt;
}

}  // namespace traject::app
