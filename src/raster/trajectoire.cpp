#include "trajectoire.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace traject {

namespace {

// Decimal, minus sign when negative, no padding; two digits per division.
char* EcritEntier(char* p, int32_t v) {
  static constexpr char Paires[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint32_t u = static_cast<uint32_t>(v);
  if (v < 0) {
    *p++ = '-';
    u = 0u - u;
  }
  // Digits first, so they can be written from the end in place.
  const int n = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : u < 10000 ? 4 : u < 100000 ? 5 : u < 1000000 ? 6
              : u < 10000000 ? 7 : u < 100000000 ? 8 : u < 1000000000 ? 9 : 10;
  char* q = p + n;
  while (u >= 100) {
    const uint32_t k = (u % 100) * 2;
    u /= 100;
    *--q = Paires[k + 1];
    *--q = Paires[k];
  }
  if (u >= 10) {
    *--q = Paires[u * 2 + 1];
    *--q = Paires[u * 2];
  } else {
    *--q = static_cast<char>('0' + u);
  }
  p += n;
  return p;
}

// Coordinates are nearly always below 10000: their text is looked up.
struct TDecimal {
  char Chiffres[4];
  uint8_t Longueur;
};

constexpr std::array<TDecimal, 10000> ConstruitDecimaux() {
  std::array<TDecimal, 10000> t{};
  for (int v = 0; v < 10000; ++v) {
    const int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    for (int i = n - 1, u = v; i >= 0; --i, u /= 10) t[v].Chiffres[i] = static_cast<char>('0' + u % 10);
    t[v].Longueur = static_cast<uint8_t>(n);
  }
  return t;
}

constexpr auto Decimaux = ConstruitDecimaux();

char* EcritCoordonnee(char* p, int32_t v) {
  if (static_cast<uint32_t>(v) >= 10000u) return EcritEntier(p, v);
  const TDecimal& d = Decimaux[static_cast<uint32_t>(v)];
  std::memcpy(p, d.Chiffres, 4);  // the buffer has room; what lies past the digits is overwritten
  return p + d.Longueur;
}

}  // namespace

// Point numbers follow each other in a run: the last one's text, kept as
// eight bytes in one word, is counted up in place rather than written anew.
char* TListing::EcritNumero(char* p, int32_t numero) {
  if (numero < 0 || numero >= 10000000) {  // up to seven digits, so the count up fits
    DernierNumero_ = -2;
    return EcritEntier(p, numero);
  }
  if (numero == DernierNumero_ + 1) {
    uint64_t t = Numero_;
    for (int i = LongueurNumero_ - 1;; --i) {
      if (i < 0) {  // all nines: "1" before as many zeros
        t = (t << 8) | '1';
        ++LongueurNumero_;
        break;
      }
      const int decalage = 8 * i;
      if (((t >> decalage) & 0xFF) != '9') {
        t += uint64_t{1} << decalage;
        break;
      }
      t -= uint64_t{'9' - '0'} << decalage;
    }
    Numero_ = t;
  } else {
    char texte[16] = {};
    LongueurNumero_ = static_cast<int>(EcritEntier(texte, numero) - texte);
    std::memcpy(&Numero_, texte, 8);
  }
  DernierNumero_ = numero;
  std::memcpy(p, &Numero_, 8);
  return p + LongueurNumero_;
}

void TListing::Efface() {
  Taille_ = 0;
  NbLignes_ = 0;
  Debuts_.clear();
}

char* TListing::Reserve(std::size_t n) {
  if (Capacite_ - Taille_ < n) {
    const std::size_t capacite = std::max(Capacite_ * 2, Taille_ + n + 4096);
    auto texte = std::make_unique_for_overwrite<char[]>(capacite);
    if (Taille_ != 0) std::memcpy(texte.get(), Texte_.get(), Taille_);
    Texte_ = std::move(texte);
    Capacite_ = capacite;
  }
  return Texte_.get() + Taille_;
}

void TListing::Ajoute(std::string_view ligne) {
  char* p = Reserve(ligne.size() + 1);
  if (!ligne.empty()) std::memcpy(p, ligne.data(), ligne.size());
  p[ligne.size()] = '\n';
  Taille_ += ligne.size() + 1;
  ++NbLignes_;
}

void TListing::AjoutePoint(int32_t numero, int32_t x, int32_t y) {
  // Three numbers of at most 11 characters (the number copied as 12), four
  // blanks and the line feed.
  char* const debut = Reserve(48);
  char* p = EcritNumero(debut, numero);
  *p++ = ' ';
  *p++ = ' ';
  p = EcritCoordonnee(p, x);
  *p++ = ' ';
  *p++ = ' ';
  p = EcritCoordonnee(p, y);
  *p++ = '\n';
  Taille_ += static_cast<std::size_t>(p - debut);
  ++NbLignes_;
}

void TListing::IndexeLignes() const {
  if (Debuts_.size() == NbLignes_) return;
  Debuts_.clear();
  Debuts_.reserve(NbLignes_);
  const char* const texte = Texte_.get();
  for (const char* p = texte; Debuts_.size() < NbLignes_; p = std::find(p, texte + Taille_, '\n') + 1)
    Debuts_.push_back(static_cast<std::size_t>(p - texte));
}

std::string_view TListing::Ligne(std::size_t i) const {
  IndexeLignes();
  const std::size_t debut = Debuts_[i];
  const std::size_t fin = (i + 1 < Debuts_.size() ? Debuts_[i + 1] : Taille_) - 1;
  return {Texte_.get() + debut, fin - debut};
}

std::vector<std::string> TListing::Lignes() const {
  std::vector<std::string> r;
  r.reserve(NbLignes());
  for (std::size_t i = 0; i < NbLignes(); ++i) r.emplace_back(Ligne(i));
  return r;
}

std::string TListing::TexteWindows1252() const {
  std::string r = VersWindows1252(std::string_view(Texte_.get(), Taille_));
  std::string avecCrLf;
  avecCrLf.reserve(r.size() + NbLignes_);
  for (char c : r) {
    if (c == '\n') avecCrLf.push_back('\r');
    avecCrLf.push_back(c);
  }
  return avecCrLf;
}

std::string VersWindows1252(std::string_view s) {
  // Code points of 0x80..0x9F in Windows-1252; 0 where the code is unused.
  static constexpr char16_t Haut[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      n = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      n = 3;
    } else {
      cp = U'?';
      n = (c & 0xF8) == 0xF0 ? 4 : 1;
    }
    i += n;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      r.push_back(static_cast<char>(cp));
      continue;
    }
    char sortie = '?';
    for (int k = 0; k < 32; ++k)
      if (Haut[k] != 0 && Haut[k] == cp) sortie = static_cast<char>(0x80 + k);
    r.push_back(sortie);
  }
  return r;
}

void TTrajectoire::PrepareListing() {
  Listing.Efface();
  Listing.Ajoute(EnteteListing1);
  Listing.Ajoute(EnteteListing2);
}

}  // namespace traject
