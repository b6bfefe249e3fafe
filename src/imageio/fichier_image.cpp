// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/fichier_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "imageio/controle_format.h"
#include "imageio/decodeurs.h"
#include "imageio/dimensions_image.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/formats.h"

namespace traject {

namespace {

using decodage::MemoireInsuffisante;

uint32_t Lit32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Lit16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The layout of an uncompressed 24-bit bitmap.
struct TBmp24 {
  int64_t Largeur = 0, Hauteur = 0;
  bool DeHautEnBas = false;
  int64_t Debut = 0, OctetsLigne = 0;
};

// From the file's first bytes; false for any other form.
bool LitEnteteBmp24(std::string_view octets, TBmp24& b) {
  const auto* p = reinterpret_cast<const uint8_t*>(octets.data());
  const auto taille = static_cast<int64_t>(octets.size());
  if (taille < 18 || p[0] != 'B' || p[1] != 'M') return false;
  const uint32_t entete = Lit32(p + 14);
  if (14 + int64_t{entete} > taille) return false;
  b.Debut = Lit32(p + 10);
  if (entete == 12) {
    b.Largeur = static_cast<int16_t>(Lit16(p + 18));
    b.Hauteur = static_cast<int16_t>(Lit16(p + 20));
    if (Lit16(p + 24) != 24) return false;
  } else if (entete == 40 || entete == 52 || entete == 56 || entete == 108 || entete == 124) {
    b.Largeur = static_cast<int32_t>(Lit32(p + 18));
    b.Hauteur = static_cast<int32_t>(Lit32(p + 22));
    if (Lit16(p + 28) != 24 || Lit32(p + 30) != 0) return false;
  } else {
    return false;
  }
  b.DeHautEnBas = b.Hauteur < 0;
  if (b.DeHautEnBas) b.Hauteur = -b.Hauteur;
  b.OctetsLigne = (b.Largeur * 24 + 31) / 32 * 4;
  // ControleBmp24 refuses these; the copy does not rely on it.
  return b.Largeur > 0 && b.Hauteur > 0 && b.Largeur <= 0x7FFFFFFF / 3 && b.Hauteur <= 0x7FFFFFFF;
}

// All the bytes of the n buffers, filled in turn from position on, or false.
bool LitAEnPlusieurs(int fd, iovec* v, int n, int64_t position) {
  while (n > 0) {
    const ssize_t lu = ::preadv(fd, v, n, position);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    position += lu;
    auto reste = static_cast<std::size_t>(lu);
    for (; n > 0 && reste >= v->iov_len; ++v, --n) reste -= v->iov_len;
    if (n > 0) {
      v->iov_base = static_cast<uint8_t*>(v->iov_base) + reste;
      v->iov_len -= reste;
    }
  }
  return true;
}

// The pixels of a file found to be an uncompressed 24-bit bitmap (its head
// holds its headers). Its rows are laid out as the picture's, padding
// included, so each is read straight into its place, with no copy of the
// file beside the picture: a few hundred kilobytes of rows at a time, a
// bottom-up file's in reverse order, each row its own buffer of one read.
// The ink, when asked for, is noted from each such batch while it is still
// in the cache.
bool ChargeBmp24(int fd, std::string_view tete, int64_t taille, const TBmp24& b, TImageLue& image,
                 std::string& raison, int64_t limitePixels, TEncre* encre) {
  if (!ControleBmp24(tete, taille, limitePixels, raison)) return false;
  TImageLue lue;
  if (!lue.Alloue(static_cast<int32_t>(b.Largeur), static_cast<int32_t>(b.Hauteur))) {
    raison = MemoireInsuffisante;
    return false;
  }
  TEncre e = encre ? TEncre(lue.Largeur(), lue.Hauteur()) : TEncre();
  const int64_t parLot = std::clamp<int64_t>((int64_t{256} << 10) / b.OctetsLigne, 1, 64);
  iovec v[64];
  for (int64_t y0 = 0; y0 < b.Hauteur; y0 += parLot) {
    const int64_t y1 = std::min(b.Hauteur, y0 + parLot), n = y1 - y0;
    // File rows go from the bottom unless the height was negative.
    const int64_t premiere = b.DeHautEnBas ? y0 : b.Hauteur - y1;
    for (int64_t k = 0; k < n; ++k) {
      v[k].iov_base = lue.Ligne(b.DeHautEnBas ? y0 + k : y1 - 1 - k);
      v[k].iov_len = static_cast<std::size_t>(b.OctetsLigne);
    }
    if (!LitAEnPlusieurs(fd, v, static_cast<int>(n), b.Debut + premiere * b.OctetsLigne)) {
      raison = "erreur de lecture (fichier modifié pendant la lecture ?)";
      return false;
    }
    if (encre)
      for (int64_t y = y0; y < y1; ++y) e.NoteLigne(static_cast<int32_t>(y), lue.Ligne(y));
  }
  if (encre) *encre = std::move(e);
  image = std::move(lue);
  return true;
}

// A descriptor closed on every way out.
class TFichierLu {
 public:
  explicit TFichierLu(int fd) : Fd_(fd) {}
  TFichierLu(const TFichierLu&) = delete;
  TFichierLu& operator=(const TFichierLu&) = delete;
  ~TFichierLu() {
    if (Fd_ >= 0) ::close(Fd_);
  }
  int Fd() const { return Fd_; }

