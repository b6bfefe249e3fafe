// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparation/preparation.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The neighbourhoods of an end: one neighbour, or two side by side.
consteval std::array<bool, 256> TableBouts() {
  std::array<bool, 256> t{};
  for (int i = 0; i < 8; ++i) {
    t[1u << i] = true;
    t[(1u << i) | (1u << ((i + 1) % 8))] = true;
  }
  return t;
}
constexpr std::array<bool, 256> BoutAnneau = TableBouts();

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
  refuses_.clear();
  centre_.clear();
  travers_.clear();
  bouts_.clear();
  nbPieces_ = 0;
  TPoint graine;
  resultat_.Couleur = CouleurSuivie(image, x, y, fond, &graine);
  if (resultat_.Couleur == PasDeCouleur) {
    resultat_.Raison = "aucun trait à moins de " + std::to_string(RayonRecherche) + " pixels du clic";
    return resultat_;
  }
  automatique_ = tolerance == ToleranceAuto;
  if (tolerance == ToleranceAuto) {
    if (palette_ == nullptr) {
      palettePropre_.Lit(image, fond);
      palette_ = &palettePropre_;
    }
    const TAdmissionMelange a = palette_->Admission(resultat_.Couleur, TPalette::PartMin);
    tolerance = a.Tolerance();
    admission_.emplace(a);
    faible_.emplace(palette_->Admission(resultat_.Couleur, TPalette::PartFaible));
    if (palette_ == &palettePropre_) palette_ = nullptr;
  } else {
    // The colour's own pixel is within any tolerance of it.
    admission_.emplace(resultat_.Couleur, tolerance);
    faible_.emplace(resultat_.Couleur,
                    tolerance <= 0 ? 0
                                   : std::min(ToleranceMaximale - 1,
                                              static_cast<int>(std::lround(ToleranceFaible * tolerance))));
  }
  resultat_.Tolerance = tolerance;
  cles_.fill(PasDeCouleur);
  const std::size_t mots =
      (static_cast<std::size_t>(image.Largeur) * static_cast<std::size_t>(image.Hauteur) + 63) / 64;
  if (image.Largeur != largeurVisites_ || image.Hauteur != hauteurVisites_) {
    visites_.assign(mots, 0);
    largeurVisites_ = image.Largeur;
    hauteurVisites_ = image.Hauteur;
  }

  Inonde(image, graine);
  Piece(image, 0, nullptr);
  // Past every end, through the pieces found, until none goes on. Exact
  // pictures (tolerance 0) are the program's own: their strokes are whole.
  if (tolerance > 0)
    for (std::size_t i = 0; i < bouts_.size() && nbPieces_ < MaxPieces; ++i) Raccorde(image, bouts_[i]);

  resultat_.Trouve = true;
  resultat_.NbPixels = static_cast<int64_t>(trait_.size());
  Compose(image, x, y);
  for (const auto* liste : {&trait_, &refuses_})
    for (const TPoint p : *liste) {
      const std::size_t b = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(image.Largeur) +
                            static_cast<std::size_t>(p.x);
      visites_[b >> 6] = 0;
    }
  return resultat_;
}

