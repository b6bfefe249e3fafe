// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/ecriture_fichier.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace traject {

std::string RaisonSysteme(int erreur) {
  switch (erreur) {
    case EACCES:
    case EPERM: return "permission refusée";
    case EROFS: return "système de fichiers en lecture seule";
    case ENOSPC: return "plus de place sur le disque";
    case EDQUOT: return "quota de disque dépassé";
    case ENOENT: return "dossier introuvable";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case ETXTBSY:
    case EBUSY: return "fichier occupé par un autre programme";
    case EIO: return "erreur d'entrée-sortie";
    case ENAMETOOLONG: return "nom de fichier trop long";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case EFBIG: return "fichier trop grand";
    case ELOOP: return "trop de liens symboliques";
    default: {
      // The C library's words in the C locale, the same on every machine
      // whatever its language (strerror_l, unlike strerror, is thread-safe).
      static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
      return "erreur système " + std::to_string(erreur) + " (" + (c ? strerror_l(erreur, c) : "?") + ")";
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

bool EcritFichier(const std::string& chemin, std::string_view octets, std::string& raison) {
  TDescripteur fd(::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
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
    if (regulier) ::unlink(chemin.c_str());
    return false;
  };
  const char* p = octets.data();
  std::size_t reste = octets.size();
  while (reste > 0) {
    const ssize_t n = ::write(fd.Fd(), p, reste);
    if (n < 0) {
      if (errno == EINTR) continue;
      return echec(errno);
    }
    p += n;
    reste -= static_cast<std::size_t>(n);
  }
  if (fd.Ferme() != 0) return echec(errno);  // a full disk may show only here (network file systems)
  return true;
}

std::string MessageEchecEcriture(const std::string& chemin, const std::string& raison, bool creation) {
  return std::string(creation ? "Impossible de créer" : "Impossible d'écrire") + " le fichier « " + chemin +
         " » : " + raison + ".";
}

}  // namespace traject
