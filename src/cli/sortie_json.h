#pragma once
// JSON written as it is produced, into a large buffer emptied into a file
// with one fwrite per megabyte: a run of millions of points never becomes a
// tree. Numbers and strings come out byte for byte as nlohmann::json's
// dump() writes them, which is what traject-cli printed first.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace traject::cli {

class TSortieJson {
 public:
  explicit TSortieJson(std::FILE* fichier, std::size_t seuil = std::size_t{1} << 20);
  TSortieJson(const TSortieJson&) = delete;
  TSortieJson& operator=(const TSortieJson&) = delete;

  // Punctuation and keys known to need no escape, as they are.
  void Brut(std::string_view s) {
    Tampon_.append(s);
    VideSiPlein();
  }
  void Entier(int64_t v);
  // Shortest form that reads back (Grisu2, as nlohmann), "4.0" for whole
  // values, null when not finite.
  void Reel(double v);
  // [x,y]
  void Paire(int64_t x, int64_t y);
  // Quoted: ", \ and control characters escaped, UTF-8 kept as it is.
  void Texte(std::string_view s);
  // Quoted, with the text that ecrit appends to the string it is given.
  template <class F>
  void TexteProduit(F&& ecrit) {
    Tampon_ += '"';
    const std::size_t debut = Tampon_.size();
    ecrit(Tampon_);
    EchappeDepuis(debut);
    Tampon_ += '"';
    VideSiPlein();
  }

  // Writes what is left and flushes; false when the file refused any of it.
  bool Termine();
  // The system's error number of the first refusal.
  int Erreur() const { return Erreur_; }

 private:
  void VideSiPlein() {
    if (Tampon_.size() >= Seuil_) Vide();
  }
  void Vide();
  void AjouteEchappe(std::string_view s);
  void EchappeDepuis(std::size_t debut);

  std::FILE* Fichier_;
  std::size_t Seuil_;
  std::string Tampon_;
  int Erreur_ = 0;
};

}  // namespace traject::cli
