#include "cli/sortie_json.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace traject::cli {

namespace {

// The bytes a JSON string may not hold as they are.
constexpr bool AEchapper(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// The first of [p, fin) that AEchapper takes, eight bytes at a time: a
// listing's lines never hold one, and they are most of the output.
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

char* EcritEntier(char* p, int64_t v) { return std::to_chars(p, p + 20, v).ptr; }

}  // namespace

TSortieJson::TSortieJson(std::FILE* fichier, std::size_t seuil) : Fichier_(fichier), Seuil_(seuil) {
  // Room for the longest piece written between two checks of the threshold.
  Tampon_.reserve(Seuil_ + 4096);
}

void TSortieJson::Vide() {
  if (!Tampon_.empty() && std::fwrite(Tampon_.data(), 1, Tampon_.size(), Fichier_) != Tampon_.size() &&
      Erreur_ == 0)
    Erreur_ = errno != 0 ? errno : EIO;
  Tampon_.clear();
}

bool TSortieJson::Termine() {
  Vide();
  if ((std::fflush(Fichier_) != 0 || std::ferror(Fichier_)) && Erreur_ == 0)
    Erreur_ = errno != 0 ? errno : EIO;
  return Erreur_ == 0;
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
  const auto i = static_cast<std::size_t>(PremierAEchapper(s.data(), s.data() + s.size()) - s.data());
  Tampon_.append(s.substr(0, i));
  if (i < s.size()) AjouteEchappe(s.substr(i));
  Tampon_ += '"';
  VideSiPlein();
}

void TSortieJson::EchappeDepuis(std::size_t debut) {
  const char* const premier = Tampon_.data() + debut;
  const char* const fin = Tampon_.data() + Tampon_.size();
  const char* q = PremierAEchapper(premier, fin);
  if (q == fin) return;
  const std::size_t i = debut + static_cast<std::size_t>(q - premier);
  const std::string reste = Tampon_.substr(i);
  Tampon_.resize(i);
  AjouteEchappe(reste);
}

}  // namespace traject::cli
