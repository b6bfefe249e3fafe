// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/ecriture_fichier.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

namespace traject {

QString RaisonSysteme(int erreur) {
  switch (erreur) {
    case EACCES:
    case EPERM: return QStringLiteral("permission refusée");
    case EROFS: return QStringLiteral("système de fichiers en lecture seule");
    case ENOSPC: return QStringLiteral("plus de place sur le disque");
    case EDQUOT: return QStringLiteral("quota de disque dépassé");
    case ENOENT: return QStringLiteral("dossier introuvable");
    case ENOTDIR: return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR: return QStringLiteral("c'est un dossier");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("fichier occupé par un autre programme");
    case EIO: return QStringLiteral("erreur d'entrée-sortie");
    case ENAMETOOLONG: return QStringLiteral("nom de fichier trop long");
    case EMFILE:
    case ENFILE: return QStringLiteral("trop de fichiers ouverts");
    case EFBIG: return QStringLiteral("fichier trop grand");
    case ELOOP: return QStringLiteral("trop de liens symboliques");
    default: {
      // The C library's words in the C locale, the same on every machine
      // whatever its language (strerror_l, unlike strerror, is thread-safe).
      static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
      return QStringLiteral("erreur système %1 (%2)")
          .arg(erreur)
          .arg(QString::fromUtf8(c ? strerror_l(erreur, c) : "?"));
    }
  }
}

namespace {

// A descriptor closed on every way out; Ferme closes it first where its
// error matters.
class TDescripteur {
 public:
  explicit TDescripteur(int fd) : Fd_(fd) {}
  TDescripteur(const TDescripteur&) = delete;
  TDescripteur& operator=(const TDescripteur&) = delete;
  ~TDescripteur() {
    if (Fd_ >= 0) ::close(Fd_);
  }
  int Fd() const { return Fd_; }
  int Ferme() { return ::close(std::exchange(Fd_, -1)); }

 private:
  int Fd_;
};

}  // namespace

bool EcritFichier(const QString& chemin, const QByteArray& octets, QString& raison) {
  const QByteArray nom = QFile::encodeName(chemin);
  TDescripteur fd(::open(nom.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.Fd() < 0) {
    raison = RaisonSysteme(errno);
    return false;
  }
  // A regular file that could not be written whole is removed: a script
  // must never find half a file where it asked for one (its old content is
  // gone with O_TRUNC already). Devices and pipes are left alone.
  struct stat st {};
  const bool regulier = ::fstat(fd.Fd(), &st) == 0 && S_ISREG(st.st_mode);
  auto echec = [&](int erreur) {
    raison = RaisonSysteme(erreur);
    if (regulier) ::unlink(nom.constData());
    return false;
  };
  const char* p = octets.constData();
  qsizetype reste = octets.size();
  while (reste > 0) {
    const ssize_t n = ::write(fd.Fd(), p, static_cast<size_t>(reste));
    if (n < 0) {
      if (errno == EINTR) continue;
      return echec(errno);
    }
    p += n;
    reste -= n;
  }
  if (fd.Ferme() != 0) return echec(errno);  // a full disk may show only here (network file systems)
  return true;
}

QString MessageEchecEcriture(const QString& chemin, const QString& raison, bool creation) {
  return (creation ? QStringLiteral("Impossible de créer le fichier « %1 » : %2.")
                   : QStringLiteral("Impossible d'écrire le fichier « %1 » : %2."))
      .arg(chemin, raison);
}

}  // namespace traject
