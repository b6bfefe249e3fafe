// SPDX-License-Identifier: GPL-3.0-or-later
// The kept curves: keeping a run, naming, deleting and joining curves,
// every trajectory of the picture at once, their CSV, and their file
// beside the picture.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <map>

#include "app/controle_image.h"
#include "app/fenetre.h"
#include "app/fichier_courbes.h"
#include "app/messages.h"
#include "imageio/fichier_image_qt.h"
#include "imageio/vue_image.h"
#include "numerisation/toutes.h"
#include "numerisation/traits.h"
#include "preparation/fond.h"

namespace traject::app {

namespace {

QIcon Pastille(TCouleur c) {
  QPixmap p(12, 12);
  p.fill(QColor(Rouge(c), Vert(c), Bleu(c)));
  QPainter(&p).drawRect(0, 0, 11, 11);
  return QIcon(p);
}

QString Bulle(const TCourbe& c) {
  if (c.Points.empty()) return c.Nom;
  return QStringLiteral("%1 : %2 points, de (%3, %4) à (%5, %6)")
      .arg(c.Nom)
      .arg(c.Points.size())
      .arg(c.Points.front().x)
      .arg(c.Points.front().y)
      .arg(c.Points.back().x)
      .arg(c.Points.back().y);
}

}  // namespace

void TF_Contour::CreePanelCourbes() {
  TControles& c = Controles_;
  c.PanelCourbes = new QFrame(this);
  c.PanelCourbes->setFrameStyle(QFrame::Panel | QFrame::Raised);
  c.LblCourbes = new QLabel(QStringLiteral("Courbes gardées :"), c.PanelCourbes);
  c.LblCourbes->adjustSize();
  c.ListeCourbes = new QListWidget(c.PanelCourbes);
  c.ListeCourbes->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  c.BtnRenommer = new QPushButton(QStringLiteral("Renommer"), c.PanelCourbes);
  c.BtnSupprimer = new QPushButton(QStringLiteral("Supprimer"), c.PanelCourbes);
  c.BtnJoindre = new QPushButton(QStringLiteral("Joindre"), c.PanelCourbes);
  c.BtnEnregistrerCourbes = new QPushButton(QStringLiteral("Enregistrer les courbes…"), c.PanelCourbes);
  c.BtnRenommer->setToolTip(QStringLiteral("Renomme la courbe choisie (F2, double clic)"));
  c.BtnSupprimer->setToolTip(QStringLiteral("Supprime la courbe choisie (Suppr)"));
  c.BtnJoindre->setToolTip(
      QStringLiteral(
          "Joint la dernière trajectoire, ou la courbe choisie, à la courbe gardée qu'elle prolonge\n"
          "(extrémités à %1 pixels au plus)")
          .arg(EcartJonctionMax));
  c.BtnEnregistrerCourbes->setToolTip(QStringLiteral("Toutes les courbes gardées dans un fichier CSV"));
  for (QPushButton* b : {c.BtnRenommer, c.BtnSupprimer, c.BtnJoindre, c.BtnEnregistrerCourbes})
    b->setFocusPolicy(Qt::NoFocus);
  c.PanelCourbes->hide();
  Relie(c.BtnGarder, &QToolButton::clicked, this, &TF_Contour::GarderClick);
  Relie(c.BtnToutes, &QToolButton::clicked, this, &TF_Contour::ToutesClick);
  Relie(c.BtnRenommer, &QPushButton::clicked, this, &TF_Contour::RenommerClick);
  Relie(c.BtnSupprimer, &QPushButton::clicked, this, &TF_Contour::SupprimerClick);
  Relie(c.BtnJoindre, &QPushButton::clicked, this, &TF_Contour::JoindreClick);
  Relie(c.BtnEnregistrerCourbes, &QPushButton::clicked, this, &TF_Contour::EnregistrerCourbesClick);
  Relie(c.ListeCourbes, &QListWidget::itemChanged, this, &TF_Contour::CourbeRenommee);
  auto* suppr = new QShortcut(QKeySequence::Delete, c.ListeCourbes);
  suppr->setContext(Qt::WidgetShortcut);
  Relie(suppr, &QShortcut::activated, this, &TF_Contour::SupprimerClick);
}

int TF_Contour::CourbeChoisie() const {
  const int i = Controles_.ListeCourbes->currentRow();
  return i >= 0 && static_cast<std::size_t>(i) < Courbes_.Taille() &&
                 Controles_.ListeCourbes->currentItem() &&
                 Controles_.ListeCourbes->currentItem()->isSelected()
             ? i
             : -1;
}

// The list, the curves over the picture and the panel, as Courbes_ says.
void TF_Contour::MontreCourbes() {
  QListWidget* liste = Controles_.ListeCourbes;
  const int choisie = liste->currentRow();
  {
    const QSignalBlocker bloque(liste);
    liste->clear();
    // One swatch per colour: a picture's every trajectory makes thousands.
    std::map<TCouleur, QIcon> pastilles;
    for (const TCourbe& c : Courbes_.Liste()) {
      auto [it, nouvelle] = pastilles.try_emplace(c.Couleur);
      if (nouvelle) it->second = Pastille(c.Couleur);
      auto* item = new QListWidgetItem(it->second, c.Nom, liste);
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      item->setToolTip(Bulle(c));
    }
    if (choisie >= 0 && choisie < liste->count()) liste->setCurrentRow(choisie);
  }
  std::vector<TTraceCalque> calque;
  calque.reserve(Courbes_.Taille());
  for (const TCourbe& c : Courbes_.Liste()) calque.push_back({c.Couleur, c.Points});
  Controles_.Image1->FixeCalque(std::move(calque));
  const bool montre = !Courbes_.Vide();
  if (montre != !Controles_.PanelCourbes->isHidden()) {
    Controles_.PanelCourbes->setVisible(montre);
    setMinimumSize(TailleMinimale());
    Aligne();
  }
}

// Every change: shown, then saved beside the picture.
void TF_Contour::CourbesChangees() {
  MontreCourbes();
  SauveCourbes();
}

void TF_Contour::GarderClick() {
  if (NumerisationEnCours) return;
  const TTrajectoire& t = Numeriseur.Trajectoire;
  if (t.NbPoints < 1) return Avertissement(this, QStringLiteral("Pas de trajectoire à garder"));
  if (RunGardee_) return Info(QStringLiteral("Trajectoire déjà gardée"));
  const std::size_t i = Courbes_.Garde({t.Traj.begin(), t.Traj.begin() + t.NbPoints});
  RunGardee_ = true;
  CourbesChangees();
  Controles_.ListeCourbes->setCurrentRow(static_cast<int>(i));
  Info(QStringLiteral("« %1 » gardée : %2 points").arg(Courbes_.Liste()[i].Nom).arg(t.NbPoints));
}

void TF_Contour::RenommerClick() {
  const int i = CourbeChoisie();
  if (i < 0) return Avertissement(this, QStringLiteral("Choisissez d'abord une courbe dans la liste"));
  Controles_.ListeCourbes->editItem(Controles_.ListeCourbes->item(i));
}

void TF_Contour::CourbeRenommee(QListWidgetItem* item) {
  const int i = Controles_.ListeCourbes->row(item);
  if (i < 0) return;
  if (Courbes_.Renomme(static_cast<std::size_t>(i), item->text()))
    CourbesChangees();
  else
    MontreCourbes();  // a blank name: the old one back
}

void TF_Contour::SupprimerClick() {
  const int i = CourbeChoisie();
  if (i < 0) return Avertissement(this, QStringLiteral("Choisissez d'abord une courbe dans la liste"));
  const QString nom = Courbes_.Liste()[static_cast<std::size_t>(i)].Nom;
  Courbes_.Supprime(static_cast<std::size_t>(i));
  CourbesChangees();
  Info(QStringLiteral("« %1 » supprimée").arg(nom));
}

// The last run when it is not kept yet, otherwise the curve chosen, joins
// the kept curve it continues; the chosen one then goes into it.
void TF_Contour::JoindreClick() {
  if (NumerisationEnCours) return;
  const TTrajectoire& t = Numeriseur.Trajectoire;
  const bool run = t.NbPoints >= 1 && !RunGardee_;
  const int choisie = run ? -1 : CourbeChoisie();
  if (!run && choisie < 0)
    return Avertissement(this,
                         QStringLiteral("Pas de trajectoire à joindre : numérisez-en une, ou choisissez une "
                                        "courbe dans la liste"));
  std::vector<TPoint> points = run ? std::vector<TPoint>(t.Traj.begin(), t.Traj.begin() + t.NbPoints)
                                   : Courbes_.Liste()[static_cast<std::size_t>(choisie)].Points;
  std::optional<std::size_t> sauf;
  if (choisie >= 0) sauf = static_cast<std::size_t>(choisie);
  const std::optional<TJonction> j = Courbes_.Prolongee(points, sauf);
  if (!j)
    return Avertissement(this,
                         QStringLiteral("Aucune courbe gardée n'a d'extrémité à %1 pixels ou moins de celles "
                                        "de %2")
                             .arg(EcartJonctionMax)
                             .arg(run ? QStringLiteral("la trajectoire")
                                      : QStringLiteral("« %1 »").arg(Courbes_.Liste()[*sauf].Nom)));
  const QString nom = Courbes_.Liste()[j->Courbe].Nom;
  Courbes_.Joint(*j, points);
  std::size_t cible = j->Courbe;
  if (run) {
    RunGardee_ = true;
  } else {
    Courbes_.Supprime(*sauf);
    if (*sauf < cible) --cible;
  }
  CourbesChangees();
  Controles_.ListeCourbes->setCurrentRow(static_cast<int>(cible));
  Info(QStringLiteral("Jointe à « %1 » : %2 points").arg(nom).arg(Courbes_.Liste()[cible].Points.size()));
}

// Every trajectory of the picture as it is, without the control traces:
// each 8-connected curve of any colour but black, or with "Suivi étendu"
// every stroke of a real picture at the tolerance chosen.
void TF_Contour::ToutesClick() {
  if (NumerisationEnCours || !BmpTravail()) return;
  const QImage image = ImageSansTraces();
  const bool etendu = Controles_.ChkEtendu->isChecked();
  if (!etendu && CouleurDeFond(VueDe(image)) != clNoir)
    return Avertissement(
        this, QStringLiteral("Le fond de cette image n'est pas noir : cochez « Suivi étendu » pour "
                             "en numériser tous les traits."));
  NumerisationEnCours = true;
  const auto fin = qScopeGuard([this] { NumerisationEnCours = false; });
  std::vector<std::vector<TPoint>> trouvees;
  const auto recoit = [&](const TTrajectoireTrouvee& t) {
    trouvees.emplace_back(t.Resultat.Points.begin(), t.Resultat.Points.end());
  };
  QElapsedTimer horloge;
  horloge.start();
  TBilanToutes bilan;
  if (etendu) {
    TTousLesTraits traits;
    bilan = traits.Numerise(VueDe(image), 0, Controles_.SpinTolerance->value(), recoit);
  } else {
    // What the view can show: a page's white margin beyond it is no curve.
    const QSize etendue = Controles_.Image1->Etendue();
    TToutesTrajectoires toutes;
    bilan = toutes.Numerise(VueDe(image), 0, recoit, TSuivi::Exact,
                            TZone{0, 0, etendue.width() - 1, etendue.height() - 1});
  }
  for (std::vector<TPoint>& p : trouvees)
    if (!p.empty()) Courbes_.Garde(std::move(p));
  CourbesChangees();
  Info(QStringLiteral("%1 trajectoires gardées, de %2 courbes (%3 pixels), en %4 ms")
           .arg(bilan.Trajectoires)
           .arg(bilan.Courbes)
           .arg(bilan.Pixels)
           .arg(horloge.elapsed()));
}

// The picture shown, the extended runs' traces and the control traces
// taken away.
QImage TF_Contour::ImageSansTraces() const {
  QImage image = AvantSuiviEtendu_.isNull() ? Controles_.Image1->Image() : AvantSuiviEtendu_;
  image.detach();
  Journal_.Retire(image);
  return image;
}

void TF_Contour::EnregistrerCourbesClick() {
  if (Courbes_.Vide()) return Avertissement(this, QStringLiteral("Pas de courbe gardée à enregistrer"));
  const QString nom = CheminImage_.isEmpty() ? QStringLiteral("Courbes.csv")
                                             : QFileInfo(CheminImage_).completeBaseName() + ".csv";
  const QString chemin =
      CheminEnregistrement(QStringLiteral("Enregistrer les courbes"),
                           {QStringLiteral("courbes CSV (*.csv)"), QStringLiteral("tous (*)")}, nom);
  if (chemin.isEmpty()) return;
  const std::string texte = TexteCsvCourbes(Courbes_.Liste(), Axes_);
  QString raison;
  if (!EcritEnregistrement(chemin, QByteArray(texte.data(), static_cast<qsizetype>(texte.size())), raison))
    Erreur(this, MessageEchecEcriture(chemin, raison));
}

// Beside the picture, else in the user's data folder; the one that is not
// written then is removed, so that the file read next time is this one.
void TF_Contour::SauveCourbes() {
  if (CheminImage_.isEmpty()) return;
  const QSize taille = Controles_.Image1->Image().size();
  const QByteArray octets = JsonCourbes(Courbes_.Liste(), CheminImage_, taille);
  const QString premier = CheminCourbes(CheminImage_), second = CheminCourbesSecours(CheminImage_);
  const QString echec = EcritIciOuAilleurs(premier, second, octets);
  if (echec.isEmpty()) return;
  const QString texte =
      echec + QStringLiteral(
                  "\nLes courbes restent dans la fenêtre : « Enregistrer les courbes… » les "
                  "écrit ailleurs.");
  if (EchecCourbesMontre_) return Info(QStringLiteral("Courbes non enregistrées"));
  EchecCourbesMontre_ = true;
  Erreur(this, texte);
}

// The curves of a picture opened from a file: beside it, or in the data
// folder when it could not be written. A file that cannot be read is set
// aside under another name, so that the next save does not lose it.
void TF_Contour::ChargeCourbes() {
  const QString premier = CheminCourbes(CheminImage_), second = CheminCourbesSecours(CheminImage_);
  const QString chemin = QFileInfo::exists(premier)  ? premier
                         : QFileInfo::exists(second) ? second
                                                     : QString();
  if (chemin.isEmpty()) return;
  QFile fichier(chemin);
  QString raison;
  std::vector<TCourbe> lues;
  if (!fichier.open(QIODevice::ReadOnly)) {
    raison = fichier.errorString();
  } else if (LitJsonCourbes(fichier.readAll(), Controles_.Image1->Image().size(), lues, raison)) {
    Courbes_.Remplace(std::move(lues));
    Info(QStringLiteral("%1 courbes relues de %2").arg(Courbes_.Taille()).arg(chemin));
    return;
  }
  fichier.close();
  const QString cote = chemin + QStringLiteral(".illisible");
  QFile::remove(cote);
  const bool mis = QFile::rename(chemin, cote);
  Avertissement(this, QStringLiteral("Les courbes gardées de « %1 » n'ont pas pu être relues : %2.%3")
                          .arg(chemin, raison,
                               mis ? QStringLiteral("\nLe fichier est mis de côté sous « %1 ».").arg(cote)
                                   : QString()));
}

}  // namespace traject::app