// A centreline cell off the stroke (a pinhole the thinning filled, a
// crossing's arm redrawn past the stroke's edge) gives way to the fewest
// stroke pixels around it that keep its centreline neighbours joined: the
// centreline never leaves the stroke, and parts only where the stroke gives
// no way round.
void TPreparateur::GardeLeTrait(int32_t largeur) {
  const auto taille = static_cast<int32_t>(cellules_.size());
  const auto dans = [&](int32_t k) {
    return k >= 0 && k < taille && cellules_[static_cast<std::size_t>(k)] == DansTrait;
  };
  // The ring around a cell, in order, and which ring cells touch.
  const int32_t anneau[8] = {-largeur - 1, -largeur, -largeur + 1, 1, largeur + 1, largeur, largeur - 1, -1};
  const int32_t ax[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, ay[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  const auto touche = [&](int i, int j) {
    return std::abs(ax[i] - ax[j]) <= 1 && std::abs(ay[i] - ay[j]) <= 1;
  };
  for (const int32_t k : amincisseur_.Cellules()) {
    if (!dans(k) || avant_[static_cast<std::size_t>(k)]) continue;
    cellules_[static_cast<std::size_t>(k)] = HorsTrait;
    uint32_t ligne = 0, libres = 0;
    for (int i = 0; i < 8; ++i) {
      const int32_t c = k + anneau[i];
      if (dans(c))
        ligne |= 1u << i;
      else if (c >= 0 && c < taille && avant_[static_cast<std::size_t>(c)])
        libres |= 1u << i;
    }
    if (std::popcount(ligne) < 2) continue;
    // The smallest set of free stroke cells that joins the line's cells.
    uint32_t meilleur = 0;
    int taillePlus = 9;
    for (uint32_t ajout = libres;; ajout = (ajout - 1) & libres) {
      if (std::popcount(ajout) < taillePlus) {
        const uint32_t tous = ligne | ajout;
        uint32_t vus = 1u << std::countr_zero(ligne);
        for (bool change = true; change;) {
          change = false;
          for (int i = 0; i < 8; ++i)
            if ((tous >> i & 1) && !(vus >> i & 1))
              for (int j = 0; j < 8; ++j)
                if ((vus >> j & 1) && touche(i, j)) {
                  vus |= 1u << i;
                  change = true;
                  break;
                }
        }
        if ((vus & ligne) == ligne) meilleur = ajout, taillePlus = std::popcount(ajout);
      }
      if (ajout == 0) break;
    }
    if (taillePlus == 9) {
      ++resultat_.Coupures;
      continue;
    }
    for (int i = 0; i < 8; ++i)
      if (meilleur >> i & 1) cellules_[static_cast<std::size_t>(k + anneau[i])] = DansTrait;
    // Near the change, a line cell the line holds without goes: a
    // 4-connected corner (two neighbours that touch), or a cell of a 2 x 2
    // block the added cells made, whose neighbours stay joined without it.
    for (bool change = true; change;) {
      change = false;
      for (int i = 0; i < 25; ++i) {
        const int32_t c = k + (i / 5 - 2) * largeur + (i % 5 - 2);
        if (!dans(c)) continue;
        uint32_t autour = 0;
        for (int j = 0; j < 8; ++j)
          if (dans(c + anneau[j])) autour |= 1u << j;
        const int voisins = std::popcount(autour);
        if (voisins < 2) continue;
        // A block: three cells of the ring that close a square with c
        // (each square is a side, its corner, the next side).
        bool bloc = false;
        for (int j = 1; j < 8; j += 2)
          bloc = bloc || (autour >> j & 1 && autour >> ((j + 1) % 8) & 1 && autour >> ((j + 2) % 8) & 1);
        if (voisins > 2 && !bloc) continue;
        uint32_t vus = 1u << std::countr_zero(autour);
        for (bool suite = true; suite;) {
          suite = false;
          for (int a = 0; a < 8; ++a)
            if ((autour >> a & 1) && !(vus >> a & 1))
              for (int b = 0; b < 8; ++b)
                if ((vus >> b & 1) && touche(a, b)) {
                  vus |= 1u << a;
                  suite = true;
                  break;
                }
        }
        if (vus != autour) continue;
        cellules_[static_cast<std::size_t>(c)] = HorsTrait;
        change = true;
      }
    }
  }
}

void TPreparateur::Piece(const TVueImage& image, std::size_t debut, const TBout* entree) {
  ++nbPieces_;
  int32_t x0 = trait_[debut].x, x1 = x0, y0 = trait_[debut].y, y1 = y0;
  for (std::size_t i = debut; i < trait_.size(); ++i) {
    const TPoint p = trait_[i];
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const int32_t largeur = x1 - x0 + 3, hauteur = y1 - y0 + 3;
  const TPoint origine{x0 - 1, y0 - 1};
  cellules_.assign(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur), HorsTrait);
  auto indice = [&](int32_t cx, int32_t cy) {
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(cx);
  };
  // The margin beyond the picture's border is no border of the stroke.
  for (int32_t cy = 0; cy < hauteur; ++cy)
    for (const int32_t cx : {0, largeur - 1})
      if (!image.Contient(cx + origine.x, cy + origine.y)) cellules_[indice(cx, cy)] = HorsImage;
  for (int32_t cx = 0; cx < largeur; ++cx)
    for (const int32_t cy : {0, hauteur - 1})
      if (!image.Contient(cx + origine.x, cy + origine.y)) cellules_[indice(cx, cy)] = HorsImage;
  for (std::size_t i = debut; i < trait_.size(); ++i)
    cellules_[indice(trait_[i].x - origine.x, trait_[i].y - origine.y)] = DansTrait;

  // The piece as it was: thinning fills pinholes and redraws a crossing's
  // arms, and no pixel off the stroke may reach the centreline.
  avant_.assign(cellules_.size(), 0);
  for (std::size_t k = 0; k < cellules_.size(); ++k) avant_[k] = cellules_[k] == DansTrait;
  const TAmincissement a = amincisseur_.Amincit(
      cellules_, largeur, hauteur, resultat_.Tolerance <= 0 ? EpaisseurUnPixel : EpaisseurUnPixelTolerant);
  if (a.Aminci) GardeLeTrait(largeur);
  if (debut == 0) {
    resultat_.Epaisseur = a.Epaisseur;
    largeur_ = std::max(1.0, a.Epaisseur);
  }
  // A piece one pixel wide (corners, blocks and crossings of one-pixel
  // lines included) is left as it is, and walked so.
  resultat_.Aminci = resultat_.Aminci || a.Aminci;
  const std::size_t premier = centre_.size();
  for (const int32_t k : amincisseur_.Cellules())
    if (cellules_[static_cast<std::size_t>(k)] == DansTrait)
      centre_.push_back({k % largeur + origine.x, k / largeur + origine.y});
  Bouts(image, origine, largeur, premier, debut, entree);
}

void TPreparateur::Bouts(const TVueImage& image, TPoint origine, int32_t largeur, std::size_t premier,
                         std::size_t debut, const TBout* entree) {
  const int32_t piece = nbPieces_ - 1;
  const std::size_t n = centre_.size() - premier;
  auto indice = [&](TPoint p) {
    return static_cast<std::size_t>(p.y - origine.y) * static_cast<std::size_t>(largeur) +
           static_cast<std::size_t>(p.x - origine.x);
  };
  auto dedans = [&](TPoint p) { return cellules_[indice(p)] == DansTrait; };
  // A dot or a short dash gives no direction of its own: it goes on the
  // way it was reached, from its pixel furthest that way.
  int32_t x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
  for (std::size_t i = debut; i < trait_.size(); ++i) {
    x0 = std::min(x0, trait_[i].x), x1 = std::max(x1, trait_[i].x);
    y0 = std::min(y0, trait_[i].y), y1 = std::max(y1, trait_[i].y);
  }
  const double etendue = std::hypot(x1 - x0 + 1, y1 - y0 + 1);
  dernierCourt_ = n <= static_cast<std::size_t>(std::max(3.0, 2 * largeur_)) || etendue <= 2.5 * largeur_ + 2;
  if (dernierCourt_) {
    if (entree != nullptr) {
      TPoint loin = centre_[premier];
      float meilleur = -1e30f;
      for (std::size_t i = premier; i < centre_.size(); ++i) {
        const float t =
            static_cast<float>(centre_[i].x) * entree->Ux + static_cast<float>(centre_[i].y) * entree->Uy;
        if (t > meilleur) meilleur = t, loin = centre_[i];
      }
      // Along the dots and dashes walked so far, as the curve bends.
      const int recul = static_cast<int>(std::clamp(std::lround(4 * largeur_), 8L, 20L));
      const TPoint arriere = entree->Arriere;
      const double dx = loin.x - arriere.x, dy = loin.y - arriere.y, l = std::hypot(dx, dy);
      float ux = entree->Ux, uy = entree->Uy;
      if (l >= 3) {
        const double mx = dx / l, my = dy / l;
        // A quantized step bends a short base: weigh it by its length.
        const double poids = std::min(1.0, l / recul);
        const double vx = (1 - poids) * ux + poids * mx, vy = (1 - poids) * uy + poids * my,
                     n = std::hypot(vx, vy);
        if (n > 0) ux = static_cast<float>(vx / n), uy = static_cast<float>(vy / n);
      }
      bouts_.push_back({loin, ux, uy, piece, l > recul ? entree->P : arriere});
      return;
    }
    // The click's own dot: both ways towards the nearest dot beside it.
    double mx = 0, my = 0;
    for (std::size_t i = debut; i < trait_.size(); ++i) mx += trait_[i].x, my += trait_[i].y;
    const double m = static_cast<double>(trait_.size() - debut);
    TPoint c = centre_[premier];
    double d2 = 1e300;
    for (std::size_t i = premier; i < centre_.size(); ++i) {
      const double dx = centre_[i].x - mx / m, dy = centre_[i].y - my / m;
      if (dx * dx + dy * dy < d2) d2 = dx * dx + dy * dy, c = centre_[i];
    }
    TPoint q;
    if (!PlusProcheLibre(image, c, static_cast<int32_t>(std::lround(3.5 * largeur_ + 6)), q)) return;
    const double l = std::hypot(q.x - c.x, q.y - c.y);
    const float ux = static_cast<float>((q.x - c.x) / l), uy = static_cast<float>((q.y - c.y) / l);
    bouts_.push_back({c, ux, uy, piece, c});
    bouts_.push_back({c, -ux, -uy, piece, c});
    return;
  }
  const int recul = static_cast<int>(std::clamp(std::lround(3 * largeur_), 5L, 15L));
  vus_.assign(cellules_.size(), 0);
  std::vector<TPoint> chemin;
  auto masque = [&](TPoint p, bool libres) {
    unsigned m = 0;
    for (int k = 0; k < 8; ++k) {
      const TPoint q{p.x + DxAnneau[k], p.y + DyAnneau[k]};
      if (dedans(q) && !(libres && vus_[indice(q)])) m |= 1u << k;
    }
    return m;
  };
  for (std::size_t i = premier; i < centre_.size(); ++i) {
    const TPoint e = centre_[i];
    // One neighbour, or two side by side: a piece left one pixel wide
    // keeps its corners.
    if (!BoutAnneau[masque(e, false)]) continue;
    // Back along the centreline, to a junction at most.
    chemin.assign(1, e);
    vus_[indice(e)] = 1;
    bool jonction = false;
    for (int pas = 0; pas < recul; ++pas) {
      const TPoint p = chemin.back();
      const unsigned m = masque(p, true);
      // Three ways on, even side by side, are a junction: a T.
      jonction = m != 0 && (GroupesAnneau[m] != 1 || std::popcount(m) >= 3);
      if (m == 0 || jonction) break;
      // Through a corner, to the pixel furthest on.
      TPoint suivant{};
      int64_t loin = -1;
      for (int k = 0; k < 8; ++k) {
        if (!(m >> k & 1u)) continue;
        const TPoint q{p.x + DxAnneau[k], p.y + DyAnneau[k]};
        const int64_t d = int64_t{q.x - e.x} * (q.x - e.x) + int64_t{q.y - e.y} * (q.y - e.y);
        if (d > loin) loin = d, suivant = q;
      }
      for (int k = 0; k < 8; ++k)
        if (m >> k & 1u) vus_[indice({p.x + DxAnneau[k], p.y + DyAnneau[k]})] = 1;
      chemin.push_back(suivant);
    }
    for (const TPoint p : chemin)
      for (int k = -1; k < 8; ++k) {
        const TPoint q = k < 0 ? p : TPoint{p.x + DxAnneau[k], p.y + DyAnneau[k]};
        if (q.x - origine.x >= 0 && q.y - origine.y >= 0 && q.x - origine.x < largeur &&
            indice(q) < vus_.size())
          vus_[indice(q)] = 0;
      }
    // A spur shorter than that (a tick on a frame, a marker's arm) gives
    // no direction to go on in; a short dash does.
    if (chemin.size() < 3 || (jonction && static_cast<int>(chemin.size()) <= std::min(recul, 7))) continue;
    const std::size_t k = chemin.size();
    const double dx = (chemin[0].x + chemin[1].x) - (chemin[k - 1].x + chemin[k - 2].x);
    const double dy = (chemin[0].y + chemin[1].y) - (chemin[k - 1].y + chemin[k - 2].y);
    const double l = std::hypot(dx, dy);
    if (l == 0) continue;
    float ux = static_cast<float>(dx / l), uy = static_cast<float>(dy / l);
    TPoint arriere = chemin.back();
    // A dash is too short to say alone where the curve goes: its far end
    // goes on the way the dashes before it went too.
    if (entree != nullptr && etendue < 8 * largeur_) {
      const double cx = e.x - entree->Arriere.x, cy = e.y - entree->Arriere.y, lc = std::hypot(cx, cy);
      if (lc > 0 && cx * ux + cy * uy > 0) {
        const double vx = ux + cx / lc, vy = uy + cy / lc, nv = std::hypot(vx, vy);
        ux = static_cast<float>(vx / nv), uy = static_cast<float>(vy / nv);
        arriere = entree->P;
      }
    }
    bouts_.push_back({e, ux, uy, piece, arriere});
  }
}

void TPreparateur::Compose(const TVueImage& image, int32_t x, int32_t y) {
  int32_t x0 = trait_.front().x, x1 = x0, y0 = trait_.front().y, y1 = y0;
  for (const auto* liste : {&trait_, &centre_, &travers_})
    for (const TPoint p : *liste) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  (void)image;
  const int32_t largeur = x1 - x0 + 3, hauteur = y1 - y0 + 3;
  resultat_.Origine = {x0 - 1, y0 - 1};
  resultat_.Centre = TImage24(largeur, hauteur, clNoir);
  const TPoint clic{x - resultat_.Origine.x, y - resultat_.Origine.y};
  int64_t plusProche = INT64_MAX;
  for (const TPoint p : centre_)
    resultat_.Centre.Pixel(p.x - resultat_.Origine.x, p.y - resultat_.Origine.y, CouleurCentre);
  // A line across a gap that runs beside a piece's centreline leaves
  // corners: its pixels whose neighbours hold together without them go
  // (not the pieces' own, which are walked as they are).
  const TVueImage vue = resultat_.Centre.Vue();
  std::size_t n = 0;
  for (const TPoint p : travers_) {
    const TPoint c{p.x - resultat_.Origine.x, p.y - resultat_.Origine.y};
    if (EstCouleurTraj(vue, c.x, c.y, CouleurCentre)) continue;
    resultat_.Centre.Pixel(c.x, c.y, CouleurCentre);
    travers_[n++] = p;
  }
  travers_.resize(n);
  for (bool encore = true; encore;) {
    encore = false;
    for (const TPoint p : travers_) {
      const TPoint c{p.x - resultat_.Origine.x, p.y - resultat_.Origine.y};
      if (!EstCouleurTraj(vue, c.x, c.y, CouleurCentre)) continue;
      unsigned m = 0;
      int n = 0;
      for (int k = 0; k < 8; ++k)
        if (EstCouleurTraj(vue, c.x + DxAnneau[k], c.y + DyAnneau[k], CouleurCentre)) m |= 1u << k, ++n;
      if (n >= 2 && GroupesAnneau[m] == 1) {
        resultat_.Centre.Pixel(c.x, c.y, clNoir);
        encore = true;
      }
    }
  }
  auto depart = [&] {
    plusProche = INT64_MAX;
    for (const TPoint p : centre_) {
      const TPoint c{p.x - resultat_.Origine.x, p.y - resultat_.Origine.y};
      const int64_t dx = c.x - clic.x, dy = c.y - clic.y;
      if (dx * dx + dy * dy < plusProche && EstCouleurTraj(vue, c.x, c.y, CouleurCentre)) {
        plusProche = dx * dx + dy * dy;
        resultat_.Depart = c;
      }
    }
  };
  if (automatique_) RetireBrindilles();
  depart();
  if (automatique_ && pris_ == nullptr) {
    RetireCadre(image);
    depart();
  }
}

namespace {

// The centreline's neighbours of p in Centre, a bit per ring position.
unsigned MasqueCentre(const TVueImage& vue, TPoint p) {
  unsigned m = 0;
  for (int k = 0; k < 8; ++k)
    if (EstCouleurTraj(vue, p.x + DxAnneau[k], p.y + DyAnneau[k], CouleurCentre)) m |= 1u << k;
  return m;
}

// The same without q.
unsigned MasqueSauf(const TVueImage& vue, TPoint p, TPoint q) {
  unsigned m = MasqueCentre(vue, p);
  for (int k = 0; k < 8; ++k)
    if (TPoint{p.x + DxAnneau[k], p.y + DyAnneau[k]} == q) m &= ~(1u << k);
  return m;
}

// A bump beside the line: its neighbours touch one another, each on the
// line on its own.
bool Bosse(const TVueImage& vue, TPoint p, unsigned m) {
  if (m == 0 || std::popcount(m) > 3 || GroupesAnneau[m] != 1) return false;
  for (int k = 0; k < 8; ++k)
    if ((m >> k & 1) && std::popcount(MasqueCentre(vue, {p.x + DxAnneau[k], p.y + DyAnneau[k]})) < 3)
      return false;
  return true;
}

// From the end e, up to three pixels, to the line it hangs from: the twig's
// pixels into brindille, false when e ends a line of its own.
bool Brindille(const TVueImage& vue, TPoint e, std::vector<TPoint>& brindille) {
  brindille.assign(1, e);
  for (int pas = 0; pas < 4; ++pas) {
    const TPoint p = brindille.back();
    const unsigned m =
        brindille.size() < 2 ? MasqueCentre(vue, p) : MasqueSauf(vue, p, brindille[brindille.size() - 2]);
    if (std::popcount(m) >= 2) {
      // On the line: p is the line's own where the line goes on both
      // sides of it, else a pixel of the twig beside the line.
      if (brindille.size() == 1) return false;
      if (GroupesAnneau[m] >= 2) brindille.pop_back();
      return true;
    }
    if (m == 0 || pas == 3) return false;
    const int k = std::countr_zero(m);
    brindille.push_back({p.x + DxAnneau[k], p.y + DyAnneau[k]});
  }
  return false;
}

// From (x, y) along x (enX) or y, on while a centreline pixel is ahead,
// straight on or a step aside: the chain's pixels, its drift across.
int32_t ChaineDroite(const TImage24& c, int32_t a, int32_t b, bool enX, std::vector<TPoint>& chaine) {
  const int32_t n2 = enX ? c.Largeur() : c.Hauteur();
  auto allume = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < c.Largeur() && y < c.Hauteur() && c.Pixel(x, y) == CouleurCentre;
  };
  chaine.assign(1, enX ? TPoint{b, a} : TPoint{a, b});
  int32_t u = a;  // across
  for (int32_t v = b + 1; v < n2; ++v) {
    int32_t suivant = INT32_MIN;
    for (const int32_t d : {0, -1, 1})
      if (allume(enX ? v : u + d, enX ? u + d : v)) {
        suivant = u + d;
        break;
      }
    if (suivant == INT32_MIN) break;
    u = suivant;
    chaine.push_back(enX ? TPoint{v, u} : TPoint{u, v});
  }
  return std::abs(u - a);
}

}  // namespace

void TPreparateur::RetireBrindilles() {
  TImage24& c = resultat_.Centre;
  const TVueImage vue = c.Vue();
  std::vector<TPoint> brindille;
  for (int32_t y = 0; y < c.Hauteur(); ++y)
    for (int32_t x = 0; x < c.Largeur(); ++x) {
      if (c.Pixel(x, y) != CouleurCentre) continue;
      const unsigned m = MasqueCentre(vue, {x, y});
      if (std::popcount(m) != 1) {
        if (Bosse(vue, {x, y}, m)) c.Pixel(x, y, clNoir);
      } else if (Brindille(vue, {x, y}, brindille)) {
        // A twig, which a walk would go out along and back.
        for (const TPoint b : brindille) c.Pixel(b.x, b.y, clNoir);
      }
    }
}

void TPreparateur::RetireCadre(const TVueImage& image) {
  TImage24& c = resultat_.Centre;
  const int32_t w = c.Largeur(), h = c.Hauteur();
  // A frame's side runs along a good part of the picture, straight or
  // turned a little (a scan), at the edge of the stroke's box (its ticks
  // beyond at most); a data curve hardly ever does.
  const int32_t longX = std::max<int32_t>(60, image.Largeur * 3 / 10);
  const int32_t longY = std::max<int32_t>(60, image.Hauteur * 3 / 10);
  constexpr int32_t Bord = 12;
  const std::vector<TPoint> centre = PointsDuCentre(resultat_);
  if (centre.empty()) return;
  int32_t bx0 = w, bx1 = -1, by0 = h, by1 = -1;
  for (const TPoint q : centre) {
    const TPoint p{q.x - resultat_.Origine.x, q.y - resultat_.Origine.y};
    bx0 = std::min(bx0, p.x), bx1 = std::max(bx1, p.x), by0 = std::min(by0, p.y), by1 = std::max(by1, p.y);
  }
  std::vector<TPoint> retires, chaine;
  std::vector<uint8_t> vu(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  auto indice = [&](TPoint p) {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x);
  };
  for (const bool enX : {true, false}) {
    std::fill(vu.begin(), vu.end(), 0);
    const int32_t n1 = enX ? h : w, n2 = enX ? w : h, longueur = enX ? longX : longY;
    for (int32_t a = 0; a < n1; ++a)
      for (int32_t b = 0; b < n2; ++b) {
        const TPoint p = enX ? TPoint{b, a} : TPoint{a, b};
        if (vu[indice(p)] || c.Pixel(p.x, p.y) != CouleurCentre) continue;
        const int32_t derive = ChaineDroite(c, a, b, enX, chaine);
        for (const TPoint q : chaine) vu[indice(q)] = 1;
        const auto l = static_cast<int32_t>(chaine.size());
        const bool auBord = enX ? std::min(a - by0, by1 - a) <= Bord : std::min(a - bx0, bx1 - a) <= Bord;
        if (l >= longueur && derive <= l / 50 + 2 && auBord)
          retires.insert(retires.end(), chaine.begin(), chaine.end());
      }
  }
  // The click on the frame itself: the frame is what is asked for.
  const TPoint d = resultat_.Depart;
  const auto pres = [d](TPoint p) { return std::abs(p.x - d.x) <= 1 && std::abs(p.y - d.y) <= 1; };
  if (std::any_of(retires.begin(), retires.end(), pres)) return;
  for (const TPoint p : retires) c.Pixel(p.x, p.y, clNoir);
}

uint8_t TPreparateur::Niveau(const TVueImage& image, TPoint q) {
  // Antialiased strokes have few colours, each met many times.
  const TCouleur c = LitPixel(image.Ligne(q.y) + 3 * static_cast<std::ptrdiff_t>(q.x));
  const std::size_t h = (static_cast<uint32_t>(c) * 2654435761u) >> 20;
  if (cles_[h] != c) {
    cles_[h] = c;
    niveaux_[h] = admission_->Admet(c) ? 2 : faible_->Admet(c) ? 1 : 0;
  }
  return niveaux_[h];
}

void TPreparateur::Inonde(const TVueImage& image, TPoint graine) {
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
  candidats_.clear();
  std::size_t i = trait_.size();
  trait_.push_back(graine);
  visite(graine);
  for (std::size_t c = 0;;) {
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
          const uint8_t n = Niveau(image, q);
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
        if (image.Contient(v.x, v.y) && Niveau(image, v) == 2) masque |= 1u << k;
      }
      if (GroupesAnneau[masque] >= 2) trait_.push_back(q);
    }
    if (trait_.size() == avant) break;
  }
}

std::vector<TPoint> PointsDuCentre(const TTraitPrepare& trait) {
  std::vector<TPoint> r;
  for (int32_t y = 0; y < trait.Centre.Hauteur(); ++y)
    for (int32_t x = 0; x < trait.Centre.Largeur(); ++x)
      if (trait.Centre.Pixel(x, y) == CouleurCentre) r.push_back(trait.VersImage({x, y}));
  return r;
}

}  // namespace traject
