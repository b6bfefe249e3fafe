// SPDX-License-Identifier: GPL-3.0-or-later
#include "numerisation/traits.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "preparation/couleurs.h"
#include "preparation/fond.h"
#include "preparation/palette.h"
#include "preparation/preparation.h"
#include "raster/pixels.h"

namespace traject {

namespace {

using THorloge = std::chrono::steady_clock;

// About 25 degrees between two directions of colour from the background,
// as CouleurSuivie tells a fringe from another ink.
constexpr float CosinusMemeTeinte = 0.9f;

}  // namespace

struct TTousLesTraits::TEtat {
  TPreparateur Preparateur;
  TPalette Palette;  // read once a picture, for ToleranceAuto
  TToutesTrajectoires Toutes;
  // The centreline of the stroke in hand, on black, where it lies in the
  // picture: its trajectories come out in the picture's coordinates.
  TImage24 Toile;
  std::vector<TPoint> Dessines, Pile;
  std::vector<TRaccord> Raccords;  // of the trajectory in hand
  std::vector<uint64_t> Pris;      // a bit per pixel of the picture
  int32_t Largeur = 0;

  // Whether a colour is background, for the few colours a picture holds.
  std::array<TCouleur, 4096> Cles{};
  std::array<bool, 4096> DuFond{};
  std::array<TLab, 4096> Labs{};
  TLab LabFond;
  TCouleur Fond = clNoir;

  std::size_t Bit(TPoint p) const {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(Largeur) + static_cast<std::size_t>(p.x);
  }
  bool EstPris(TPoint p) const { return (Pris[Bit(p) >> 6] >> (Bit(p) & 63)) & 1u; }
  void Prend(TPoint p) { Pris[Bit(p) >> 6] |= uint64_t{1} << (Bit(p) & 63); }
  bool EstFond(TCouleur c) {
    if (c == Fond) return true;
    const std::size_t h = (static_cast<uint32_t>(c) * 2654435761u) >> 20;
    Retient(c, h);
    return DuFond[h];
  }
  TLab LabDe(TCouleur c) {
    const std::size_t h = (static_cast<uint32_t>(c) * 2654435761u) >> 20;
    Retient(c, h);
    return Labs[h];
  }
  void Retient(TCouleur c, std::size_t h) {
    if (Cles[h] == c) return;
    Cles[h] = c;
    Labs[h] = Lab(c);
    DuFond[h] = Distance2(Labs[h], LabFond) <= SeuilFond * SeuilFond;
  }
  // The stroke's pixels, in its prepared box, for Eclat.
  std::vector<uint8_t> DansTrait;
  // The trajectories of the picture while they are sorted.
  struct TGardee {
    TCouleur Couleur;
    TPoint Depart;
    TResultat Resultat;
    int32_t Trait;
    std::vector<TPoint> Branches;
    std::vector<TRaccord> Raccords;
    TRapportsEnregistres Rapports;
    TTrajectoire Trajectoire;
  };
  std::vector<TGardee> Gardees;
  // Sorts them (genres.h), gives them to recoit, series alone or all as
  // tri asks, and counts those set aside in bilan.
  void Trie(TTri tri, int32_t w, int32_t h, TBilanToutes& bilan,
            const TToutesTrajectoires::TReceveur& recoit);
  // Takes the pixels, not background, within tolerance and touching graine:
  // a stroke set aside without a flood that would cross the background.
  void PrendSansFond(const TVueImage& bmp, TPoint graine, const TAdmission& admission);
  bool Eclat(const TVueImage& bmp, const TTraitPrepare& t, const std::vector<TPoint>& pixels,
             const TAdmission& admission);
};

// Where a stroke's antialiased edge lies over a stroke of another colour,
// the blend of the two makes a sliver of a third colour, as long as the
// stroke below is wide. Most of its pixels touch ink of another hue (not
// background, not its own fringe), where a curve's touch only where it
// crosses another.
bool TTousLesTraits::TEtat::Eclat(const TVueImage& bmp, const TTraitPrepare& t,
                                  const std::vector<TPoint>& pixels, const TAdmission& admission) {
  const int32_t l = t.Centre.Largeur(), h = t.Centre.Hauteur();
  DansTrait.assign(static_cast<std::size_t>(l) * static_cast<std::size_t>(h), 0);
  auto indice = [&](TPoint p) {
    return static_cast<std::size_t>(p.y - t.Origine.y) * static_cast<std::size_t>(l) +
           static_cast<std::size_t>(p.x - t.Origine.x);
  };
  for (const TPoint p : pixels) DansTrait[indice(p)] = 1;
  const TLab lab = LabDe(t.Couleur);
  const float v[3] = {lab.L - LabFond.L, lab.a - LabFond.a, lab.b - LabFond.b};
  const float v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  auto autreEncre = [&](TCouleur c) {
    if (EstFond(c) || admission.Admet(c)) return false;
    const TLab u = LabDe(c);
    const float w[3] = {u.L - LabFond.L, u.a - LabFond.a, u.b - LabFond.b};
    const float uv = w[0] * v[0] + w[1] * v[1] + w[2] * v[2];
    const float u2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    return uv <= 0 || uv * uv < CosinusMemeTeinte * CosinusMemeTeinte * u2 * v2;
  };
  std::size_t touchent = 0;
  for (const TPoint p : pixels) {
    bool touche = false;
    for (int32_t dy = -1; dy <= 1 && !touche; ++dy)
      for (int32_t dx = -1; dx <= 1 && !touche; ++dx) {
        const TPoint q{p.x + dx, p.y + dy};
        touche =
            bmp.Contient(q.x, q.y) && DansTrait[indice(q)] == 0 && autreEncre(CouleurPixel(bmp, q.x, q.y));
      }
    touchent += touche;
  }
  return 2 * touchent > pixels.size();
}

TTousLesTraits::TTousLesTraits() : Etat_(std::make_unique<TEtat>()) {}
TTousLesTraits::~TTousLesTraits() = default;

void TTousLesTraits::TEtat::PrendSansFond(const TVueImage& bmp, TPoint graine, const TAdmission& admission) {
  Pile.assign(1, graine);
  Prend(graine);
  while (!Pile.empty()) {
    const TPoint p = Pile.back();
    Pile.pop_back();
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const TPoint q{p.x + dx, p.y + dy};
        if (!bmp.Contient(q.x, q.y) || EstPris(q)) continue;
        const TCouleur c = CouleurPixel(bmp, q.x, q.y);
        if (EstFond(c) || !admission.Admet(c)) continue;
        Prend(q);
        Pile.push_back(q);
      }
  }
}

