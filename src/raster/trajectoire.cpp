// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/trajectoire.h"

#include <algorithm>

#include "raster/decimal.h"

namespace traject {

// Keeps the listing as blocks, one per text line or per stretch of consecutive point lines, and
// renders it as strings, Windows-1252 bytes or, separately, CSV. Additions append a block or
// lengthen the last one and advance NbLignes_, so blocks stay sorted by first line and a line
// index can be found by binary search. Suite blocks read the bound list at the moment of
// rendering, so the list must stay unchanged until Detache has copied their points into Propres_.
void TListing::Efface() {
  Blocs_.clear();
  Textes_.clear();
  Propres_.clear();
  NbLignes_ = 0;
  FinSource_ = 0;
}

void TListing::Ajoute(std::string_view ligne) {
  Blocs_.push_back({NbLignes_, static_cast<int32_t>(Textes_.size()), 0, 1, TContenuBloc::Texte});
  Textes_.emplace_back(ligne);
  ++NbLignes_;
}

void TListing::AjoutePoint(int32_t numero, int32_t x, int32_t y) {
  if (Blocs_.empty() || Blocs_.back().Contenu != TContenuBloc::Propres)
    Blocs_.push_back({NbLignes_, static_cast<int32_t>(Propres_.size()), 0, 0, TContenuBloc::Propres});
  ++Blocs_.back().Nombre;
  Propres_.push_back({numero, x, y});
  ++NbLignes_;
}

void TListing::NouvelleSuite(int32_t premier, int32_t numero, int32_t nombre) {
  Blocs_.push_back({NbLignes_, premier, numero, nombre, TContenuBloc::Suite});
  NbLignes_ += static_cast<std::size_t>(nombre);
  FinSource_ = std::max(FinSource_, static_cast<std::size_t>(premier) + static_cast<std::size_t>(nombre));
}

// Rare: a caller went back over listed entries, or cut Traj short.
void TListing::Detache() {
  for (TBloc& b : Blocs_) {
    if (b.Contenu != TContenuBloc::Suite) continue;
    const auto debut = static_cast<int32_t>(Propres_.size());
    for (int32_t k = 0; k < b.Nombre; ++k) Propres_.push_back(PointDe(b, k));
    b.Debut = debut;
    b.Contenu = TContenuBloc::Propres;
  }
  FinSource_ = 0;
}

const TListing::TBloc& TListing::BlocDe(std::size_t i) const {
  // The last block holding a line at or before i.
  const auto b = std::upper_bound(Blocs_.begin(), Blocs_.end(), i,
                                  [](std::size_t ligne, const TBloc& bloc) { return ligne < bloc.Ligne; });
  return *(b - 1);
}

TListing::TPointListe TListing::PointDe(const TBloc& b, int32_t k) const {
  if (b.Contenu == TContenuBloc::Propres) return Propres_[static_cast<std::size_t>(b.Debut + k)];
  const TPoint& p = (*Source_)[static_cast<std::size_t>(b.Debut) + static_cast<std::size_t>(k)];
  return {b.Numero + k, p.x, p.y};
}

// Writes no terminating zero and checks no room. Three numbers of up to 11 characters and four
// blanks make 37 bytes, which the 40-byte buffers hold even with CR LF added.
char* TListing::EcritLignePoint(char* p, int32_t numero, int32_t x, int32_t y) {
  p = EcritDecimal(p, numero);
  *p++ = ' ';
  *p++ = ' ';
  p = EcritDecimal(p, x);
  *p++ = ' ';
  *p++ = ' ';
  return EcritDecimal(p, y);
}

void TListing::Ecrit(const TBloc& b, int32_t k, std::string& sortie) const {
  if (b.Contenu == TContenuBloc::Texte) {
    sortie += Textes_[static_cast<std::size_t>(b.Debut)];
    return;
  }
  const TPointListe l = PointDe(b, k);
  char tampon[40];
  sortie.append(tampon, static_cast<std::size_t>(EcritLignePoint(tampon, l.Numero, l.x, l.y) - tampon));
}

char* TListing::EcritSiPointAilleurs(std::size_t i, char* p) const {
  const TBloc& b = BlocDe(i);
  if (b.Contenu == TContenuBloc::Texte) return nullptr;
  const TPointListe l = PointDe(b, static_cast<int32_t>(i - b.Ligne));
  return EcritLignePoint(p, l.Numero, l.x, l.y);
}

std::string TListing::Ligne(std::size_t i) const {
  const TBloc& b = BlocDe(i);
  std::string r;
  Ecrit(b, static_cast<int32_t>(i - b.Ligne), r);
  return r;
}

std::vector<std::string> TListing::Lignes() const {
  std::vector<std::string> r;
  r.reserve(NbLignes());
  for (const TBloc& b : Blocs_)
    for (int32_t k = 0; k < b.Nombre; ++k) Ecrit(b, k, r.emplace_back());
  return r;
}

std::string TListing::TexteWindows1252() const {
  std::string r;
  r.reserve(NbLignes_ * 24);
  for (const TBloc& b : Blocs_) {
    if (b.Contenu == TContenuBloc::Texte) {
      r += VersWindows1252(Textes_[static_cast<std::size_t>(b.Debut)]);
      r += "\r\n";
      continue;
    }
    // Digits, blanks and signs: the same in both codes.
    for (int32_t k = 0; k < b.Nombre; ++k) {
      const TPointListe l = PointDe(b, k);
      char tampon[40];
      char* fin = EcritLignePoint(tampon, l.Numero, l.x, l.y);
      *fin++ = '\r';
      *fin++ = '\n';
      r.append(tampon, static_cast<std::size_t>(fin - tampon));
    }
  }
  return r;
}

std::string TexteCsv(std::span<const TPoint> points) {
  std::string r = "n,x,y\n";
  r.reserve(r.size() + points.size() * 20);
  char tampon[40];
  int32_t n = 0;
  for (const TPoint& p : points) {
    char* q = EcritDecimal(tampon, n++);
    *q++ = ',';
    q = EcritDecimal(q, p.x);
    *q++ = ',';
    q = EcritDecimal(q, p.y);
    *q++ = '\n';
    r.append(tampon, static_cast<std::size_t>(q - tampon));
  }
  return r;
}

std::string VersWindows1252(std::string_view s) {
  // Code points of 0x80..0x9F in Windows-1252; 0 where the code is unused.
  static constexpr char16_t Haut[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string r;
  // Each character takes at least one byte and gives exactly one, so the result never outgrows the
  // input.
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      // The degree sign, C2 B0, gives (2 << 6) | 0x30 = 0xB0.
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      n = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      n = 3;
    } else {
      cp = U'?';
      // A four-byte character becomes a single '?'; a stray byte or a sequence cut off by the end
      // gives one '?' per byte.
      n = (c & 0xF8) == 0xF0 ? 4 : 1;
    }
    i += n;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      r.push_back(static_cast<char>(cp));
      continue;
    }
    char sortie = '?';
    // U+2019 stands at index 18, so it becomes 0x92.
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