 private:
  int Fd_;
};

}  // namespace

bool ChargeImageMemoire(std::string_view octets, TImageLue& image, std::string& raison,
                        int64_t limitePixels) {
  if (octets.empty()) {
    raison = "fichier vide";
    return false;
  }
  const TFormatLu* format = FormatDe(octets);
  if (!format) {
    raison = RaisonFormatInconnu(octets);
    return false;
  }
  if (!format->Controle(octets, limitePixels, raison)) return false;
  TImageLue lue;
  if (!format->Decode(octets, lue, raison)) return false;
  image = std::move(lue);
  return true;
}

namespace {

// Why chemin could not be opened (open's errno): what its kind says
// first, as a look before opening would have said it.
std::string RaisonOuverture(const std::string& chemin, int erreur) {
  struct stat st {};
  if (::stat(chemin.c_str(), &st) != 0) {
    struct stat lien {};
    if (errno == ENOENT || errno == ENOTDIR)
      return ::lstat(chemin.c_str(), &lien) == 0 && S_ISLNK(lien.st_mode)
                 ? "lien symbolique vers un fichier introuvable"
                 : "fichier introuvable";
    return RaisonSysteme(errno);
  }
  if (S_ISDIR(st.st_mode)) return "c'est un dossier, pas un fichier";
  if (!S_ISREG(st.st_mode)) return "ce n'est pas un fichier ordinaire";
  return erreur == EACCES || erreur == EPERM ? "lecture interdite (droits du fichier)"
         : erreur == ENOENT                  ? "fichier introuvable"
                                             : RaisonSysteme(erreur);
}

}  // namespace

// open() first, and a look at the path only when it fails: a batch opens
// thousands of files, and the open says whether the file may be read
// (access() answers for the real user, not for the rights the process
// holds). O_NONBLOCK: a pipe is refused, not waited for; O_NOCTTY: a
// terminal named by mistake does not become ours.
TFichierImage::TFichierImage(const std::string& chemin)
    : Chemin_(chemin), Fd_(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {
  if (Fd_ < 0) {
    ErreurOuverture_ = errno;
    return;
  }
  struct stat st {};
  if (::fstat(Fd_, &st) != 0) return;  // Mode_ stays 0: not a regular file
  Mode_ = st.st_mode;
  Taille_ = st.st_size;
  if (!S_ISREG(Mode_)) return;
  NTete_ = std::min<int64_t>(Taille_, sizeof Tete_);
  TeteLue_ = LitA(Fd_, Tete_, NTete_, 0);
}

TFichierImage::~TFichierImage() {
  if (Fd_ >= 0) ::close(Fd_);
}

TDimensionsImage TFichierImage::Dimensions() const {
  TDimensionsImage d;
  if (Fd_ < 0 || !S_ISREG(Mode_)) return d;
  d.OctetsFichier = Taille_;
  if (TeteLue_) DimensionsTete(Tete_, NTete_, Fd_, Taille_, d);
  return d;
}

bool TFichierImage::Charge(TImageLue& image, std::string& raison, int64_t limitePixels, TEncre* encre) {
  if (Fd_ < 0) {
    raison = RaisonOuverture(Chemin_, ErreurOuverture_);
    return false;
  }
  if (S_ISDIR(Mode_)) {
    raison = "c'est un dossier, pas un fichier";
    return false;
  }
  // A pipe or a device would block or never end.
  if (!S_ISREG(Mode_)) {
    raison = "ce n'est pas un fichier ordinaire";
    return false;
  }
  const int64_t taille = Taille_;
  if (taille == 0) {
    raison = "fichier vide";
    return false;
  }
  if (!TeteLue_) {
    raison = "erreur de lecture (fichier modifié pendant la lecture ?)";
    return false;
  }
  const TFichierLu fichier(std::exchange(Fd_, -1));
  const std::string_view vueTete(reinterpret_cast<const char*>(Tete_), static_cast<std::size_t>(NTete_));
  // No picture within the limit needs more bytes than this.
  const int64_t tailleMaximale = limitePixels * 8 + (int64_t{1} << 20);
  if (taille > tailleMaximale) {
    raison = !FormatDe(vueTete) ? RaisonFormatInconnu(vueTete)
                                : "fichier trop volumineux (" + std::to_string(taille) + " octets, limite " +
                                      std::to_string(tailleMaximale) + ")";
    return false;
  }
  TBmp24 bmp24;
  if (LitEnteteBmp24(vueTete, bmp24))
    return ChargeBmp24(fichier.Fd(), vueTete, taille, bmp24, image, raison, limitePixels, encre);
  const std::unique_ptr<char, decltype(&std::free)> octets(static_cast<char*>(std::malloc(taille)),
                                                           &std::free);
  if (!octets) {
    raison = "mémoire insuffisante pour lire le fichier";
    return false;
  }
  if (!LitA(fichier.Fd(), reinterpret_cast<uint8_t*>(octets.get()), taille, 0)) {
    raison = "erreur de lecture (fichier modifié pendant la lecture ?)";
    return false;
  }
  TImageLue lue;
  if (!ChargeImageMemoire(std::string_view(octets.get(), static_cast<std::size_t>(taille)), lue, raison,
                          limitePixels))
    return false;
  // Decoders write rows in their own ways; one more pass is little beside
  // decoding.
  if (encre) *encre = TEncre::De(lue.Vue());
  image = std::move(lue);
  return true;
}

bool ChargeImage(const std::string& chemin, TImageLue& image, std::string& raison, int64_t limitePixels) {
  return TFichierImage(chemin).Charge(image, raison, limitePixels);
}

bool ChargeImage(const std::string& chemin, TImageLue& image, TEncre& encre, std::string& raison,
                 int64_t limitePixels) {
  return TFichierImage(chemin).Charge(image, raison, limitePixels, &encre);
}

bool SauveBmp24(const TVueImage& img, const std::string& chemin, std::string& raison) {
  const int64_t w = img.Largeur, h = img.Hauteur;
  const int64_t octetsLigne = ((w * 24 + 31) / 32) * 4;
  const int64_t tailleImage = octetsLigne * h;
  if (!img.Octets || w <= 0 || h <= 0 || tailleImage + 54 > 0xFFFFFFFFll) {
    raison = "image vide ou trop grande pour un fichier BMP";
    return false;
  }
  std::string octets;
  try {
    octets.assign(static_cast<std::size_t>(54 + tailleImage), '\0');
  } catch (const std::bad_alloc&) {
    raison = "mémoire insuffisante pour écrire l'image";
    return false;
  }
  auto* e = reinterpret_cast<uint8_t*>(octets.data());
  auto ecrit32 = [&](int pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) e[pos + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  e[0] = 'B';
  e[1] = 'M';
  ecrit32(2, static_cast<uint32_t>(54 + tailleImage));
  ecrit32(10, 54);
  ecrit32(14, 40);
  ecrit32(18, static_cast<uint32_t>(w));
  ecrit32(22, static_cast<uint32_t>(h));
  e[26] = 1;
  e[28] = 24;
  ecrit32(34, static_cast<uint32_t>(tailleImage));
  ecrit32(38, 3780);  // 96 dpi
  ecrit32(42, 3780);
  // The whole file in memory, then one write that reports the system's
  // reason (a read-only folder, a full disk) in French.
  for (int64_t y = 0; y < h; ++y)  // bottom-up rows
    std::memcpy(e + 54 + (h - 1 - y) * octetsLigne, img.Ligne(static_cast<int32_t>(y)),
                static_cast<std::size_t>(w) * 3);
  return EcritFichier(chemin, octets, raison);
}

std::string MessageEchecLecture(const std::string& chemin, const std::string& raison) {
  return "Impossible d'ouvrir le fichier « " + chemin + " » : " + raison + ".";
}

}  // namespace traject