void TTousLesTraits::TEtat::Trie(TTri tri, int32_t w, int32_t h, TBilanToutes& bilan,
                                 const TToutesTrajectoires::TReceveur& recoit) {
  std::vector<TTraceAClasser> traces;
  traces.reserve(Gardees.size());
  for (const TGardee& g : Gardees)
    traces.push_back({{g.Trajectoire.Traj.data(), static_cast<std::size_t>(g.Trajectoire.NbPoints)},
                      g.Couleur,
                      g.Resultat.Epaisseur,
                      g.Trait});
  ClasseTraces(traces, w, h);
  bilan.Trajectoires = 0;
  for (std::size_t i = 0; i < traces.size(); ++i) {
    TGardee& g = Gardees[i];
    const TGenre genre = traces[i].Genre;
    if (genre != TGenre::Serie) ++bilan.Genres[static_cast<int>(genre)];
    if (tri == TTri::Series && genre != TGenre::Serie) continue;
    ++bilan.Trajectoires;
    g.Resultat.Points = traces[i].Points;
    g.Resultat.Branches = g.Branches;
    g.Resultat.Raccords = g.Raccords;
    recoit({g.Couleur, g.Depart, g.Resultat, g.Rapports, g.Trajectoire, genre});
  }
  Gardees.clear();
}

