// SPDX-License-Identifier: GPL-3.0-or-later
// The listing file and the text editor.
#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenu>
#include <QProcess>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "app/controle_image.h"
#include "app/dialogue_donnees.h"
#include "app/dialogue_fichier.h"
#include "app/editeur_texte.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image_qt.h"
#include "repere/reechantillonnage.h"

namespace traject::app {

namespace {

// A destroyed QProcess kills its child, so the editors are never destroyed
// while they run: they are kept here for the life of the program and after.
// The list itself is never freed on purpose, so that it stays reachable.
std::vector<QProcess*>& EditeursLances() {
  static auto* liste = new std::vector<QProcess*>();
  return *liste;
}

void Conserve(std::unique_ptr<QProcess> p) {
  QProcess* editeur = p.release();
  EditeursLances().push_back(editeur);
  // Once it has ended, nothing can be killed any more: free it.
  QObject::connect(editeur, &QProcess::finished, editeur, [editeur] {
    std::erase(EditeursLances(), editeur);
    editeur->deleteLater();
  });
}

// Qt's text for an error number: its own translated words for a few, the
// C library's, in the locale's language, for the others.
bool TexteDeErreur(const QString& texte, int e) {
  const char* qt = e == ENOENT ? "No such file or directory" : e == EACCES ? "Permission denied" : nullptr;
  return texte.endsWith(QString::fromLocal8Bit(std::strerror(e))) ||
         (qt && texte.endsWith(QCoreApplication::translate("QIODevice", qt)));
}

// Why an editor did not start, in French: the error number is found again
// from Qt's text, which ends with the system's.
QString RaisonDemarrage(const QProcess& p) {
  const QString texte = p.errorString();
  if (p.error() != QProcess::FailedToStart) return texte;
  for (const int e : {ENOENT, ENOEXEC, EACCES, EPERM, ENOMEM, E2BIG, ETXTBSY, ELOOP, ENOTDIR}) {
    if (!TexteDeErreur(texte, e)) continue;
    switch (e) {
      case ENOENT: return QStringLiteral("programme ou interpréteur introuvable");
      case ENOEXEC: return QStringLiteral("ce n'est pas un programme que le système sait lancer");
      case ENOMEM: return QStringLiteral("mémoire insuffisante");
      default: return QString::fromStdString(RaisonSysteme(e));
    }
  }
  return texte;
}

}  // namespace

const QString NomFichierListing = QStringLiteral("Trajectoire.txt");

void TF_Contour::BtnSauveClick() {
  if (Numeriseur.Trajectoire.NbPoints < 1) {
    Avertissement(this, QStringLiteral("Pas de trajectoire à afficher"));
    return;
  }
  const std::string texte = Numeriseur.Trajectoire.Listing.TexteWindows1252();
  QString raison;
  if (!EcritFichier(NomFichierListing, QByteArray(texte.data(), static_cast<qsizetype>(texte.size())),
                    raison)) {
    // The listing goes to the current folder: say which.
    Erreur(this, MessageEchecEcriture(QFileInfo(NomFichierListing).absoluteFilePath(), raison));
    return;
  }
  ProcessusNotePad = LanceNotePad(NomFichierListing);
}

int64_t TF_Contour::LanceNotePad(const QString& FileName) {
  EditeurNotePad_ = nullptr;  // a failed start forgets the editor before
  if (!QFileInfo::exists(FileName)) {
    Erreur(this, QStringLiteral("Fichier ") + FileName + QStringLiteral(" introuvable"));
    return 0;
  }
  const std::optional<TCommande> commande = TrouveEditeur(FileName);
  if (!commande) {
    // The file is there all the same: say where, so the user can open it.
    MontreBoite(this, TTypeBoite::Information,
                QStringLiteral("Le fichier « %1 » a été écrit.\nAucun éditeur de texte n'a été trouvé pour "
                               "l'ouvrir.")
                    .arg(QFileInfo(FileName).absoluteFilePath()));
    return 0;
  }
  auto editeur = std::make_unique<QProcess>();
  editeur->setProgram(commande->Programme);
  editeur->setArguments(commande->Arguments);
  // Our own channels: pipes to us would break when we end before the editor.
  editeur->setProcessChannelMode(QProcess::ForwardedChannels);
  editeur->setStandardInputFile(QProcess::nullDevice());
  editeur->start();
  if (!editeur->waitForStarted()) {
    Erreur(this, QStringLiteral("L'éditeur de texte « %1 » n'a pas pu être lancé : %2.")
                     .arg(commande->Programme, RaisonDemarrage(*editeur)));
    return 0;
  }
  const int64_t pid = editeur->processId();
  EditeurNotePad_ = editeur.get();
  Conserve(std::move(editeur));
  return pid;
}

bool TF_Contour::FermeNotePad(int64_t processus) {
  // Through the handle only: Qt keeps the child unreaped while it is held,
  // so this can reach no other program that was given the same number.
  if (!EditeurNotePad_ || EditeurNotePad_->state() != QProcess::Running ||
      EditeurNotePad_->processId() != processus)
    return false;
  EditeurNotePad_->terminate();
  return true;
}

// The three commands of BtnSauve's right-click menu: the points for other
// programs, the listing where the user wants it, the picture with its
// control trace. A failed write names the file and the reason; nothing of
// the run or the picture changes.
void TF_Contour::BtnSauveClicDroit(const QPoint& ou) {
  const bool trajectoire = Numeriseur.Trajectoire.NbPoints >= 1;
  Controles_.EnregistrerPoints->setEnabled(trajectoire);
  Controles_.EnregistrerListing->setEnabled(trajectoire);
  Controles_.EnregistrerDonnees->setEnabled(trajectoire);
  Controles_.PopupEnregistrer->popup(Controles_.BtnSauve->mapToGlobal(ou));
}

void TF_Contour::FiltreEnregistrementChoisi(const QString& filtre) {
  if (Controles_.OpenDialog1->acceptMode() != QFileDialog::AcceptSave) return;  // opening keeps "bmp"
  Controles_.OpenDialog1->setDefaultSuffix(SuffixeFiltre(filtre));
}

QString TF_Contour::CheminEnregistrement(const QString& titre, const QStringList& filtres,
                                         const QString& nom) {
  QFileDialog* d = Controles_.OpenDialog1;
  d->setWindowTitle(titre);
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setFileMode(QFileDialog::AnyFile);
  d->setNameFilters(filtres);
  d->selectNameFilter(filtres.first());
  d->setDefaultSuffix(SuffixeFiltre(filtres.first()));
  const QString chemin = ChoisitFichier(d, DernierDossier(), nom);
  DernierDossier_ = chemin.isEmpty() ? d->directory().absolutePath() : QFileInfo(chemin).absolutePath();
  return chemin;
}

bool TF_Contour::EcritEnregistrement(const QString& chemin, const QByteArray& octets, QString& raison) {
  if (!EcritFichier(chemin, octets, raison)) return false;
  Info(QStringLiteral("Enregistré dans ") + chemin);
  return true;
}

void TF_Contour::EnregistrerPointsClick() {
  const TTrajectoire& t = Numeriseur.Trajectoire;
  if (t.NbPoints < 1) return Avertissement(this, QStringLiteral("Pas de trajectoire à enregistrer"));
  const QString chemin = CheminEnregistrement(
      QStringLiteral("Enregistrer les points"),
      {QStringLiteral("points CSV (*.csv)"), QStringLiteral("tous (*)")}, QStringLiteral("Trajectoire.csv"));
  if (chemin.isEmpty()) return;
  const std::string texte = TexteCsv({t.Traj.data(), static_cast<std::size_t>(t.NbPoints)});
  QString raison;
  if (!EcritEnregistrement(chemin, QByteArray(texte.data(), static_cast<qsizetype>(texte.size())), raison))
    Erreur(this, MessageEchecEcriture(chemin, raison));
}

void TF_Contour::EnregistrerListingClick() {
  const TTrajectoire& t = Numeriseur.Trajectoire;
  if (t.NbPoints < 1) return Avertissement(this, QStringLiteral("Pas de trajectoire à enregistrer"));
  const QString chemin = CheminEnregistrement(QStringLiteral("Enregistrer le listing"),
                                              {QStringLiteral("listing (*.txt)"), QStringLiteral("tous (*)")},
                                              NomFichierListing);
  if (chemin.isEmpty()) return;
  const std::string texte = t.Listing.TexteWindows1252();
  QString raison;
  if (!EcritEnregistrement(chemin, QByteArray(texte.data(), static_cast<qsizetype>(texte.size())), raison))
    Erreur(this, MessageEchecEcriture(chemin, raison));
}

void TF_Contour::EnregistrerImageClick() {
  const QString chemin =
      CheminEnregistrement(QStringLiteral("Enregistrer l'image"),
                           {QStringLiteral("image PNG (*.png)"), QStringLiteral("image BMP (*.bmp)")},
                           QStringLiteral("Trajectoire.png"));
  if (chemin.isEmpty()) return;
  // What the view can show, a page's white margin beyond it left out,
  // without the control traces, and the kept curves drawn in their colours.
  const TControleImage* image = Controles_.Image1;
  QImage montree = ImageSansTraces().copy(QRect(QPoint(0, 0), image->Etendue()));
  for (const TCourbe& c : Courbes_.Liste())
    for (const TPoint& p : c.Points)
      if (p.x >= 0 && p.y >= 0 && p.x < montree.width() && p.y < montree.height())
        EcritPixel(montree.scanLine(p.y) + 3 * p.x, c.Couleur);
  QString raison;
  bool fait = false;
  if (QFileInfo(chemin).suffix().compare(QStringLiteral("bmp"), Qt::CaseInsensitive) == 0) {
    fait = SauveBmp24(montree, chemin, raison);
    if (fait) Info(QStringLiteral("Enregistré dans ") + chemin);
  } else {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter codeur(&tampon, "png");
    if (codeur.write(montree))
      fait = EcritEnregistrement(chemin, octets, raison);
    else
      raison = QStringLiteral("codage PNG impossible (%1)").arg(codeur.errorString());
  }
  if (!fait) Erreur(this, MessageEchecEcriture(chemin, raison));
}

// The run's points as data: sub-pixel along a thinned stroke, in plot units
// once calibrated, every one or resampled as the user chooses, as
// traject-cli's --pas-x and --points write them.
void TF_Contour::EnregistrerDonneesClick() {
  const TTrajectoire& t = Numeriseur.Trajectoire;
  if (t.NbPoints < 1) return Avertissement(this, QStringLiteral("Pas de trajectoire à enregistrer"));
  const std::span<const TPoint> run(t.Traj.data(), static_cast<std::size_t>(t.NbPoints));
  const std::vector<TPointReel> image = std::ranges::equal(run, PointsRun_) ? DonneesRun_ : EnReels(run);
  const TRepere* repere = Repere_ ? &Repere_->Repere : nullptr;
  const QString unite = !repere                                    ? QStringLiteral("pixels")
                        : repere->EchelleX() == TEchelleAxe::Log10 ? QStringLiteral("décades de X")
                                                                   : QStringLiteral("unités de X");
  TDialogueDonnees dialogue(this, unite);
  if (dialogue.exec() != QDialog::Accepted) return;
  TEchantillons e;
  switch (dialogue.Choix()) {
    case TDialogueDonnees::TChoix::Tous: e = {image, VersPlan(image, repere)}; break;
    case TDialogueDonnees::TChoix::Nombre:
      e = EchantillonneParNombre(image, repere, dialogue.Nombre());
      break;
    case TDialogueDonnees::TChoix::PasX: {
      std::string pourquoi;
      auto r = EchantillonneParPasX(image, repere, dialogue.Pas(), pourquoi);
      if (!r)
        return Avertissement(this, QStringLiteral("Les données ne peuvent pas être prises par pas en x : %1.")
                                       .arg(QString::fromStdString(pourquoi)));
      e = std::move(*r);
      break;
    }
  }
  const QString nom = CheminImage_.isEmpty() ? QStringLiteral("Donnees.csv")
                                             : QFileInfo(CheminImage_).completeBaseName() + ".csv";
  const QString chemin =
      CheminEnregistrement(QStringLiteral("Enregistrer les données"),
                           {QStringLiteral("données CSV (*.csv)"), QStringLiteral("tous (*)")}, nom);
  if (chemin.isEmpty()) return;
  const std::string texte = TexteCsvEchantillons(e, repere != nullptr, dialogue.Separateur());
  QString raison;
  if (!EcritEnregistrement(chemin, QByteArray(texte.data(), static_cast<qsizetype>(texte.size())), raison))
    Erreur(this, MessageEchecEcriture(chemin, raison));
}

void TF_Contour::FormDestroy() {
  if (ProcessusNotePad != 0) FermeNotePad(ProcessusNotePad);
}

}  // namespace traject::app
