// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_entree.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace traject::cli {

// 64 KiB to start with, grown only for a line longer than that: a list of
// short lines touches no more memory than that, from the process's start.
TLecteurLignes::TLecteurLignes(int fd, std::size_t longueurMaximale)
    : Fd_(fd), Maximum_(longueurMaximale), Tampon_(std::min<std::size_t>(longueurMaximale + 1, 64 << 10)) {}

bool TLecteurLignes::LignePrete() const {
  return FinFichier_ || Erreur_ != 0 || std::memchr(Tampon_.data() + Debut_, '\n', Fin_ - Debut_) != nullptr;
}

bool TLecteurLignes::Remplit() {
  if (Debut_ > 0) {
    std::memmove(Tampon_.data(), Tampon_.data() + Debut_, Fin_ - Debut_);
    Fin_ -= Debut_;
    Debut_ = 0;
  }
  // No line feed in what is held, and no room left: a longer line.
  if (Fin_ == Tampon_.size()) Tampon_.resize(std::min(Tampon_.size() * 2, Maximum_ + 1));
  for (;;) {
    const ssize_t lu = ::read(Fd_, Tampon_.data() + Fin_, Tampon_.size() - Fin_);
    if (lu < 0 && errno == EINTR) continue;
    if (lu < 0) Erreur_ = errno;
    if (lu == 0) FinFichier_ = true;
    if (lu <= 0) return false;
    Fin_ += static_cast<std::size_t>(lu);
    return true;
  }
}

TLecteurLignes::TLu TLecteurLignes::Suivante(std::string_view& ligne, int64_t& numero) {
  for (;;) {
    const char* debut = Tampon_.data() + Debut_;
    const auto* saut = static_cast<const char*>(std::memchr(debut, '\n', Fin_ - Debut_));
    const bool derniere = saut == nullptr && FinFichier_ && (Fin_ > Debut_ || Sauter_);
    if (saut != nullptr || derniere) {
      const char* fin = saut != nullptr ? saut : Tampon_.data() + Fin_;
      Debut_ = static_cast<std::size_t>(fin - Tampon_.data()) + (saut != nullptr ? 1 : 0);
      numero = ++Numero_;
      if (Sauter_ || static_cast<std::size_t>(fin - debut) > Maximum_) {
        Sauter_ = false;
        return TropLongue;
      }
      ligne = std::string_view(debut, static_cast<std::size_t>(fin - debut));
      if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
      if (Numero_ == 1 && ligne.substr(0, 3) == "\xEF\xBB\xBF") ligne.remove_prefix(3);
      return Ligne;
    }
    if (Erreur_ != 0) return Erreur;
    if (FinFichier_) return Fin;
    // No line feed in what is held: past the limit, the line is dropped up
    // to its end, as it comes.
    if (Fin_ - Debut_ > Maximum_) {
      Sauter_ = true;
      Debut_ = Fin_ = 0;
    }
    // At the end of file Remplit returns false without an error, and the loop turns once more to
    // hand over a last line that has no line feed.
    if (!Remplit() && Erreur_ != 0) return Erreur;
  }
}

}  // namespace traject::cli
