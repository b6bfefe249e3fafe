#include "numerisation/toutes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "measures/mesures.h"
#include "raster/pixels.h"

namespace traject {

namespace {

using THorloge = std::chrono::steady_clock;

// One bit per pixel: a picture of 16 million pixels takes 2 MB, and only
// the words near the curves are touched after the clearing.
class TPlan {
 public:
  void Prepare(std::size_t n) { Mots_.assign((n + 63) / 64, 0); }
  bool Teste(std::size_t i) const { return (Mots_[i >> 6] >> (i & 63)) & 1u; }
  void Pose(std::size_t i) { Mots_[i >> 6] |= uint64_t{1} << (i & 63); }
  void Ote(std::size_t i) { Mots_[i >> 6] &= ~(uint64_t{1} << (i & 63)); }

 private:
  std::vector<uint64_t> Mots_;
};

bool AvantEnBalayage(TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

// A position the tracer gives in a view whose origin is (ox, oy); -1, an end
// not found, stays -1.
TPoint DansLImage(TPoint p, int32_t ox, int32_t oy) {
  if (p.x == -1 && p.y == -1) return p;
  return {p.x + ox, p.y + oy};
}

}  // namespace

struct TToutesTrajectoires::TEtat {
  const TVueImage* Bmp = nullptr;
  const TReceveur* Recoit = nullptr;
  TBilanToutes Bilan;
  THorloge::duration DureeReceveur{};

  TPlan Trouve;   // in a curve already found
  TPlan Releve;   // held by a trajectory
  TPlan Courant;  // held by the stretch being cut out of a run

  // The curve in hand.
  TCouleur Couleur = 0;
  std::vector<TPoint> Pixels, Extremites, Pile;
  int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int64_t NbReleves = 0;
  int64_t Parcourus = 0;  // points its runs recorded, kept or not
  // Its pixels not recorded yet, alone, in its box widened by one pixel.
  TImage24 Reste;
  int32_t xReste = 0, yReste = 0;
  bool ResteFait = false;

  // A stretch of a run, and the held junction pixels met since its last new
  // point, kept only if a new point follows them.
  std::vector<TPoint> Morceau, Attente;
  // The trajectory made of a stretch.
  TTrajectoire TrajMorceau;
  TRapportsEnregistres RapportsMorceau;

  std::size_t Indice(TPoint p) const {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(Bmp->Largeur) +
           static_cast<std::size_t>(p.x);
  }
  bool DeLaCourbe(TPoint p) const { return CouleurPixel(*Bmp, p.x, p.y) == Couleur; }
  bool Jonction(TPoint p) const {
    TMire m;
    LitMire(*Bmp, p.x, p.y, Couleur, m);
    return m.S >= 4;  // the pixel and three neighbours or more
  }

