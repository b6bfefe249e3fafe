// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts that must be read whole: a result, a message of the tracer, a typed
// value. Each helper keeps the control in its place and, when the text is
// too wide for it, takes a narrower face, then smaller sizes, of the
// control's own font, so that no digit is ever cut off.
#include <QString>

class QLabel;
class QLineEdit;

namespace traject::app {

// One line, as wide as the room right of the label in its parent.
void AjusteLigne(QLabel* l);

// Several lines within the label's own box, aligned at its bottom. Paths
// break after their slashes.
void AjusteBloc(QLabel* l, const QString& texte);

// The typed text within the box's text area.
void AjusteSaisie(QLineEdit* e);

}  // namespace traject::app
