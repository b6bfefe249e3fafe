// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's file dialogs share: Qt's own dialog in French, dates
// and sizes included; the folder they start in; an empty name box.
#include <QString>

class QFileDialog;

namespace traject::app {

// The folder a first dialog opens in: the current one, or the home folder
// when the current one is the program's own (a program's folder holds no
// pictures of the user's).
QString DossierDepart();

// Runs the dialog, Qt's own rather than the desktop's so that every text
// is French, in dossier with an empty name box, or the proposed name,
// so that a typed name is not appended to the last one; its completion
// popup is closed with it, and nothing in its list is selected at start.
// Returns the chosen path, or an empty string when cancelled.
QString ChoisitFichier(QFileDialog* d, const QString& dossier, const QString& nomPropose = {});

// The open dialog's first filter: every kind of picture the loader reads.
QString FiltreImages();

// The suffix of a filter's first pattern: "png" for "image PNG (*.png)",
// empty for "tous (*)" and "tous (*.*)".
QString SuffixeFiltre(const QString& filtre);

}  // namespace traject::app