  void Balaye(TCouleur couleur);
  void TrouveCourbe(TPoint premier);
  void TraiteCourbe(TPoint premier);
  void PrepareReste();
  void Suit(TPoint depart, bool surLeReste);
  void Garde(const TResultat& r, const TRapportsEnregistres& rapports, const TTrajectoire& t, TPoint depart,
             int32_t ox, int32_t oy, bool deplace);
  void Releve1(std::size_t k) {
    Releve.Pose(k);
    ++NbReleves;
    if (ResteFait) {
      const TPoint p{static_cast<int32_t>(k % static_cast<std::size_t>(Bmp->Largeur)),
                     static_cast<int32_t>(k / static_cast<std::size_t>(Bmp->Largeur))};
      Reste.Pixel(p.x - xReste, p.y - yReste, clNoir);
    }
  }
  void EmetMorceau(TPoint depart, TPoint e1, TPoint e2, std::string_view info,
                   std::chrono::steady_clock::duration duree);
  void Emet(const TTrajectoireTrouvee& t) {
    const auto debut = THorloge::now();
    (*Recoit)(t);
    DureeReceveur += THorloge::now() - debut;
    ++Bilan.Trajectoires;
  }
};

TToutesTrajectoires::TToutesTrajectoires() : Etat_(std::make_unique<TEtat>()) {}
TToutesTrajectoires::~TToutesTrajectoires() = default;

TBilanToutes TToutesTrajectoires::Numerise(const TVueImage& bmp, TCouleur couleur, const TReceveur& recoit) {
  TEtat& e = *Etat_;
  const auto debut = THorloge::now();
  e.Bmp = &bmp;
  e.Recoit = &recoit;
  e.Bilan = {};
  e.DureeReceveur = {};
  const std::size_t n =
      static_cast<std::size_t>(std::max(bmp.Largeur, 0)) * static_cast<std::size_t>(std::max(bmp.Hauteur, 0));
  e.Trouve.Prepare(n);
  e.Releve.Prepare(n);
  e.Courant.Prepare(n);
  e.Balaye(couleur);
  e.Bilan.Duree = THorloge::now() - debut - e.DureeReceveur;
  e.Bmp = nullptr;
  e.Recoit = nullptr;
  return e.Bilan;
}

void TToutesTrajectoires::TEtat::Balaye(TCouleur couleur) {
  const int32_t w = Bmp->Largeur, h = Bmp->Hauteur;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* ligne = Bmp->Ligne(y);
    for (int32_t x = 0; x < w;) {
      // Eight pixels at a time over the black background.
      const int32_t fin = std::min(w, x + 8);
      if (fin - x == 8) {
        uint64_t mots[3];
        std::memcpy(mots, ligne + 3 * static_cast<std::ptrdiff_t>(x), sizeof mots);
        if ((mots[0] | mots[1] | mots[2]) == 0) {
          x = fin;
          continue;
        }
      }
      for (; x < fin; ++x) {
        const TCouleur c = LitPixel(ligne + 3 * static_cast<std::ptrdiff_t>(x));
        if (c == clNoir || (couleur != 0 && c != couleur)) continue;
        if (Trouve.Teste(Indice({x, y}))) continue;
        Couleur = c;
        TraiteCourbe({x, y});
      }
    }
  }
}

// The curve's pixels, its ends and its box, by a walk over its 8-neighbours.
void TToutesTrajectoires::TEtat::TrouveCourbe(TPoint premier) {
  Pixels.clear();
  Extremites.clear();
  Pile.clear();
  xMin = xMax = premier.x;
  yMin = yMax = premier.y;
  Trouve.Pose(Indice(premier));
  Pile.push_back(premier);
  TMire m;
  while (!Pile.empty()) {
    const TPoint p = Pile.back();
    Pile.pop_back();
    Pixels.push_back(p);
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
    TMasque voisins = LitMire(*Bmp, p.x, p.y, Couleur, m);
    if (std::popcount(voisins) == 1) Extremites.push_back(p);
    while (voisins != 0) {
      const TPas s = Pas(static_cast<uint8_t>(std::countr_zero(voisins) + 1));
      voisins = static_cast<TMasque>(voisins & (voisins - 1));
      const TPoint v{p.x + s.dx, p.y + s.dy};
      const std::size_t k = Indice(v);
      if (Trouve.Teste(k)) continue;
      Trouve.Pose(k);
      Pile.push_back(v);
    }
  }
}

void TToutesTrajectoires::TEtat::TraiteCourbe(TPoint premier) {
  TrouveCourbe(premier);
  ++Bilan.Courbes;
  const auto taille = static_cast<int64_t>(Pixels.size());
  Bilan.Pixels += taille;
  NbReleves = 0;
  Parcourus = 0;
  ResteFait = false;

  TPoint depart = premier;  // the first in raster order: the scan met it first
  if (!Extremites.empty()) depart = *std::min_element(Extremites.begin(), Extremites.end(), AvantEnBalayage);
  Suit(depart, false);
  if (NbReleves == taille) return;

  std::sort(Pixels.begin(), Pixels.end(), AvantEnBalayage);
  std::sort(Extremites.begin(), Extremites.end(), AvantEnBalayage);
  std::size_t ie = 0, ip = 0;
  TPoint precedent = depart;
  const int64_t budget = 4 * taille + 4096;
  while (NbReleves < taille) {
    while (ie < Extremites.size() && Releve.Teste(Indice(Extremites[ie]))) ++ie;
    while (ip < Pixels.size() && Releve.Teste(Indice(Pixels[ip]))) ++ip;
    const TPoint s = ie < Extremites.size() ? Extremites[ie] : Pixels[ip];
    const int64_t avant = NbReleves;
    // The same start again walks as before: what it left, it leaves.
    if (!(s == precedent) && Parcourus <= budget) Suit(s, false);
    if (NbReleves == avant) Suit(s, true);
    if (NbReleves == avant) {
      // Not even alone (the tracer stepped off the curve at once): the pixel
      // is its own trajectory, so that the loop ends and nothing is lost.
      Morceau.assign(1, s);
      Releve1(Indice(s));
      EmetMorceau(s, s, s, "*", {});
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
    if (!Releve.Teste(Indice(p))) Reste.Pixel(p.x - xReste, p.y - yReste, Couleur);
  ResteFait = true;
}

void TToutesTrajectoires::TEtat::Suit(TPoint depart, bool surLeReste) {
  // A fresh tracer: no direction carries over from the run before, so a
  // trajectory does not depend on the curves met before it.
  TRapportsEnregistres rapports;
  TNumeriseur numeriseur(rapports);
  TVueImage vue = *Bmp;
  int32_t ox = 0, oy = 0;
  if (surLeReste) {
    PrepareReste();
    vue = Reste.Vue();
    ox = xReste;
    oy = yReste;
  }
  const TResultat r = numeriseur.Numerise(vue, Couleur, depart.x - ox, depart.y - oy);
  ++Bilan.Suivis;
  Parcourus += static_cast<int64_t>(r.Points.size());
  Garde(r, rapports, numeriseur.Trajectoire, depart, ox, oy, surLeReste);
}

void TToutesTrajectoires::TEtat::Garde(const TResultat& r, const TRapportsEnregistres& rapports,
                                       const TTrajectoire& t, TPoint depart, int32_t ox, int32_t oy,
                                       bool deplace) {
  if (NbReleves == 0 && !deplace) {
    // The curve's first run: all of it is new, and it goes out as it came,
    // unless it recorded none of the curve (on a blob the tracer may step
    // off it at once).
    for (const TPoint p : r.Points) {
      if (!DeLaCourbe(p)) continue;
      const std::size_t k = Indice(p);
      if (!Releve.Teste(k)) Releve1(k);
    }
    if (NbReleves > 0) Emet({Couleur, depart, r, rapports, t});
    return;
  }

  const std::size_t n = r.Points.size();
  Morceau.clear();
  Attente.clear();
  bool ouvert = false, tenuRencontre = false;
  std::size_t premier = 0, dernier = 0;
  int64_t nouveaux = 0;
  auto ferme = [&] {
    for (const TPoint p : Morceau)
      if (DeLaCourbe(p)) Courant.Ote(Indice(p));
    if (nouveaux > 0) {
      const bool entier = premier == 0 && dernier + 1 == n && !tenuRencontre;
      if (entier && !deplace) {
        Emet({Couleur, depart, r, rapports, t});
      } else {
        const TPoint e1 = premier == 0 ? DansLImage(r.E1, ox, oy) : Morceau.front();
        const TPoint e2 = dernier + 1 == n ? DansLImage(r.E2, ox, oy) : Morceau.back();
        EmetMorceau(depart, e1, e2, entier ? std::string_view(rapports.TexteInfo) : "*", r.Duree);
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
    const std::size_t k = courbe ? Indice(p) : 0;
    if (courbe && Releve.Teste(k) && !Courant.Teste(k)) {  // an earlier trajectory's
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
    if (courbe && !Releve.Teste(k)) {
      Releve1(k);
      Courant.Pose(k);
      ++nouveaux;
    }
  }
  if (ouvert) ferme();
}

void TToutesTrajectoires::TEtat::EmetMorceau(TPoint depart, TPoint e1, TPoint e2, std::string_view info,
                                             std::chrono::steady_clock::duration duree) {
  TTrajectoire& t = TrajMorceau;
  const auto n = static_cast<int32_t>(Morceau.size());
  t.Traj.assign(Morceau.begin(), Morceau.end());
  t.NbPoints = n;
  t.PrepareListing();
  for (int32_t i = 0; i < n; ++i) t.Listing.AjoutePoint(i, Morceau[i].x, Morceau[i].y);
  t.NumeroPoint = n;

  TResultat r;
  r.Points = {t.Traj.data(), Morceau.size()};
  r.E1 = e1;
  r.E2 = e2;
  r.Duree = duree;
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
