// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON written as it is produced, into a buffer emptied into a file with one
// fwrite per megabyte: a run of millions of points never becomes a tree.
// Numbers and strings come out byte for byte as nlohmann::json's dump()
// writes them, which is what traject-cli printed first.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace traject::cli {

class TSortieJson {
 public:
  // taille: the buffer's size, emptied into the file when the next piece
  // does not fit (a piece larger than it grows it).
  explicit TSortieJson(std::FILE* fichier, std::size_t taille = std::size_t{1} << 20);
  // Into the end of chaine instead: a batch's worker writes each line's
  // object there, for the line's turn to come.
  explicit TSortieJson(std::string& chaine, std::size_t taille = std::size_t{64} << 10);
  TSortieJson(const TSortieJson&) = delete;
  TSortieJson& operator=(const TSortieJson&) = delete;

  // Punctuation and keys known to need no escape, as they are.
  void Brut(std::string_view s) {
    char* p = Place(s.size());
    std::memcpy(p, s.data(), s.size());
    Fin_ = p + s.size();
  }
  void Caractere(char c) {
    *Place(1) = c;
    ++Fin_;
  }
  void Entier(int64_t v);
  // Shortest form that reads back (Grisu2, as nlohmann), "4.0" for whole
  // values, null when not finite.
  void Reel(double v);
  // [x,y]
  void Paire(int64_t x, int64_t y);
  // Quoted: ", \ and control characters escaped, UTF-8 kept as it is.
  void Texte(std::string_view s);
  // Quoted, the text that ecrit(p) writes at p, returning its end: at most
  // longueurMaximale bytes, none to escape. ecrit may decline by returning
  // nullptr; then nothing is written and the answer is false.
  template <class F>
  bool TexteSansEchappement(std::size_t longueurMaximale, F&& ecrit) {
    char* p = Place(longueurMaximale + 2);
    char* fin = ecrit(p + 1);
    if (fin == nullptr) return false;
    *p = '"';
    *fin++ = '"';
    Fin_ = fin;
    return true;
  }

  // n elements of an array, a comma before each but the array's first
  // (the first of these when premiers): ecrit(p, k) writes the k-th one's
  // text at p and returns its end, at most place bytes, none to escape,
  // between ouvre and ferme. One loop with the buffer's end in a local,
  // since any byte stored might otherwise be the end's own, and ecrit
  // inlined into it (flatten), so that what it keeps stays in registers.
  template <class F>
  [[gnu::flatten]] void Elements(std::size_t n, bool premiers, char ouvre, std::size_t place, F&& ecrit,
                                 char ferme) {
    char *p = Fin_, *limite = Limite_;
    for (std::size_t k = 0; k < n; ++k) {
      if (static_cast<std::size_t>(limite - p) < place + 3) [[unlikely]] {
        Fin_ = p;
        FaitPlace(place + 3);
        p = Fin_, limite = Limite_;
      }
      *p = ',';
      p += k != 0 || !premiers;
      *p++ = ouvre;
      p = ecrit(p, k);
      *p++ = ferme;
    }
    Fin_ = p;
  }

  // Writes what is left and flushes; false when the file refused any of it.
  bool Termine();

  // Drops what is buffered, unwritten: the output of a line that failed
  // halfway.
  void Abandonne() { Fin_ = Tampon_.get(); }

  // Into a string: f(its capacity) after each time the buffer is emptied
  // into it, so that its growth can be counted as it comes.
  void Surveille(std::function<void(std::size_t)> f) { Surveille_ = std::move(f); }
  // The system's error number of the first refusal.
  int Erreur() const { return Erreur_; }

 private:
  // Room for n bytes at Fin_.
  char* Place(std::size_t n) {
    if (static_cast<std::size_t>(Limite_ - Fin_) < n) FaitPlace(n);
    return Fin_;
  }
  void FaitPlace(std::size_t n);
  void Vide();
  void AjouteEchappe(std::string_view s);

  std::FILE* Fichier_ = nullptr;
  std::string* Chaine_ = nullptr;
  std::size_t Taille_;
  std::unique_ptr<char[]> Tampon_;
  char* Fin_;
  char* Limite_;
  int Erreur_ = 0;
  std::function<void(std::size_t)> Surveille_;
};

}  // namespace traject::cli
