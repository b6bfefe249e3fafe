// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a batch list, read as they come from a file or a pipe: a
// list of any length takes the room of one block and of its longest line,
// and a line past the limit is reported and skipped rather than held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace traject::cli {

class TLecteurLignes {
 public:
  // fd stays open and is read from where it stands.
  explicit TLecteurLignes(int fd, std::size_t longueurMaximale = std::size_t{1} << 20);

  enum TLu : uint8_t { Ligne, TropLongue, Fin, Erreur };

  // The next line, numbered from 1, without its line feed or the carriage
  // return before it, nor the UTF-8 byte order mark the first one may
  // start with. TropLongue: it was longer than the limit and is left out;
  // Erreur: the system's error number is in Erreur().
  TLu Suivante(std::string_view& ligne, int64_t& numero);

  // True when the next line is already read, so Suivante will not wait.
  bool LignePrete() const;
  int NumeroErreur() const { return Erreur_; }

 private:
  bool Remplit();  // one more block; false at the end or on an error

  int Fd_;
  std::size_t Maximum_;
  std::vector<char> Tampon_;
  std::size_t Debut_ = 0, Fin_ = 0;  // bytes not read yet
  int64_t Numero_ = 0;
  bool FinFichier_ = false;
  int Erreur_ = 0;
  bool Sauter_ = false;  // in a line that was too long, up to its line feed
};

}  // namespace traject::cli
