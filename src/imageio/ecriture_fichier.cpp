// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/ecriture_fichier.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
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
    case EAGAIN: return "ressource temporairement indisponible";
    case ENOMEM: return "mémoire insuffisante";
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

bool EcritTout(int fd, std::string_view octets) {
  const char* p = octets.data();
  std::size_t reste = octets.size();
  while (reste > 0) {
    const ssize_t n = ::write(fd, p, reste);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    p += n;
    reste -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string Dossier(const std::string& chemin) {
  const auto barre = chemin.rfind('/');
  if (barre == std::string::npos) return ".";
  return barre == 0 ? "/" : chemin.substr(0, barre);
}

// The file a name stands for, through its symbolic links: replacing it
// must keep the link and change what it points to. errno set on failure.
bool Cible(std::string chemin, std::string& cible) {
  for (int liens = 0; liens < 40; ++liens) {
    struct stat st {};
    if (::lstat(chemin.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      cible = std::move(chemin);
      return true;
    }
    std::string lien(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(chemin.c_str(), lien.data(), lien.size());
    if (n < 0) return false;
    lien.resize(static_cast<std::size_t>(n));
    chemin = !lien.empty() && lien[0] == '/' ? lien : Dossier(chemin) + "/" + lien;
  }
  errno = ELOOP;
  return false;
}

// A device or a pipe (/dev/null, /dev/stdout) is written as it is: it
// cannot be replaced.
bool EcritEnPlace(const std::string& cible, std::string_view octets, int& erreur) {
  TDescripteur fd(::open(cible.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.Fd() < 0 || !EcritTout(fd.Fd(), octets) || fd.Ferme() != 0) {
    erreur = errno;
    return false;
  }
  return true;
}

// A temporary file beside the target, which a later look at the folder
// tells for ours: ".NAME.traject-XXXXXX". The name is cut to fit the
// system's limit on a name.
int CreeTemporaire(const std::string& cible, std::string& temporaire) {
  const std::string dossier = Dossier(cible);
  std::string nom = cible.substr(cible.rfind('/') == std::string::npos ? 0 : cible.rfind('/') + 1);
  if (nom.size() > 200) nom.resize(200);
  static std::atomic<uint32_t> compteur{0};
  for (int essai = 0; essai < 100; ++essai) {
    const uint64_t graine =
        (static_cast<uint64_t>(::getpid()) << 32) ^ (compteur++ * 0x9E3779B97F4A7C15u) ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffixe[16];
    std::snprintf(suffixe, sizeof suffixe, "%06x",
                  static_cast<unsigned>((graine ^ (graine >> 29)) & 0xFFFFFF));
    temporaire = dossier + "/." + nom + MarqueTemporaire + suffixe;
    // 0666 as any new file, less the umask, which the system applies.
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void IgnoreLimiteTaille() { std::signal(SIGXFSZ, SIG_IGN); }

bool EcritFichier(const std::string& chemin, std::string_view octets, std::string& raison) {
  auto echec = [&](int erreur) {
    raison = RaisonSysteme(erreur);
    return false;
  };
  std::string cible;
  if (!Cible(chemin, cible)) return echec(errno);
  struct stat ancien {};
  const bool existe = ::stat(cible.c_str(), &ancien) == 0;
  if (!existe && errno != ENOENT) return echec(errno);
  if (existe && S_ISDIR(ancien.st_mode)) return echec(EISDIR);
  if (existe && !S_ISREG(ancien.st_mode)) {
    int erreur = 0;
    return EcritEnPlace(cible, octets, erreur) || echec(erreur);
  }
  // A file its owner made read-only stays as it is, as when it was
  // written in place.
  if (existe && ::access(cible.c_str(), W_OK) != 0) return echec(errno);

  // The new content goes to a file of its own beside the old one, then
  // takes its name in one step: a full disk or a kill leaves the old file
  // whole, never part of the new one.
  std::string temporaire;
  TDescripteur fd(CreeTemporaire(cible, temporaire));
  if (fd.Fd() < 0) return echec(errno);
  auto abandonne = [&](int erreur) {
    ::unlink(temporaire.c_str());
    return echec(erreur);
  };
  if (existe) {
    // The old file's mode, and its owner where the system lets us.
    if (::fchmod(fd.Fd(), ancien.st_mode & 07777) != 0) return abandonne(errno);
    if (ancien.st_uid != ::geteuid() || ancien.st_gid != ::getegid())
      (void)!::fchown(fd.Fd(), ancien.st_uid, ancien.st_gid);
  }
  if (!EcritTout(fd.Fd(), octets)) return abandonne(errno);
  // On the disk before it takes the name, or a crash could leave an empty
  // file under it.
  if (::fsync(fd.Fd()) != 0 && errno != EINVAL) return abandonne(errno);
  if (fd.Ferme() != 0) return abandonne(errno);  // a full disk may show only here (network file systems)
  if (::rename(temporaire.c_str(), cible.c_str()) != 0) return abandonne(errno);
  // The new name itself, on the disk.
  if (const int d = ::open(Dossier(cible).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return true;
}

std::string MessageEchecEcriture(const std::string& chemin, const std::string& raison, bool creation) {
  return std::string(creation ? "Impossible de créer" : "Impossible d'écrire") + " le fichier « " + chemin +
         " » : " + raison + ".";
}

}  // namespace traject