TBilanToutes TTousLesTraits::Numerise(const TVueImage& bmp, TCouleur couleur, int tolerance,
                                      const TToutesTrajectoires::TReceveur& recoit, TTri tri) {
  TEtat& e = *Etat_;
  const auto debut = THorloge::now();
  THorloge::duration dureeReceveur{};
  TBilanToutes bilan;
  e.Gardees.clear();  // a receiver that threw may have left some
  const int32_t w = std::max(bmp.Largeur, 0), h = std::max(bmp.Hauteur, 0);
  e.Largeur = w;
  e.Pris.assign((static_cast<std::size_t>(w) * static_cast<std::size_t>(h) + 63) / 64, 0);
  if (e.Toile.Largeur() != w || e.Toile.Hauteur() != h) e.Toile = TImage24(w, h, clNoir);
  e.Fond = CouleurDeFond(bmp);
  e.LabFond = Lab(e.Fond);
  e.Cles.fill(PasDeCouleur);
  // As a click: the program's own drawings have exact colours.
  if (tolerance == ToleranceAuto && SurFondNoir(bmp)) tolerance = 0;
  const bool automatique = tolerance == ToleranceAuto;
  if (automatique) e.Palette.Lit(bmp, e.Fond);
  std::optional<TAdmission> filtre;
  if (couleur != 0) {
    if (automatique)
      filtre.emplace(e.Palette.Admission(couleur, TPalette::PartMin));
    else
      filtre.emplace(couleur, tolerance);
  }

  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const TPoint p{x, y};
      if (e.EstPris(p) || e.EstFond(LitPixel(bmp.Ligne(y) + 3 * static_cast<std::ptrdiff_t>(x)))) continue;
      TPoint graine = p;
      const TCouleur suivie = CouleurSuivie(bmp, x, y, e.Fond, &graine);
      if (suivie == PasDeCouleur || e.EstPris(graine) || (filtre && !filtre->Admet(suivie))) {
        e.Prend(p);
        continue;
      }
      const TAdmission admission = automatique ? TAdmission(e.Palette.Admission(suivie, TPalette::PartMin))
                                               : TAdmission(suivie, tolerance);
      if (admission.Admet(e.Fond)) {
        e.Prend(p);
        e.PrendSansFond(bmp, graine, admission);
        ++bilan.Ecartes;
        continue;
      }
      // Never over a stroke done: where the floods of two strokes of near
      // colours meet, the pixels between go to the first.
      const TTraitPrepare& t = automatique ? e.Preparateur.Prepare(bmp, x, y, tolerance, e.Palette, e.Pris)
                                           : e.Preparateur.Prepare(bmp, x, y, tolerance, e.Fond, e.Pris);
      e.Prend(p);
      for (const TPoint q : e.Preparateur.PixelsTrait()) e.Prend(q);
      if (!t.Trouve) continue;
      if (t.NbPixels < TaillePoussiere || e.Eclat(bmp, t, e.Preparateur.PixelsTrait(), admission)) {
        ++bilan.Ecartes;
        continue;
      }
      // As NumeriseEtendu walks it: the centreline of a stroke wider than a
      // pixel, else the stroke as it is.
      const bool centre = t.Aminci;
      e.Dessines = PointsDuCentre(t);
      // Wiped whatever happens, so the canvas stays black for the next
      // picture even when the receiver throws (a batch line out of memory).
      struct TEfface {
        TImage24& Toile;
        const std::vector<TPoint>& Points;
        ~TEfface() {
          for (const TPoint q : Points) Toile.Pixel(q.x, q.y, clNoir);
        }
      } efface{e.Toile, e.Dessines};
      TZone zone{w, h, -1, -1};
      for (const TPoint q : e.Dessines) {
        e.Toile.Pixel(q.x, q.y, CouleurCentre);
        zone.x0 = std::min(zone.x0, q.x), zone.y0 = std::min(zone.y0, q.y);
        zone.x1 = std::max(zone.x1, q.x), zone.y1 = std::max(zone.y1, q.y);
      }
      const TBilanToutes b = e.Toutes.Numerise(
          e.Toile.Vue(), CouleurCentre,
          [&](const TTrajectoireTrouvee& trouvee) {
            const auto avant = THorloge::now();
            TResultat r = trouvee.Resultat;
            r.Couleur = t.Couleur;
            r.Fond = t.Fond;
            r.Tolerance = t.Tolerance;
            r.Epaisseur = t.Epaisseur;
            r.Aminci = centre;
            RaccordsParcourus(r.Points, t.Raccords, e.Raccords);
            r.Raccords = e.Raccords;
            if (tri == TTri::Aucun) {
              recoit({t.Couleur, trouvee.Depart, r, trouvee.Rapports, trouvee.Trajectoire});
            } else {
              e.Gardees.push_back({t.Couleur,
                                   trouvee.Depart,
                                   r,
                                   static_cast<int32_t>(bilan.Courbes),
                                   {r.Branches.begin(), r.Branches.end()},
                                   e.Raccords,
                                   trouvee.Rapports,
                                   trouvee.Trajectoire});
            }
            dureeReceveur += THorloge::now() - avant;
          },
          TSuivi::Etendu, zone);
      ++bilan.Courbes;
      bilan.Trajectoires += b.Trajectoires;
      bilan.Suivis += b.Suivis;
      bilan.Pixels += t.NbPixels;
    }
  if (tri != TTri::Aucun) {
    const auto fin = THorloge::now();
    e.Trie(tri, w, h, bilan, recoit);
    dureeReceveur += THorloge::now() - fin;
  }
  bilan.Duree = THorloge::now() - debut - dureeReceveur;
  return bilan;
}

}  // namespace traject
