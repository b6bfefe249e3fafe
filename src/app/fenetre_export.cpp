// The listing file and the text editor.
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <vector>

#include "app/editeur_texte.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "imageio/ecriture_fichier.h"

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
    Erreur(this, MessageEchecEcriture(NomFichierListing, raison));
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
  if (!commande) return 0;
  auto editeur = std::make_unique<QProcess>();
  editeur->setProgram(commande->Programme);
  editeur->setArguments(commande->Arguments);
  // Our own channels: pipes to us would break when we end before the editor.
  editeur->setProcessChannelMode(QProcess::ForwardedChannels);
  editeur->setStandardInputFile(QProcess::nullDevice());
  editeur->start();
  if (!editeur->waitForStarted()) return 0;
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

void TF_Contour::FormDestroy() {
  if (ProcessusNotePad != 0) FermeNotePad(ProcessusNotePad);
}

}  // namespace traject::app
