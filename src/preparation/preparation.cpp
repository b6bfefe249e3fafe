// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparation/preparation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "preparation/anneau.h"
#include "preparation/fond.h"
#include "raster/pixels.h"

namespace traject {

namespace {

// Offsets within RayonRecherche, nearest first; rows then columns among equals.
const std::vector<TPoint>& DecalagesProches() {
  static const std::vector<TPoint> d = [] {
    std::vector<TPoint> r;
    for (int32_t dy = -RayonRecherche; dy <= RayonRecherche; ++dy)
      for (int32_t dx = -RayonRecherche; dx <= RayonRecherche; ++dx)
        if (dx * dx + dy * dy <= RayonRecherche * RayonRecherche) r.push_back({dx, dy});
    std::stable_sort(r.begin(), r.end(),
                     [](TPoint a, TPoint b) { return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y; });
    return r;
  }();
  return d;
}

constexpr const int32_t (&DxAnneau)[8] = anneau::Dx;
constexpr const int32_t (&DyAnneau)[8] = anneau::Dy;

// The 8-connected groups that the marked neighbours of a pixel make among
// themselves (bit i of the mask: neighbour i of the ring).
consteval std::array<uint8_t, 256> TableGroupes() {
  std::array<uint8_t, 256> t{};
  for (int m = 0; m < 256; ++m) t[m] = static_cast<uint8_t>(anneau::Groupes8(m));
  return t;
}
constexpr std::array<uint8_t, 256> GroupesAnneau = TableGroupes();

// Pixels up to this many tolerances from the colour followed may bridge a
// gap of the stroke.
constexpr double ToleranceFaible = 1.5;

constexpr int32_t RayonEncre = 2;          // where a fringe pixel looks for its line's own colour
constexpr float CosinusMemeTeinte = 0.9f;  // about 25 degrees between two directions of colour

// Lab of the few colours an antialiased picture holds, remembered: trace-all
// --tolerance asks CouleurSuivie for every fringe pixel, and the cube roots
// dominated its time.
TLab LabRetenu(TCouleur c) {
  struct TMemoire {
    std::array<TCouleur, 4096> Cles;
    std::array<TLab, 4096> Valeurs;
    TMemoire() { Cles.fill(PasDeCouleur); }
  };
  thread_local TMemoire memoire;
  const std::size_t h = (static_cast<uint32_t>(c) * 2654435761u) >> 20;
  if (memoire.Cles[h] != c) {
    memoire.Cles[h] = c;
    memoire.Valeurs[h] = Lab(c);
  }
  return memoire.Valeurs[h];
}

}  // namespace

TCouleur CouleurSuivie(const TVueImage& image, int32_t x, int32_t y, TCouleur fond, TPoint* graine) {
  const TLab labFond = Lab(fond);
  auto horsFond = [&](TCouleur c) {
    return c != PasDeCouleur && Distance2(LabRetenu(c), labFond) > SeuilFond * SeuilFond;
  };
  TPoint s{-1, -1};
  for (const TPoint d : DecalagesProches())
    if (horsFond(CouleurPixel(image, x + d.x, y + d.y))) {
      s = {x + d.x, y + d.y};
      break;
    }
  if (s.x < 0) return PasDeCouleur;

  // The fringe of an antialiased line blends the line's colour with the
  // background: its colours lie between the two, on one direction from the
  // background. Go along that direction, through touching pixels, to the
  // one that goes furthest.
  const TLab labS = LabRetenu(CouleurPixel(image, s.x, s.y));
  const float v[3] = {labS.L - labFond.L, labS.a - labFond.a, labS.b - labFond.b};
  const float v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  constexpr int32_t Cote = 2 * RayonEncre + 1;
  std::array<bool, Cote * Cote> vus{};
  std::array<TPoint, Cote * Cote> file{};
  int nFile = 0;
  file[nFile++] = s;
  vus[RayonEncre * Cote + RayonEncre] = true;
  TPoint meilleur = s;
  float meilleurT = 1;
  for (int i = 0; i < nFile; ++i) {
    const TPoint p = file[i];
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const TPoint q{p.x + dx, p.y + dy};
        const int32_t cx = q.x - s.x + RayonEncre, cy = q.y - s.y + RayonEncre;
        if (cx < 0 || cy < 0 || cx >= Cote || cy >= Cote || vus[cy * Cote + cx]) continue;
        vus[cy * Cote + cx] = true;
        const TCouleur c = CouleurPixel(image, q.x, q.y);
        if (!horsFond(c)) continue;
        const TLab l = LabRetenu(c);
        const float u[3] = {l.L - labFond.L, l.a - labFond.a, l.b - labFond.b};
        const float uv = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
        const float u2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
        if (uv <= 0 || uv * uv < CosinusMemeTeinte * CosinusMemeTeinte * u2 * v2) continue;
        file[nFile++] = q;
        const float t = uv / v2;
        if (t > meilleurT) {
          meilleurT = t;
          meilleur = q;
        }
      }
  }
  if (graine) *graine = meilleur;
  return CouleurPixel(image, meilleur.x, meilleur.y);
}

