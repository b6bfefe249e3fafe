// SPDX-License-Identifier: GPL-3.0-or-later
#include "numerisation/toutes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "measures/mesures.h"
#include "raster/ensemble_pixels.h"
#include "raster/pixels.h"

namespace traject {

namespace {

using THorloge = std::chrono::steady_clock;

uint64_t Mot(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Asks the memory for the blocks of row y that hold ink, into the second
// level of cache. Inline: as a function of its own, GCC takes it for one
// without effect and drops it.
[[gnu::always_inline]] inline void Precharge(const TVueImage& bmp, const TEncre& encre, int32_t y) {
  constexpr std::size_t Octets = 3 * TEncre::PixelsParBloc;
  const uint8_t* ligne = bmp.Ligne(y);
  const uint64_t* mots = encre.Ligne(y);
  for (std::size_t k = 0; k < encre.MotsParLigne(); ++k)
    for (uint64_t m = mots[k]; m != 0; m &= m - 1) {
      const uint8_t* p = ligne + (64 * k + static_cast<std::size_t>(std::countr_zero(m))) * Octets;
      __builtin_prefetch(p, 0, 1);
      __builtin_prefetch(p + Octets - 1, 0, 1);
    }
}

bool AvantEnBalayage(TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

// A position the tracer gives in a view whose origin is (ox, oy); -1, an end
// not found, stays -1.
TPoint VersImage(TPoint p, int32_t ox, int32_t oy) {
  if (p.x == -1 && p.y == -1) return p;
  return {p.x + ox, p.y + oy};
}

// One bit per pixel of a curve's box: only the box is cleared for each
// curve.
using TPlan = TEnsemblePixels;

}  // namespace

struct TToutesTrajectoires::TEtat {
  const TVueImage* Bmp = nullptr;
  const TReceveur* Recoit = nullptr;
  TCouleur CouleurSuivie = 0;
  TSuivi Suivi = TSuivi::Exact;
  TBilanToutes Bilan;
  THorloge::duration DureeReceveur{};

  // The curves being found, row after row: a union-find of what the rows
  // above hold. A curve keeps its first pixel, its first end, its box and
  // its size; its pixels are looked for in its box only when needed.
  struct TComposante {
    int32_t Parent;
    TCouleur Couleur;
    int64_t Premier;  // raster index of its first pixel
    int64_t Bout;     // of its first end (one neighbour of its colour), or -1
    int32_t yDernier;
    int32_t xMin, xMax, yMin, yMax;
    int64_t Taille;
  };
  // A pixel of one of the last two rows, with its neighbours met so far.
  // Pixel x of a row is case x + 1: the cases on either side stand for the
  // pixels beyond the border, of no row.
  struct TCase {
    int32_t Composante, y;
    uint32_t Voisins;
    TCouleur Couleur;
  };
  std::vector<TComposante> Composantes;
  std::vector<TCase> LignePrec, LigneCour;
  std::vector<int32_t> XPrec, XCour;                // their pixels' columns
  std::vector<int32_t> Actives;                     // curves with a pixel in the row before
  std::vector<std::pair<int64_t, int32_t>> Finies;  // whole ones, by first pixel, a heap

  // The tracer of every run, and what it reports.
  TRapportsEnregistres RapportsSuivi;
  TNumeriseur Numeriseur{RapportsSuivi};

  // The curve in hand.
  TCouleur Couleur = 0;
  TPoint Premier;
  int64_t Taille = 0;
  int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  TPlan Releve;   // held by a trajectory
  TPlan Courant;  // held by the stretch being cut out of a run
  int64_t NbReleves = 0;
  // What its runs cost: the points they recorded, kept or not, or the
  // pixels an extended run read when more (it reads its whole stroke
  // however little of it is left to record).
  int64_t Parcourus = 0;
  // Its pixels and ends in raster order, once looked for.
  std::vector<TPoint> Pixels, Extremites, Pile;
  TPlan Membre;
  bool MembreFait = false;
  // Its pixels not recorded yet, alone, in its box widened by one pixel.
  TImage24 Reste;
  int32_t xReste = 0, yReste = 0;
  bool ResteFait = false;

  // A stretch of a run, and the held junction pixels met since its last new
  // point, kept only if a new point follows them.
  std::vector<TPoint> Morceau, Attente;
  // The trajectory made of a stretch, and its run's branches.
  TTrajectoire TrajMorceau;
  TRapportsEnregistres RapportsMorceau;
  std::vector<TPoint> BranchesMorceau;

  int32_t Racine(int32_t i) {
    while (Composantes[static_cast<std::size_t>(i)].Parent != i) {
      auto& c = Composantes[static_cast<std::size_t>(i)];
      c.Parent = Composantes[static_cast<std::size_t>(c.Parent)].Parent;  // halves the path
      i = c.Parent;
    }
    return i;
  }
  // Before its pixels are looked for, by colour in its box: the first run's
  // walk is checked to hold together meanwhile (CherchePixels).
  bool DeLaCourbe(TPoint p) const {
    if (MembreFait) return Membre.Contient(p) && Membre.Teste(p);
    return Releve.Contient(p) && CouleurPixel(*Bmp, p.x, p.y) == Couleur;
  }
  bool Jonction(TPoint p) const {
    TMire m;
    LitMire(*Bmp, p.x, p.y, Couleur, m);
    return m.S >= 4;  // the pixel and three neighbours or more
  }

  void Balaye(TZone zone, const TEncre* encre);
  void LigneEntiere(int32_t y, TZone zone);
  void LigneEncree(int32_t y, TZone zone, const uint64_t* mots, std::size_t nbMots);
  // The eight pixels from (x, y), at p: those that are not black.
  void Bloc(const uint8_t* p, int32_t x, int32_t y) {
    uint32_t encre = 0;
    for (int i = 0; i < TEncre::PixelsParBloc; ++i)
      encre |= static_cast<uint32_t>((p[3 * i] | p[3 * i + 1] | p[3 * i + 2]) != 0) << i;
    for (; encre != 0; encre &= encre - 1) {
      const int i = std::countr_zero(encre);
      Pixel(x + i, y, LitPixel(p + 3 * i));
    }
  }
  void Pixel(int32_t x, int32_t y, TCouleur c);
  void Pixel(int32_t x, int32_t y) {
    Pixel(x, y, LitPixel(Bmp->Ligne(y) + 3 * static_cast<std::ptrdiff_t>(x)));
  }
  int32_t Unit(int32_t a, int32_t b);
  void Bouts(const std::vector<TCase>& ligne, const std::vector<int32_t>& colonnes, int32_t y);
  void FinDeLigne(int32_t y, bool derniere);
  void TraiteCourbe(int32_t composante);
  void CherchePixels();
  void Digitalise();
  void PrepareReste();
  void Suit(TPoint depart, bool surLeReste);
  void Garde(const TResultat& r, const TRapportsEnregistres& rapports, const TTrajectoire& t, TPoint depart,
             int32_t ox, int32_t oy, bool deplace);
  void Releve1(TPoint p) {
    Releve.Pose(p);
    ++NbReleves;
    if (ResteFait) Reste.Pixel(p.x - xReste, p.y - yReste, clNoir);
  }
  // run: the result the stretch was cut from, its view's origin at (ox, oy);
  // none for a lone pixel.
  void EmetMorceau(TPoint depart, TPoint e1, TPoint e2, std::string_view info, THorloge::duration duree,
                   const TResultat* run = nullptr, int32_t ox = 0, int32_t oy = 0);
  void Emet(const TTrajectoireTrouvee& t) {
    const auto debut = THorloge::now();
    (*Recoit)(t);
    DureeReceveur += THorloge::now() - debut;
    ++Bilan.Trajectoires;
  }
};

TToutesTrajectoires::TToutesTrajectoires() : Etat_(std::make_unique<TEtat>()) {}
TToutesTrajectoires::~TToutesTrajectoires() = default;

TBilanToutes TToutesTrajectoires::Numerise(const TVueImage& bmp, TCouleur couleur, const TReceveur& recoit,
                                           TSuivi suivi) {
  return Numerise(bmp, couleur, recoit, suivi, {0, 0, bmp.Largeur - 1, bmp.Hauteur - 1});
}

TBilanToutes TToutesTrajectoires::Numerise(const TVueImage& bmp, const TEncre& encre, TCouleur couleur,
                                           const TReceveur& recoit, TSuivi suivi) {
  return Numerise(bmp, couleur, recoit, suivi, {0, 0, bmp.Largeur - 1, bmp.Hauteur - 1},
                  encre.Pour(bmp) ? &encre : nullptr);
}

TBilanToutes TToutesTrajectoires::Numerise(const TVueImage& bmp, TCouleur couleur, const TReceveur& recoit,
                                           TSuivi suivi, TZone zone) {
  return Numerise(bmp, couleur, recoit, suivi, zone, nullptr);
}

TBilanToutes TToutesTrajectoires::Numerise(const TVueImage& bmp, TCouleur couleur, const TReceveur& recoit,
                                           TSuivi suivi, TZone zone, const TEncre* encre) {
  TEtat& e = *Etat_;
  const auto debut = THorloge::now();
  e.Suivi = suivi;
  e.Bmp = &bmp;
  e.Recoit = &recoit;
  e.CouleurSuivie = couleur;
  e.Bilan = {};
  e.DureeReceveur = {};
  zone.x0 = std::max(zone.x0, 0);
  zone.y0 = std::max(zone.y0, 0);
  zone.x1 = std::min(zone.x1, bmp.Largeur - 1);
  zone.y1 = std::min(zone.y1, bmp.Hauteur - 1);
  // The picture stays as it is for the whole call; forgotten on the way
  // out, however it ends.
  e.Numeriseur.FondFixe(0, &bmp);
  struct TOubli {
    TNumeriseur& N;
    ~TOubli() { N.FondFixe(0, nullptr), N.FondFixe(1, nullptr); }
  } oubli{e.Numeriseur};
  e.Balaye(zone, encre);
  e.Bilan.Duree = THorloge::now() - debut - e.DureeReceveur;
  e.Bmp = nullptr;
  e.Recoit = nullptr;
  return e.Bilan;
}

// One pass down the rows. A pixel joins the curve of its neighbours of the
// same colour to the west and in the row above, merging them when it meets
// several; a curve with no pixel in the last row read is whole. Each curve
// is digitized once no curve found before it is still growing: its rows are
// then still in the cache, and the curves come out in raster order of their
// first pixels. The picture is read once, in order, or, with its ink noted,
// only where it holds ink.
void TToutesTrajectoires::TEtat::Balaye(TZone zone, const TEncre* encre) {
  const int32_t w = std::max(Bmp->Largeur, 0);
  Composantes.clear();
  Actives.clear();
  Finies.clear();
  XPrec.clear();
  XCour.clear();
  LignePrec.assign(static_cast<std::size_t>(w) + 2, {-1, INT32_MIN, 0, clNoir});  // of no row
  LigneCour.assign(static_cast<std::size_t>(w) + 2, {-1, INT32_MIN, 0, clNoir});
  if (zone.x1 < zone.x0) return;
  // Rows this far ahead have their ink asked of the memory: read in order,
  // the blocks are too far apart for the processor to guess them.
  constexpr int32_t Avance = 8;
  if (encre != nullptr)
    for (int32_t y = zone.y0; y < std::min(zone.y0 + Avance, zone.y1 + 1); ++y) Precharge(*Bmp, *encre, y);
  for (int32_t y = zone.y0; y <= zone.y1; ++y) {
    if (encre != nullptr && y + Avance <= zone.y1) Precharge(*Bmp, *encre, y + Avance);
    if (encre != nullptr)
      LigneEncree(y, zone, encre->Ligne(y), encre->MotsParLigne());
    else
      LigneEntiere(y, zone);
    FinDeLigne(y, y == zone.y1);
    std::swap(LignePrec, LigneCour);
    std::swap(XPrec, XCour);
    XCour.clear();
  }
}

void TToutesTrajectoires::TEtat::LigneEntiere(int32_t y, TZone zone) {
  constexpr int32_t N = TEncre::PixelsParBloc;
  const uint8_t* ligne = Bmp->Ligne(y);
  // Eight pixels at a time over the black background.
  int32_t x = zone.x0;
  for (; x + N - 1 <= zone.x1; x += N) {
    const uint8_t* p = ligne + 3 * static_cast<std::ptrdiff_t>(x);
    if ((Mot(p) | Mot(p + 8) | Mot(p + 16)) == 0) continue;
    Bloc(p, x, y);
  }
  for (; x <= zone.x1; ++x) Pixel(x, y);
}

// The blocks of eight pixels the ink says hold something, in the zone.
void TToutesTrajectoires::TEtat::LigneEncree(int32_t y, TZone zone, const uint64_t* mots,
                                             std::size_t nbMots) {
  constexpr int32_t N = TEncre::PixelsParBloc;
  const uint8_t* ligne = Bmp->Ligne(y);
  for (std::size_t k = 0; k < nbMots; ++k) {
    for (uint64_t m = mots[k]; m != 0; m &= m - 1) {
      const auto x0 = static_cast<int32_t>((64 * k + static_cast<std::size_t>(std::countr_zero(m))) * N);
      if (x0 + N - 1 > zone.x1 || x0 < zone.x0) {
        // Cut by the zone or the row's end: pixel by pixel.
        for (int32_t x = std::max(x0, zone.x0); x <= std::min(x0 + N - 1, zone.x1); ++x) Pixel(x, y);
        continue;
      }
      Bloc(ligne + 3 * static_cast<std::ptrdiff_t>(x0), x0, y);
    }
  }
}

void TToutesTrajectoires::TEtat::Pixel(int32_t x, int32_t y, TCouleur c) {
  if (c == clNoir || (CouleurSuivie != 0 && c != CouleurSuivie)) return;
  // The neighbours met before it, west and in the row above, of its colour.
  // Each pair of neighbours is met once, from the later pixel.
  TCase* const ici = &LigneCour[static_cast<std::size_t>(x) + 1];
  TCase *const o = ici - 1, *const no = &LignePrec[static_cast<std::size_t>(x)], *const n = no + 1,
               *const ne = no + 2;
  // & rather than &&: no branch to mispredict.
  const bool bo = (o->y == y) & (o->Couleur == c), bno = (no->y == y - 1) & (no->Couleur == c),
             bn = (n->y == y - 1) & (n->Couleur == c), bne = (ne->y == y - 1) & (ne->Couleur == c);
  o->Voisins += bo, no->Voisins += bno, n->Voisins += bn, ne->Voisins += bne;
  // The west, north-west and north neighbours touch one another, and the
  // north-east one touches the north one: two curves meet here only when
  // the north-east neighbour is there without the north one.
  const TCase* const ouest = bo ? o : bno ? no : bn ? n : nullptr;
  int32_t id;
  if (ouest == nullptr && !bne) {
    id = static_cast<int32_t>(Composantes.size());
    Composantes.push_back({id, c, static_cast<int64_t>(y) * Bmp->Largeur + x, -1, y, x, x, y, y, 1});
    Actives.push_back(id);
  } else {
    id = Racine(ouest != nullptr ? ouest->Composante : ne->Composante);
    if (ouest != nullptr && bne && !bn) {
      const int32_t r = Racine(ne->Composante);
      if (r != id) id = Unit(id, r);
    }
    TComposante& k = Composantes[static_cast<std::size_t>(id)];
    ++k.Taille;
    k.yDernier = y;
    k.xMin = std::min(k.xMin, x);
    k.xMax = std::max(k.xMax, x);
    k.yMax = y;
  }
  *ici = {id, y, static_cast<uint32_t>(bo + bno + bn + bne), c};
  XCour.push_back(x);
}

// Merges two curves into the larger one.
int32_t TToutesTrajectoires::TEtat::Unit(int32_t a, int32_t b) {
  TComposante* g = &Composantes[static_cast<std::size_t>(a)];
  TComposante* p = &Composantes[static_cast<std::size_t>(b)];
  if (g->Taille < p->Taille) std::swap(g, p);
  p->Parent = g->Parent;
  g->Taille += p->Taille;
  g->Premier = std::min(g->Premier, p->Premier);
  if (p->Bout >= 0 && (g->Bout < 0 || p->Bout < g->Bout)) g->Bout = p->Bout;
  g->yDernier = std::max(g->yDernier, p->yDernier);
  g->xMin = std::min(g->xMin, p->xMin);
  g->xMax = std::max(g->xMax, p->xMax);
  g->yMin = std::min(g->yMin, p->yMin);
  g->yMax = std::max(g->yMax, p->yMax);
  return g->Parent;
}

// Row y, whose pixels' neighbours are all met now: its ends. Rows come in
// order, so the first end a curve is given is its first in raster order.
void TToutesTrajectoires::TEtat::Bouts(const std::vector<TCase>& ligne, const std::vector<int32_t>& colonnes,
                                       int32_t y) {
  for (const int32_t x : colonnes) {
    const TCase& k = ligne[static_cast<std::size_t>(x) + 1];
    if (k.Voisins != 1) continue;
    TComposante& c = Composantes[static_cast<std::size_t>(Racine(k.Composante))];
    if (c.Bout < 0) c.Bout = static_cast<int64_t>(y) * Bmp->Largeur + x;
  }
}

void TToutesTrajectoires::TEtat::FinDeLigne(int32_t y, bool derniere) {
  Bouts(LignePrec, XPrec, y - 1);
  if (derniere) Bouts(LigneCour, XCour, y);
  int64_t premierActif = INT64_MAX;
  std::size_t n = 0;
  for (const int32_t id : Actives) {
    const TComposante& k = Composantes[static_cast<std::size_t>(id)];
    if (k.Parent != id) continue;  // merged into another
    if (k.yDernier < y || derniere) {
      Finies.push_back({-k.Premier, id});
      std::push_heap(Finies.begin(), Finies.end());
      continue;
    }
    premierActif = std::min(premierActif, k.Premier);
    Actives[n++] = id;
  }
  Actives.resize(n);
  while (!Finies.empty() && -Finies.front().first < premierActif) {
    const int32_t id = Finies.front().second;
    std::pop_heap(Finies.begin(), Finies.end());
    Finies.pop_back();
    TraiteCourbe(id);
  }
}

void TToutesTrajectoires::TEtat::TraiteCourbe(int32_t composante) {
  const TComposante& k = Composantes[static_cast<std::size_t>(composante)];
  const int32_t w = Bmp->Largeur;
  Couleur = k.Couleur;
  Taille = k.Taille;
  Premier = {static_cast<int32_t>(k.Premier % w), static_cast<int32_t>(k.Premier / w)};
  xMin = k.xMin, xMax = k.xMax, yMin = k.yMin, yMax = k.yMax;
  Releve.Prepare(xMin, yMin, xMax - xMin + 1, yMax - yMin + 1);
  MembreFait = false;
  NbReleves = 0;
  Parcourus = 0;
  ResteFait = false;
  ++Bilan.Courbes;
  Bilan.Pixels += Taille;
  const TPoint depart =
      k.Bout >= 0 ? TPoint{static_cast<int32_t>(k.Bout % w), static_cast<int32_t>(k.Bout / w)} : Premier;
  Suit(depart, false);
  if (NbReleves < Taille) Digitalise();
}

// The curve's pixels, from its first one through its 8-neighbours, and its
// ends, in raster order; the count of those recorded is redone on them.
void TToutesTrajectoires::TEtat::CherchePixels() {
  if (MembreFait) return;
  Membre.Prepare(xMin, yMin, xMax - xMin + 1, yMax - yMin + 1);
  Courant.Prepare(xMin, yMin, xMax - xMin + 1, yMax - yMin + 1);
  Pixels.clear();
  Extremites.clear();
  Pile.assign(1, Premier);
  Membre.Pose(Premier);
  TMire m;
  while (!Pile.empty()) {
    const TPoint p = Pile.back();
    Pile.pop_back();
    Pixels.push_back(p);
    TMasque voisins = LitMire(*Bmp, p.x, p.y, Couleur, m);
    if (m.S == 2) Extremites.push_back(p);
    while (voisins != 0) {
      const TPas pas = Pas(static_cast<uint8_t>(std::countr_zero(voisins) + 1));
      voisins = static_cast<TMasque>(voisins & (voisins - 1));
      const TPoint v{p.x + pas.dx, p.y + pas.dy};
      if (Membre.Teste(v)) continue;
      Membre.Pose(v);
      Pile.push_back(v);
    }
  }
  MembreFait = true;
  // Counted by colour, a walk that jumped may have taken a pixel of another
  // curve of that colour in the box; its bit is never asked again, since
  // every test asks Membre first from now on.
  NbReleves = 0;
  for (const TPoint p : Pixels)
    if (Releve.Teste(p)) ++NbReleves;
  std::sort(Pixels.begin(), Pixels.end(), AvantEnBalayage);
  std::sort(Extremites.begin(), Extremites.end(), AvantEnBalayage);
}

void TToutesTrajectoires::TEtat::Digitalise() {
  CherchePixels();
  std::size_t ie = 0, ip = 0;
  TPoint precedent = Extremites.empty() ? Premier : Extremites.front();  // the first run's start
  const int64_t budget = 4 * Taille + 4096;
  while (NbReleves < Taille) {
    while (ie < Extremites.size() && Releve.Teste(Extremites[ie])) ++ie;
    while (ip < Pixels.size() && Releve.Teste(Pixels[ip])) ++ip;
    const TPoint s = ie < Extremites.size() ? Extremites[ie] : Pixels[ip];
    const int64_t avant = NbReleves;
    // The same start again walks as before: what it left, it leaves.
    if (!(s == precedent) && Parcourus <= budget) Suit(s, false);
    if (NbReleves == avant) Suit(s, true);
    if (NbReleves == avant) {
      // Not even alone (the tracer stepped off the curve at once): the pixel
      // is its own trajectory, so that the loop ends and nothing is lost.
      Morceau.assign(1, s);
      Releve1(s);
      EmetMorceau(s, s, s, InfoVide, {});
    }
    precedent = s;
  }
}

void TToutesTrajectoires::TEtat::PrepareReste() {
  if (ResteFait) return;
  xReste = std::max(0, xMin - 1);
  yReste = std::max(0, yMin - 1);
  const int32_t x1 = std::min(Bmp->Largeur - 1, xMax + 1), y1 = std::min(Bmp->Hauteur - 1, yMax + 1);
  // The margin keeps the curve off the box's border except where it touches
  // the picture's, so the tracer's border rules apply as in the picture.
  Reste = TImage24(x1 - xReste + 1, y1 - yReste + 1);
  for (const TPoint p : Pixels)
    if (!Releve.Teste(p)) Reste.Pixel(p.x - xReste, p.y - yReste, Couleur);
  ResteFait = true;
  // The rest holds black and the curve's colour alone, however many of its
  // pixels are taken since: on black, unless that colour is a page's white.
  const TVueImage vue = Reste.Vue();
  if (Couleur != RVB(255, 255, 255))
    Numeriseur.FondFixe(1, &vue, 1);
  else
    Numeriseur.FondFixe(1, nullptr);
}

void TToutesTrajectoires::TEtat::Suit(TPoint depart, bool surLeReste) {
  // As a fresh tracer starts: no direction carries over from the run
  // before, so a trajectory does not depend on the curves met before it.
  RapportsSuivi.Recommence();
  Numeriseur.Traceur.DirSuiv = Numeriseur.Traceur.DirAnte = Station;
  TVueImage vue = *Bmp;
  int32_t ox = 0, oy = 0;
  if (surLeReste) {
    PrepareReste();
    vue = Reste.Vue();
    ox = xReste;
    oy = yReste;
  }
  const int64_t rejeux = Numeriseur.Traceur.NbRejeux;
  const TResultat r = Numeriseur.Numerise(vue, Couleur, depart.x - ox, depart.y - oy, Suivi);
  RapportsSuivi.OteEtiquettesVides();
  ++Bilan.Suivis;
  const int64_t parcourus = std::max(static_cast<int64_t>(r.Points.size()),
                                     Suivi == TSuivi::Etendu ? Numeriseur.Suiveur.PixelsLus() : int64_t{0});
  Parcourus += parcourus;
  Bilan.Parcourus += parcourus;
  // A replayed run walked a plain curve from its start: its points are
  // pixels of the curve, one after the other, each once (a closed one's
  // first again at the end). When they are the whole curve, nothing is left
  // to find, and no pixel need be marked.
  if (!surLeReste && NbReleves == 0 && Numeriseur.Traceur.NbRejeux != rejeux) {
    const bool ferme = r.Points.size() > 1 && r.Points.front() == r.Points.back();
    if (static_cast<int64_t>(r.Points.size()) - ferme == Taille) {
      NbReleves = Taille;
      Emet({Couleur, depart, r, RapportsSuivi, Numeriseur.Trajectoire});
      return;
    }
  }
  Garde(r, RapportsSuivi, Numeriseur.Trajectoire, depart, ox, oy, surLeReste);
}

void TToutesTrajectoires::TEtat::Garde(const TResultat& r, const TRapportsEnregistres& rapports,
                                       const TTrajectoire& t, TPoint depart, int32_t ox, int32_t oy,
                                       bool deplace) {
  if (NbReleves == 0 && !deplace) {
    // The curve's first run: all of it is new, and it goes out as it came,
    // unless it recorded none of the curve (on a blob the tracer may step
    // off it at once), or a point off the curve (a jump onto another curve
    // of its colour): then it is cut as a later run is.
    bool saut = false;
    for (std::size_t i = 1; i < r.Points.size() && !saut; ++i)
      saut =
          std::abs(r.Points[i].x - r.Points[i - 1].x) > 1 || std::abs(r.Points[i].y - r.Points[i - 1].y) > 1;
    if (saut) CherchePixels();
    bool dehors = false;
    for (const TPoint p : r.Points) dehors = dehors || !DeLaCourbe(p);
    if (!dehors) {
      for (const TPoint p : r.Points)
        if (!Releve.Teste(p)) Releve1(p);
      if (NbReleves > 0) Emet({Couleur, depart, r, rapports, t});
      return;
    }
    CherchePixels();  // the stretches need the curve's own pixels
  }

  const std::size_t n = r.Points.size();
  Morceau.clear();
  Attente.clear();
  bool ouvert = false, tenuRencontre = false;
  std::size_t premier = 0, dernier = 0;
  int64_t nouveaux = 0;
  auto ferme = [&] {
    for (const TPoint p : Morceau) Courant.Ote(p);
    if (nouveaux > 0) {
      const bool entier = premier == 0 && dernier + 1 == n && !tenuRencontre;
      if (entier && !deplace) {
        Emet({Couleur, depart, r, rapports, t});
      } else {
        const TPoint e1 = premier == 0 ? VersImage(r.E1, ox, oy) : Morceau.front();
        const TPoint e2 = dernier + 1 == n ? VersImage(r.E2, ox, oy) : Morceau.back();
        EmetMorceau(depart, e1, e2, entier ? std::string_view(rapports.TexteInfo) : InfoVide, r.Duree, &r, ox,
                    oy);
      }
    }
    Morceau.clear();
    Attente.clear();
    ouvert = false;
    nouveaux = 0;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint p{r.Points[i].x + ox, r.Points[i].y + oy};
    const bool courbe = DeLaCourbe(p);
    if (!courbe) {
      // Off the curve (a jump onto another of its colour): never kept.
      tenuRencontre = true;
      if (ouvert) ferme();
      continue;
    }
    if (Releve.Teste(p) && !Courant.Teste(p)) {  // an earlier trajectory's
      tenuRencontre = true;
      if (ouvert && Jonction(p)) {
        Attente.push_back(p);
      } else if (ouvert) {
        ferme();
      }
      continue;
    }
    if (!ouvert) {
      ouvert = true;
      premier = i;
    }
    Morceau.insert(Morceau.end(), Attente.begin(), Attente.end());
    Attente.clear();
    Morceau.push_back(p);
    dernier = i;
    if (!Releve.Teste(p)) {
      Releve1(p);
      Courant.Pose(p);
      ++nouveaux;
    }
  }
  if (ouvert) ferme();
}

void TToutesTrajectoires::TEtat::EmetMorceau(TPoint depart, TPoint e1, TPoint e2, std::string_view info,
                                             THorloge::duration duree, const TResultat* run, int32_t ox,
                                             int32_t oy) {
  TTrajectoire& t = TrajMorceau;
  const auto n = static_cast<int32_t>(Morceau.size());
  t.Traj.assign(Morceau.begin(), Morceau.end());
  t.NbPoints = n;
  t.PrepareListing();
  for (int32_t i = 0; i < n; ++i)
    t.Listing.AjoutePoint(i, Morceau[static_cast<std::size_t>(i)].x, Morceau[static_cast<std::size_t>(i)].y);
  t.NumeroPoint = n;

  TResultat r;
  r.Points = {t.Traj.data(), Morceau.size()};
  r.E1 = e1;
  r.E2 = e2;
  r.Duree = duree;
  BranchesMorceau.clear();
  if (run != nullptr) {
    for (const TPoint b : run->Branches) BranchesMorceau.push_back({b.x + ox, b.y + oy});
    r.Branches = BranchesMorceau;
    r.Arret = run->Arret;
    if (r.Arret) r.Arret->Position = {r.Arret->Position.x + ox, r.Arret->Position.y + oy};
    r.Couleur = run->Couleur;
  }
  Surface(t.Traj, n, r.Mesures.PointDebut, r.Mesures.Surface);
  Perimetre2(t.Traj, n, r.Mesures.PointDebut, r.Mesures.Perimetre);

  // The captions the tracer writes at the end of a run, for these ends.
  TRapportsEnregistres& rapports = RapportsMorceau;
  rapports.Etiquettes.clear();
  rapports.Etiquette(TEtiquette::labNBPoints, "Nb Points : " + std::to_string(n));
  rapports.Etiquette(TEtiquette::labXE1, "xExt1 = " + std::to_string(e1.x));
  rapports.Etiquette(TEtiquette::labYE1, "yExt1 = " + std::to_string(e1.y));
  rapports.Etiquette(TEtiquette::labXE2, "xExt2 = " + std::to_string(e2.x));
  rapports.Etiquette(TEtiquette::labYE2, "yExt2 = " + std::to_string(e2.y));
  rapports.TexteInfo = info;
  Emet({Couleur, depart, r, rapports, t});
}

}  // namespace traject
