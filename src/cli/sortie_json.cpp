#include "cli/sortie_json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace traject::cli {

namespace {

// The bytes a JSON string may not hold as they are.
constexpr bool AEchapper(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

char* EcritEntier(char* p, int64_t v) { return std::to_chars(p, p + 20, v).ptr; }

}  // namespace

TSortieJson::TSortieJson(std::FILE* fichier, std::size_t seuil) : Fichier_(fichier), Seuil_(seuil) {
  // Room for the longest piece written between two checks of the threshold.
  Tampon_.reserve(Seuil_ + 4096);
}

void TSortieJson::Vide() {
  if (!Tampon_.empty() && std::fwrite(Tampon_.data(), 1, Tampon_.size(), Fichier_) != Tampon_.size())
    Erreur_ = true;
  Tampon_.clear();
}

bool TSortieJson::Termine() {
  Vide();
  if (std::fflush(Fichier_) != 0 || std::ferror(Fichier_)) Erreur_ = true;
  return !Erreur_;
}

void TSortieJson::Entier(int64_t v) {
  char t[24];
  Tampon_.append(t, EcritEntier(t, v));
  VideSiPlein();
}

void TSortieJson::Paire(int64_t x, int64_t y) {
  char t[48];
  char* p = t;
  *p++ = '[';
  p = EcritEntier(p, x);
  *p++ = ',';
  p = EcritEntier(p, y);
  *p++ = ']';
  Tampon_.append(t, p);
  VideSiPlein();
}

void TSortieJson::Reel(double v) {
  if (!std::isfinite(v)) {
    Brut("null");
    return;
  }
  // nlohmann's own conversion: Grisu2 differs from the shortest form that
  // std::to_chars gives in about one value in six hundred.
  char t[64];
  Tampon_.append(t, nlohmann::detail::to_chars(t, t + sizeof t, v));
  VideSiPlein();
}

void TSortieJson::AjouteEchappe(std::string_view s) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (!AEchapper(c)) {
      Tampon_ += ch;
      continue;
    }
    Tampon_ += '\\';
    switch (c) {
      case '"': Tampon_ += '"'; break;
      case '\\': Tampon_ += '\\'; break;
      case '\b': Tampon_ += 'b'; break;
      case '\t': Tampon_ += 't'; break;
      case '\n': Tampon_ += 'n'; break;
      case '\f': Tampon_ += 'f'; break;
      case '\r': Tampon_ += 'r'; break;
      default: {
        const char u[] = {'u', '0', '0', Hex[c >> 4], Hex[c & 15]};
        Tampon_.append(u, sizeof u);
      }
    }
  }
}

void TSortieJson::Texte(std::string_view s) {
  Tampon_ += '"';
  std::size_t i = 0;
  while (i < s.size() && !AEchapper(static_cast<unsigned char>(s[i]))) ++i;
  Tampon_.append(s.substr(0, i));
  if (i < s.size()) AjouteEchappe(s.substr(i));
  Tampon_ += '"';
  VideSiPlein();
}

void TSortieJson::EchappeDepuis(std::size_t debut) {
  std::size_t i = debut;
  while (i < Tampon_.size() && !AEchapper(static_cast<unsigned char>(Tampon_[i]))) ++i;
  if (i == Tampon_.size()) return;
  const std::string reste = Tampon_.substr(i);
  Tampon_.resize(i);
  AjouteEchappe(reste);
}

}  // namespace traject::cli