const TTraitPrepare& TPreparateur::Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance) {
  return Prepare(image, x, y, tolerance, CouleurDeFond(image));
}

const TTraitPrepare& TPreparateur::Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance,
                                           TCouleur fond, const std::vector<uint64_t>& pris) {
  pris_ = &pris;
  Prepare(image, x, y, tolerance, fond);
  pris_ = nullptr;
  return resultat_;
}

const TTraitPrepare& TPreparateur::Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance,
                                           const TPalette& palette, const std::vector<uint64_t>& pris) {
  pris_ = &pris;
  palette_ = &palette;
  Prepare(image, x, y, tolerance, palette.Fond());
  pris_ = nullptr;
  palette_ = nullptr;
  return resultat_;
}

const TTraitPrepare& TPreparateur::Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance,
                                           TCouleur fond) {
  resultat_ = TTraitPrepare{};
  resultat_.Fond = fond;
  trait_.clear();
  TPoint graine;
  resultat_.Couleur = CouleurSuivie(image, x, y, fond, &graine);
  if (resultat_.Couleur == PasDeCouleur) {
    resultat_.Raison = "aucun trait à moins de " + std::to_string(RayonRecherche) + " pixels du clic";
    return resultat_;
  }
  if (tolerance == ToleranceAuto) {
    if (palette_ == nullptr) {
      palettePropre_.Lit(image, fond);
      palette_ = &palettePropre_;
    }
    tolerance = palette_->Tolerance(resultat_.Couleur);
    if (palette_ == &palettePropre_) palette_ = nullptr;
  }
  resultat_.Tolerance = tolerance;
  // The colour's own pixel is within any tolerance of it.
  Inonde(image, graine, TAdmission(resultat_.Couleur, tolerance),
         TAdmission(resultat_.Couleur,
                    tolerance <= 0 ? 0
                                   : std::min(ToleranceMaximale - 1,
                                              static_cast<int>(std::lround(ToleranceFaible * tolerance)))));

  int32_t x0 = graine.x, x1 = graine.x, y0 = graine.y, y1 = graine.y;
  for (const TPoint p : trait_) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const int32_t largeur = x1 - x0 + 3, hauteur = y1 - y0 + 3;
  resultat_.Origine = {x0 - 1, y0 - 1};
  cellules_.assign(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur), HorsTrait);
  auto cellule = [&](int32_t cx, int32_t cy) -> uint8_t& {
    return cellules_[static_cast<std::size_t>(cy) * static_cast<std::size_t>(largeur) +
                     static_cast<std::size_t>(cx)];
  };
  // The margin beyond the picture's border is no border of the stroke.
  for (int32_t cy = 0; cy < hauteur; ++cy)
    for (const int32_t cx : {0, largeur - 1})
      if (!image.Contient(cx + resultat_.Origine.x, cy + resultat_.Origine.y)) cellule(cx, cy) = HorsImage;
  for (int32_t cx = 0; cx < largeur; ++cx)
    for (const int32_t cy : {0, hauteur - 1})
      if (!image.Contient(cx + resultat_.Origine.x, cy + resultat_.Origine.y)) cellule(cx, cy) = HorsImage;
  for (const TPoint p : trait_) cellule(p.x - resultat_.Origine.x, p.y - resultat_.Origine.y) = DansTrait;

  const TAmincissement a = amincisseur_.Amincit(cellules_, largeur, hauteur);
  resultat_.Trouve = true;
  resultat_.Epaisseur = a.Epaisseur;
  resultat_.Aminci = a.Aminci;
  resultat_.NbPixels = static_cast<int64_t>(trait_.size());
  resultat_.Centre = TImage24(largeur, hauteur, clNoir);
  const TPoint clic{x - resultat_.Origine.x, y - resultat_.Origine.y};
  int64_t plusProche = INT64_MAX;
  // The thinning's cells: the stroke's, and the pinholes it filled.
  for (const int32_t k : amincisseur_.Cellules()) {
    if (cellules_[static_cast<std::size_t>(k)] != DansTrait) continue;
    const TPoint c{k % largeur, k / largeur};
    resultat_.Centre.Pixel(c.x, c.y, CouleurCentre);
    const int64_t dx = c.x - clic.x, dy = c.y - clic.y;
    if (dx * dx + dy * dy < plusProche) {
      plusProche = dx * dx + dy * dy;
      resultat_.Depart = c;
    }
  }
  return resultat_;
}

