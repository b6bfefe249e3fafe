// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which graphical plain-text editor to start on a file, and how: the
// desktop's default for text/plain when one is set and installed, else the
// first installed of the common graphical editors. Never through a shell.
#include <QString>
#include <QStringList>
#include <optional>

namespace traject::app {

struct TCommande {
  QString Programme;  // full path
  QStringList Arguments;
};

std::optional<TCommande> TrouveEditeur(const QString& fichier);

// The command of a desktop entry's Exec value for one file, or nothing when
// the program is not installed. Field codes as in the desktop entry format.
std::optional<TCommande> CommandeExec(const QString& exec, const QString& fichier);

}  // namespace traject::app
