// The listing file and the text editor.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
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
      default: return RaisonSysteme(e);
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

void TF_Contour::FormDestroy() {
  if (ProcessusNotePad != 0) FermeNotePad(ProcessusNotePad);
}

}  // namespace traject::app