void TPreparateur::Inonde(const TVueImage& image, TPoint graine, const TAdmission& admission,
                          const TAdmission& faible) {
  const std::size_t mots =
      (static_cast<std::size_t>(image.Largeur) * static_cast<std::size_t>(image.Hauteur) + 63) / 64;
  if (image.Largeur != largeurVisites_ || image.Hauteur != hauteurVisites_) {
    visites_.assign(mots, 0);
    largeurVisites_ = image.Largeur;
    hauteurVisites_ = image.Hauteur;
  }
  auto bit = [&](TPoint p) {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(image.Largeur) +
           static_cast<std::size_t>(p.x);
  };
  auto visite = [&](TPoint p) {
    const std::size_t b = bit(p);
    const uint64_t m = uint64_t{1} << (b & 63);
    const bool deja = (visites_[b >> 6] & m) != 0;
    visites_[b >> 6] |= m;
    return deja;
  };
  // Antialiased strokes have few colours, each met many times: 2 within
  // tolerance, 1 within the weak one, 0 beyond.
  std::array<TCouleur, 4096> cles;
  std::array<uint8_t, 4096> niveaux{};
  cles.fill(PasDeCouleur);
  auto niveau = [&](TPoint q) -> uint8_t {
    const TCouleur c = LitPixel(image.Ligne(q.y) + 3 * static_cast<std::ptrdiff_t>(q.x));
    const std::size_t h = (static_cast<uint32_t>(c) * 2654435761u) >> 20;
    if (cles[h] != c) {
      cles[h] = c;
      niveaux[h] = admission.Admet(c) ? 2 : faible.Admet(c) ? 1 : 0;
    }
    return niveaux[h];
  };
  refuses_.clear();
  candidats_.clear();
  trait_.push_back(graine);
  visite(graine);
  for (std::size_t i = 0, c = 0;;) {
    for (; i < trait_.size(); ++i) {
      const TPoint p = trait_[i];
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const TPoint q{p.x + dx, p.y + dy};
          if (!image.Contient(q.x, q.y) || visite(q)) continue;
          if (pris_ != nullptr && ((*pris_)[bit(q) >> 6] >> (bit(q) & 63) & 1u)) {
            refuses_.push_back(q);
            continue;
          }
          const uint8_t n = niveau(q);
          (n == 2 ? trait_ : refuses_).push_back(q);
          if (n == 1) candidats_.push_back(q);
        }
    }
    // A pixel just beyond tolerance whose neighbours within it fall apart
    // into two groups or more bridges a gap: an antialiased line one pixel
    // wide running between two rows of pixels, where JPEG faded it.
    const std::size_t avant = trait_.size();
    for (; c < candidats_.size(); ++c) {
      const TPoint q = candidats_[c];
      unsigned masque = 0;
      for (int k = 0; k < 8; ++k) {
        const TPoint v{q.x + DxAnneau[k], q.y + DyAnneau[k]};
        if (image.Contient(v.x, v.y) && niveau(v) == 2) masque |= 1u << k;
      }
      if (GroupesAnneau[masque] >= 2) trait_.push_back(q);
    }
    if (trait_.size() == avant) break;
  }
  for (const auto* liste : {&trait_, &refuses_})
    for (const TPoint p : *liste) visites_[bit(p) >> 6] = 0;
}

std::vector<TPoint> PointsDuCentre(const TTraitPrepare& trait) {
  std::vector<TPoint> r;
  for (int32_t y = 0; y < trait.Centre.Hauteur(); ++y)
    for (int32_t x = 0; x < trait.Centre.Largeur(); ++x)
      if (trait.Centre.Pixel(x, y) == CouleurCentre) r.push_back(trait.VersImage({x, y}));
  return r;
}

}  // namespace traject
