// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 1: the clicked stroke's edges and clusters, from the click outward.
// Plain pixels are walked one look-up each, a byte stored per move; junction
// pixels are flooded into their cluster, whose arms are walked in turn.
// Every pixel reached is the stroke's: nothing beyond it is read but the
// 3 x 3 squares of its pixels.
#include <array>

#include "suivi/graphe.h"
#include "suivi/voisinage.h"

namespace traject::suivi {

namespace {

constexpr std::array<uint8_t, 9> Opposes = {Station, Sud,       SudEst, Est,     NordEst,
                                            Nord,    NordOuest, Ouest,  SudOuest};
static_assert(Opposes[Nord] == Sud && Opposes[SudOuest] == NordEst && Opposes[Est] == Ouest);

// Where a walk along plain pixels stopped.
struct TFinMarche {
  TPoint Dernier;        // the edge's last pixel
  TPoint Suivant;        // the junction pixel after it, unless Bout or Retour
  uint8_t Vers = 0;      // the move from Dernier to Suivant
  int32_t Longueur = 1;  // pixels, the first included
  int64_t Blocs = 0;     // 2 x 2 blocks counted from the edge's pixels
  bool Bout = false;     // ended on an end of the stroke, Dernier
  bool Retour = false;   // came round to its first pixel: a closed curve
};

// From p, part of the edge, by move d: plain pixels while they last, each
// move stored. With Retour, a return to p ends the walk too (the first walk
// from a plain click).
template <bool Retour>
TFinMarche Marche(const TLecteurMire& lecteurDonne, TCodes& codes, TPoint p, uint8_t d) {
  // Everything the loop uses in locals whose address never escapes: the
  // byte stores of the moves may alias anything else, which would be read
  // again after each of them.
  const TLecteurMire lecteur = lecteurDonne;
  TFinMarche f;
  int32_t x = p.x, y = p.y, longueur = 1;
  int64_t blocs = 0;
  TVoisinage v = lecteur.Lit(x, y);
  blocs += HautGaucheDeBloc(MasqueDe(v));
  std::size_t libres = 0, ecrits = 0;
  uint8_t* place = codes.Place(libres);
  bool bout = false, retour = false;
  for (;;) {
    const int32_t nx = x + DxDirection[d], ny = y + DyDirection[d];
    if (Retour && nx == p.x && ny == p.y) {
      retour = true;
      break;
    }
    v = lecteur.Suit(v, nx, ny, d);
    const uint8_t e = Pas9[v][d];
    const uint8_t suite = e & 15;
    if (ecrits == libres) [[unlikely]] {
      codes.Ecrits(ecrits);
      place = codes.Place(libres);
      ecrits = 0;
    }
    // Straight on, nearly always: a branch the processor predicts, so the
    // next step need not wait for this one's look-up.
    if (suite == d) [[likely]] {
      place[ecrits++] = d;
      ++longueur;
      blocs += (e & PasBloc) != 0;
      x = nx, y = ny;
      continue;
    }
    if (suite == Station) [[unlikely]] {
      if (e & PasBout) {
        // An end of the stroke: the edge's last pixel.
        place[ecrits++] = d;
        ++longueur;
        blocs += (e & PasBloc) != 0;
        x = nx, y = ny;
        bout = true;
      } else {
        f.Suivant = {nx, ny};
        f.Vers = d;
      }
      break;
    }
    place[ecrits++] = d;
    ++longueur;
    blocs += (e & PasBloc) != 0;
    x = nx, y = ny;
    d = suite;
  }
  codes.Ecrits(ecrits);
  f.Dernier = {x, y};
  f.Longueur = longueur;
  f.Blocs = blocs;
  f.Bout = bout;
  f.Retour = retour;
  return f;
}

// The only neighbour of an end, or the first of a plain pixel's two, in
// code order.
uint8_t PremierVoisin(TMasque m) {
  const TMasque r = Reduit(m);
  for (uint8_t d = 1; d <= 8; ++d)
    if (r & Bit(static_cast<TDirection>(d))) return d;
  return Station;
}

}  // namespace

void TGraphe::Construit(const TVueImage& bmp, TCouleur couleur, TPoint s) {
  Bmp_ = bmp;
  Couleur_ = couleur;
  Clic_ = s;
  Aretes_.clear();
  Amas_.clear();
  File_.clear();
  Codes_.Vide();
  PixelsAmas_.Vide();
  Bras_.Vide();
  Pool_.clear();
  NbPixels_ = NbBlocs_ = 0;
  Final_ = false;
  Mesures_.clear();
  AreteClic_ = Aucun;
  DistanceClic_ = -1;
  CleClic_ = 0;

  const TMasque m = Masque(s);
  const int degre = Degres[m];
  if (degre == 0) {
    TArete a;
    a.Debut = a.Fin = s;
    a.Longueur = 1;
    Aretes_.push_back(a);
    AreteClic_ = 0;
    DistanceClic_ = 0;
    NbPixels_ = 1;
    return;
  }
  if (degre >= 3) {
    AmasDe(s);
  } else if (degre == 1) {
    AreteClic_ = MarcheArete(s, Station, Aucun, {});
    DistanceClic_ = 0;
  } else {
    // A plain click: walked one way to the edge's end, its moves then
    // turned round to run from that end to the click, and walked on the
    // other way from the click: each pixel once.
    const std::size_t debut = Codes_.Taille();
    const uint8_t premier = PremierVoisin(m);
    const TFinMarche f = Marche<true>(Lecteur(), Codes_, s, premier);
    if (f.Retour) {
      TArete a;
      a.Debut = s;
      a.Fin = f.Dernier;
      a.Longueur = f.Longueur;
      a.Codes = debut;
      a.Fermee = true;
      Aretes_.push_back(a);
      AreteClic_ = 0;
      DistanceClic_ = 0;
      NbPixels_ = f.Longueur;
      NbBlocs_ = f.Blocs;
      return;
    }
    Codes_.Retourne(debut, static_cast<std::size_t>(f.Longueur - 1));
    const TFinMarche g = Marche<false>(Lecteur(), Codes_, s, Suites[m][premier]);
    TArete a;
    a.Debut = f.Dernier;
    a.Fin = g.Dernier;
    a.Longueur = f.Longueur + g.Longueur - 1;
    a.Codes = debut;
    NbPixels_ = a.Longueur;
    NbBlocs_ = f.Blocs + g.Blocs - HautGaucheDeBloc(m);
    AreteClic_ = 0;
    DistanceClic_ = f.Longueur - 1;
    Aretes_.push_back(a);
    // Each end that touches a cluster: the cluster, flooded.
    for (const auto& [fin, cote] : {std::pair<const TFinMarche*, int>{&f, 0}, {&g, 1}}) {
      if (fin->Bout) continue;
      const int32_t c = AmasDe(fin->Suivant);
      Aretes_[0].Amas[cote] = c;
      Aretes_[0].Attache[cote] = fin->Suivant;
      Bras_.Ecrit(CleBras(fin->Dernier, fin->Vers), cote);
      Amas_[static_cast<std::size_t>(c)].Bras.push_back({0, static_cast<uint8_t>(cote)});
    }
  }
  while (!File_.empty()) {
    const int32_t a = File_.back();
    File_.pop_back();
    Explore(a);
  }
}

TPositionClic TGraphe::Clic() const {
  TPositionClic p;
  if (AreteClic_ != Aucun) {
    p.Arete = AreteClic_;
    p.Indice = DistanceClic_;
  } else if (DistanceClic_ >= 0) {
    const int32_t v = Bras_.Lit(CleClic_);
    p.Arete = v / 2;
    const TArete& a = Aretes_[static_cast<std::size_t>(p.Arete)];
    p.Indice = v % 2 == 0 ? DistanceClic_ : a.Longueur - 1 - DistanceClic_;
  } else {
    p.Amas = Racine(PixelsAmas_.Lit(Indice(Clic_)));
    return p;
  }
  const TArete& a = Aretes_[static_cast<std::size_t>(p.Arete)];
  if (a.Absorbee) {
    p.Amas = Racine(a.Amas[0] != Aucun ? a.Amas[0] : a.Amas[1]);
    p.Arete = Aucun;
  }
  return p;
}

// The cluster of junction pixel j: found, or flooded from j through the
// junction pixels that touch it and queued for its arms.
int32_t TGraphe::AmasDe(TPoint j) {
  if (const int32_t a = PixelsAmas_.Lit(Indice(j)); a != TTablePixels::Absent) return a;
  const auto id = static_cast<int32_t>(Amas_.size());
  Amas_.emplace_back();
  TAmas& amas = Amas_.back();
  amas.Parent = id;
  PixelsAmas_.Ecrit(Indice(j), id);
  amas.Pixels.push_back(j);
  for (std::size_t k = 0; k < amas.Pixels.size(); ++k) {
    const TPoint p = amas.Pixels[k];
    const TMasque m = Masque(p);
    amas.Pleins += m == 0xFF;
    NbBlocs_ += HautGaucheDeBloc(m);
    for (uint8_t d = 1; d <= 8; ++d) {
      if (!(m & Bit(static_cast<TDirection>(d)))) continue;
      const TPoint u{p.x + DxDirection[d], p.y + DyDirection[d]};
      if (PixelsAmas_.Lit(Indice(u)) != TTablePixels::Absent || Degres[Masque(u)] < 3) continue;
      PixelsAmas_.Ecrit(Indice(u), id);
      amas.Pixels.push_back(u);
    }
  }
  NbPixels_ += static_cast<int64_t>(amas.Pixels.size());
  File_.push_back(id);
  return id;
}

// Walks every arm of the cluster not walked yet.
void TGraphe::Explore(int32_t amas) {
  for (std::size_t k = 0; k < Amas_[static_cast<std::size_t>(amas)].Pixels.size(); ++k) {
    const TPoint j = Amas_[static_cast<std::size_t>(amas)].Pixels[k];
    const TMasque r = Reduit(Masque(j));
    for (uint8_t d = 1; d <= 8; ++d) {
      if (!(r & Bit(static_cast<TDirection>(d)))) continue;
      const TPoint u{j.x + DxDirection[d], j.y + DyDirection[d]};
      if (PixelsAmas_.Lit(Indice(u)) != TTablePixels::Absent) continue;
      if (Bras_.Lit(CleBras(u, Opposes[d])) != TTablePixels::Absent) continue;
      MarcheArete(u, Opposes[d], amas, j);
    }
  }
}

// The edge whose first pixel is q, entered from venue (the move back to the
// cluster pixel attache of cluster amas; Station when q is an end).
int32_t TGraphe::MarcheArete(TPoint q, uint8_t venue, int32_t amas, TPoint attache) {
  const auto id = static_cast<int32_t>(Aretes_.size());
  TArete a;
  a.Debut = q;
  a.Codes = Codes_.Taille();
  a.Amas[0] = amas;
  a.Attache[0] = attache;
  const TMasque m = Masque(q);
  TFinMarche f;
  if (venue == Station) {
    f = Marche<false>(Lecteur(), Codes_, q, PremierVoisin(m));
  } else if (Degres[m] <= 1) {
    f.Dernier = q;
    f.Bout = true;
    f.Blocs = HautGaucheDeBloc(m);
  } else {
    f = Marche<false>(Lecteur(), Codes_, q, Suites[m][venue]);
  }
  a.Fin = f.Dernier;
  a.Longueur = f.Longueur;
  NbPixels_ += f.Longueur;
  NbBlocs_ += f.Blocs;
  if (amas != Aucun) {
    Bras_.Ecrit(CleBras(q, venue), 2 * id);
    Amas_[static_cast<std::size_t>(amas)].Bras.push_back({id, 0});
  }
  if (!f.Bout) {
    a.Attache[1] = f.Suivant;
    a.Amas[1] = AmasDe(f.Suivant);
    Bras_.Ecrit(CleBras(f.Dernier, f.Vers), 2 * id + 1);
    Amas_[static_cast<std::size_t>(a.Amas[1])].Bras.push_back({id, 1});
  }
  Aretes_.push_back(a);
  return id;
}

TPoint TGraphe::PixelDe(const TArete& a, int32_t k) const {
  TPoint p = a.Debut;
  Codes_.Parcourt(a.Codes, static_cast<std::size_t>(k), [&](uint8_t d) {
    p.x += DxDirection[d];
    p.y += DyDirection[d];
  });
  return p;
}

void TGraphe::PixelsDe(const TArete& a, std::vector<TPoint>& out) const {
  TPoint p = a.Debut;
  out.push_back(p);
  Codes_.Parcourt(a.Codes, static_cast<std::size_t>(a.Longueur - 1), [&](uint8_t d) {
    p.x += DxDirection[d];
    p.y += DyDirection[d];
    out.push_back(p);
  });
}

int32_t TGraphe::Racine(int32_t a) const {
  if (a == Aucun) return Aucun;
  while (Amas_[static_cast<std::size_t>(a)].Parent != a) a = Amas_[static_cast<std::size_t>(a)].Parent;
  return a;
}

}  // namespace traject::suivi
