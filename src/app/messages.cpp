// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messages.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <cstdio>
#include <exception>
#include <new>

namespace traject::app {

int LargeurTitre(const QWidget& boite, const QString& titre) {
  return QFontMetrics(boite.font()).horizontalAdvance(titre) + MargeTitre;
}

QLabel* LigneErreur(QWidget* parent) {
  auto* ligne = new QLabel(parent);
  ligne->setObjectName(QStringLiteral("message"));
  ligne->setWordWrap(true);
  QPalette rouge = ligne->palette();
  rouge.setColor(QPalette::WindowText, QColor(180, 0, 0));
  ligne->setPalette(rouge);
  ligne->hide();
  return ligne;
}

void MontreBoite(QWidget* parent, TTypeBoite type, const QString& texte) {
  QString t = texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString titre = type == TTypeBoite::Avertissement ? QStringLiteral("Avertissement")
                        : type == TTypeBoite::Erreur      ? QStringLiteral("Erreur")
                                                          : QCoreApplication::applicationName();
  if (CaptureBoites) {
    CaptureBoites(TBoite{type, titre, t});
    return;
  }
  const QMessageBox::Icon icone = type == TTypeBoite::Avertissement ? QMessageBox::Warning
                                  : type == TTypeBoite::Erreur      ? QMessageBox::Critical
                                                                    : QMessageBox::NoIcon;
  QMessageBox boite(icone, titre, t, QMessageBox::NoButton, parent);
  boite.setTextFormat(Qt::PlainText);
  boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  // A short text makes a narrow box whose title bar the window manager
  // elides ("tr…t"): keep room for the title and the bar's buttons.
  if (auto* grille = qobject_cast<QGridLayout*>(boite.layout()))
    grille->addItem(new QSpacerItem(LargeurTitre(boite, titre), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grille->rowCount(), 0, 1, grille->columnCount());
  boite.exec();
}

bool Demande(QWidget* parent, const QString& titre, const QString& texte, const QString& oui,
             const QString& non) {
  if (RepondQuestions) return RepondQuestions(texte);
  QMessageBox boite(QMessageBox::Question, titre, texte, QMessageBox::NoButton, parent);
  boite.setTextFormat(Qt::PlainText);
  QPushButton* b = boite.addButton(oui, QMessageBox::AcceptRole);
  boite.setDefaultButton(boite.addButton(non, QMessageBox::RejectRole));
  if (auto* grille = qobject_cast<QGridLayout*>(boite.layout()))
    grille->addItem(new QSpacerItem(LargeurTitre(boite, titre), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grille->rowCount(), 0, 1, grille->columnCount());
  boite.exec();
  return boite.clickedButton() == b;
}

void MontreExceptionCourante(QWidget* parent) noexcept {
  try {
    QString texte;
    try {
      throw;
    } catch (const std::bad_alloc&) {
      texte = QStringLiteral("Mémoire insuffisante.");
    } catch (const std::exception& e) {
      texte = QString::fromUtf8(e.what());
    } catch (...) {
      texte = QStringLiteral("Erreur inattendue.");
    }
    Erreur(parent, texte);
  } catch (...) {
    // Not even a box could be shown: the terminal is all that is left.
    std::fputs("traject : erreur non affichable\n", stderr);
  }
}

}  // namespace traject::app
