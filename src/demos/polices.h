// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts the pages are drawn in travel with the program (src/demos/polices,
// installed as files of their own in share/traject/polices: their licence is
// the GPL version 2 with a font exception, so they ship beside the program
// rather than inside it), loaded under family names of their own, so that
// what a machine has installed or prefers never changes a page.
#include <QLatin1String>
#include <QString>

namespace traject::demos {

// The bundled families: Liberation Sans and Liberation Sans Narrow (1.07.4),
// renamed in memory.
inline constexpr QLatin1String FamilleSans("Traject Sans");
inline constexpr QLatin1String FamilleEtroite("Traject Sans Etroite");

// Loads the bundled fonts (once, even when called again), keeps fontconfig
// from changing how they are drawn, and maps the faces the pages and the
// window name ("Arial", "Impact", "MS Sans Serif", "Small Fonts", "Arial
// Narrow") to them. Call once a QGuiApplication exists.
void InstallePolices();

// The folder the bundled fonts are read from.
QString DossierPolices();

// The bundled family that stands for face, or face itself when none does.
QString FamillePolice(const QString& face);

}  // namespace traject::demos
