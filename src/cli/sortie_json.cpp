// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sortie_json.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "raster/decimal.h"

namespace traject::cli {

namespace {

// The bytes a JSON string may not hold as they are.
constexpr bool AEchapper(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// The first of [p, fin) that AEchapper takes, eight bytes at a time.
const char* PremierAEchapper(const char* p, const char* fin) {
  constexpr uint64_t Un = 0x0101010101010101u, Haut = 0x8080808080808080u;
  auto nul = [](uint64_t v) { return (v - Un) & ~v & Haut; };  // some byte is 0
  for (; fin - p >= 8; p += 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    // Below 0x20 (bytes of UTF-8, 0x80 and up, are not), '"' or '\\'.
    if (((v - 0x20 * Un) & ~v & Haut) | nul(v ^ ('"' * Un)) | nul(v ^ ('\\' * Un))) break;
  }
  while (p != fin && !AEchapper(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// Points and counts fit 32 bits: those go the listing's faster way.
char* EcritEntier(char* p, int64_t v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return EcritDecimal(p, static_cast<int32_t>(v));
  return std::to_chars(p, p + 20, v).ptr;
}

}  // namespace

TSortieJson::TSortieJson(std::FILE* fichier, std::size_t taille)
    : Fichier_(fichier), Taille_(std::max<std::size_t>(taille, 1)), Tampon_(new char[Taille_]) {
  Fin_ = Tampon_.get();
  Limite_ = Fin_ + Taille_;
}

TSortieJson::TSortieJson(std::string& chaine, std::size_t taille)
    : Chaine_(&chaine), Taille_(std::max<std::size_t>(taille, 1)), Tampon_(new char[Taille_]) {
  Fin_ = Tampon_.get();
  Limite_ = Fin_ + Taille_;
}

void TSortieJson::Vide() {
  const auto n = static_cast<std::size_t>(Fin_ - Tampon_.get());
  if (Chaine_ != nullptr) {
    Chaine_->append(Tampon_.get(), n);
    if (Surveille_) Surveille_(Chaine_->capacity());
  } else if (n > 0 && std::fwrite(Tampon_.get(), 1, n, Fichier_) != n && Erreur_ == 0) {
    Erreur_ = errno != 0 ? errno : EIO;
  }
  Fin_ = Tampon_.get();
}

void TSortieJson::FaitPlace(std::size_t n) {
  Vide();
  if (n > Taille_) {
    Taille_ = n;
    Tampon_.reset(new char[Taille_]);
    Fin_ = Tampon_.get();
  }
  Limite_ = Fin_ + Taille_;
}

bool TSortieJson::Termine() {
  Vide();
  if (Chaine_ != nullptr) return true;
  if ((std::fflush(Fichier_) != 0 || std::ferror(Fichier_)) && Erreur_ == 0)
    Erreur_ = errno != 0 ? errno : EIO;
  return Erreur_ == 0;
}

void TSortieJson::Entier(int64_t v) { Fin_ = EcritEntier(Place(20), v); }

void TSortieJson::Paire(int64_t x, int64_t y) {
  char* p = Place(43);
  *p++ = '[';
  p = EcritEntier(p, x);
  *p++ = ',';
  p = EcritEntier(p, y);
  *p++ = ']';
  Fin_ = p;
}

void TSortieJson::Reel(double v) {
  if (!std::isfinite(v)) {
    Brut("null");
    return;
  }
  // nlohmann's own conversion: Grisu2 differs from the shortest form that
  // std::to_chars gives in about one value in six hundred.
  char* p = Place(64);
  Fin_ = nlohmann::detail::to_chars(p, p + 64, v);
}

void TSortieJson::AjouteEchappe(std::string_view s) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (!AEchapper(c)) {
      Caractere(ch);
      continue;
    }
    char* p = Place(6);
    *p++ = '\\';
    switch (c) {
      case '"': *p++ = '"'; break;
      case '\\': *p++ = '\\'; break;
      case '\b': *p++ = 'b'; break;
      case '\t': *p++ = 't'; break;
      case '\n': *p++ = 'n'; break;
      case '\f': *p++ = 'f'; break;
      case '\r': *p++ = 'r'; break;
      default:
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = Hex[c >> 4];
        *p++ = Hex[c & 15];
    }
    Fin_ = p;
  }
}

void TSortieJson::Texte(std::string_view s) {
  Caractere('"');
  const auto i = static_cast<std::size_t>(PremierAEchapper(s.data(), s.data() + s.size()) - s.data());
  // The part that needs no escape, in pieces that fit the buffer.
  for (std::string_view reste = s.substr(0, i); !reste.empty();) {
    const std::size_t n = std::min(reste.size(), Taille_);
    Brut(reste.substr(0, n));
    reste.remove_prefix(n);
  }
  if (i < s.size()) AjouteEchappe(s.substr(i));
  Caractere('"');
}

}  // namespace traject::cli
