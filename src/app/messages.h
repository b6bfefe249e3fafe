// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the window goes through here: the typed boxes
// ("Avertissement", "Erreur"), the plain test-mode box and the error box of a
// failed handler. Tests capture them through CaptureBoites instead of
// blocking on a modal box.
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <concepts>
#include <functional>

class QLabel;
class QWidget;

namespace traject::app {

enum class TTypeBoite { Information, Avertissement, Erreur };

struct TBoite {
  TTypeBoite Type;
  QString Titre;
  QString Texte;
};

// When set, boxes are handed to it and nothing is shown.
inline std::function<void(const TBoite&)> CaptureBoites;

// A modal box with one button "OK". Line breaks may be "\r\n".
// It is never narrower than LargeurTitre, so its title shows whole.
void MontreBoite(QWidget* parent, TTypeBoite type, const QString& texte);

// A question with two answers, oui and non: true for oui. Tests answer
// through RepondQuestions instead (given the text), and nothing is shown.
inline std::function<bool(const QString&)> RepondQuestions;
bool Demande(QWidget* parent, const QString& titre, const QString& texte, const QString& oui,
             const QString& non);

// The title's width and room for a window manager's icon and buttons.
inline constexpr int MargeTitre = 200;
int LargeurTitre(const QWidget& boite, const QString& titre);

// A dialog's own line for what is wrong with its input, in red, hidden
// until there is something to say ("message" for the tests).
QLabel* LigneErreur(QWidget* parent);

inline void Avertissement(QWidget* parent, const QString& texte) {
  MontreBoite(parent, TTypeBoite::Avertissement, texte);
}
inline void Erreur(QWidget* parent, const QString& texte) { MontreBoite(parent, TTypeBoite::Erreur, texte); }

// Shows the exception being handled in the error box; never throws.
void MontreExceptionCourante(QWidget* parent) noexcept;

// Runs a handler body; an exception ends only that body and is shown in the
// error box. Nothing may leave a Qt slot or event handler.
template <class F>
void Protege(QWidget* parent, F&& corps) noexcept {
  try {
    corps();
  } catch (...) {
    MontreExceptionCourante(parent);
  }
}

// A handler of recepteur made fit for Qt to call: its body runs inside
// Protege. Every slot and callback of the window is made through
// GestionnaireProtege or Relie, so none can be connected without the guard.
template <class R, class... A>
auto GestionnaireProtege(R* recepteur, void (R::*gestionnaire)(A...)) {
  return [recepteur, gestionnaire](A... a) { Protege(recepteur, [&] { (recepteur->*gestionnaire)(a...); }); };
}

template <class R, std::invocable F>
auto GestionnaireProtege(R* recepteur, F corps) {
  return [recepteur, corps] { Protege(recepteur, corps); };
}

// Connects the signal to a guarded handler of recepteur; the connection
// ends with recepteur.
template <class E, class S, class R, class G>
QMetaObject::Connection Relie(E* emetteur, S signal, R* recepteur, G gestionnaire) {
  return QObject::connect(emetteur, signal, recepteur, GestionnaireProtege(recepteur, gestionnaire));
}

}  // namespace traject::app
