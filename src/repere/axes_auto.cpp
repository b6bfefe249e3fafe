// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/axes_auto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace traject {

namespace {

// ------------------------------------------------------------ the picture

// Luminance, ink dark: a dark picture is turned over so its ink is too.
struct TLuminance {
  int32_t L = 0, H = 0;
  std::vector<uint8_t> V;
  int Fond = 255;

  int operator()(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= L || y >= H) return Fond;
    return V[static_cast<std::size_t>(y) * static_cast<std::size_t>(L) + static_cast<std::size_t>(x)];
  }
  int Encre(int32_t x, int32_t y) const { return std::max(0, Fond - (*this)(x, y)); }
};

TLuminance Luminance(const TVueImage& bmp) {
  TLuminance l;
  l.L = bmp.Largeur;
  l.H = bmp.Hauteur;
  l.V.resize(static_cast<std::size_t>(l.L) * static_cast<std::size_t>(l.H));
  for (int32_t y = 0; y < l.H; ++y) {
    const uint8_t* p = bmp.Ligne(y);
    for (int32_t x = 0; x < l.L; ++x, p += 3)
      l.V[static_cast<std::size_t>(y) * static_cast<std::size_t>(l.L) + static_cast<std::size_t>(x)] =
          static_cast<uint8_t>((p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) >> 8);
  }
  // The background: the commonest level along the border.
  int histo[256] = {};
  for (int32_t x = 0; x < l.L; ++x) ++histo[l(x, 0)], ++histo[l(x, l.H - 1)];
  for (int32_t y = 0; y < l.H; ++y) ++histo[l(0, y)], ++histo[l(l.L - 1, y)];
  int fond = static_cast<int>(std::max_element(histo, histo + 256) - histo);
  if (fond < 110) {
    for (uint8_t& v : l.V) v = static_cast<uint8_t>(255 - v);
    fond = 255 - fond;
  }
  l.Fond = fond;
  return l;
}

// ------------------------------------------------------------ the frame

struct TBoite {
  int32_t X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
  int64_t Aire() const { return int64_t{X1 - X0 + 1} * (Y1 - Y0 + 1); }
};

// The 8-connected pieces of what is not background (a 3 x 3 mean darker
// than it by 12: a grey panel, a frame, grid lines, curves), labelled; the
// one of largest box is the frame with all that touches it.
struct TPieces {
  std::vector<int32_t> Etiquette;  // 0: background
  int32_t Cadre = 0;
  TBoite Boite;
};

TPieces Pieces(const TLuminance& l) {
  const int32_t L = l.L, H = l.H;
  std::vector<uint8_t> masque(static_cast<std::size_t>(L) * static_cast<std::size_t>(H));
  std::vector<int> colonnes(static_cast<std::size_t>(L));
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < L; ++x)
      colonnes[static_cast<std::size_t>(x)] = l(x, y - 1) + l(x, y) + l(x, y + 1);
    for (int32_t x = 0; x < L; ++x) {
      const int g = x > 0 ? colonnes[static_cast<std::size_t>(x - 1)] : 3 * l.Fond;
      const int d = x + 1 < L ? colonnes[static_cast<std::size_t>(x + 1)] : 3 * l.Fond;
      masque[static_cast<std::size_t>(y) * static_cast<std::size_t>(L) + static_cast<std::size_t>(x)] =
          g + colonnes[static_cast<std::size_t>(x)] + d < 9 * (l.Fond - 12);
    }
  }
  TPieces p;
  p.Etiquette.assign(masque.size(), 0);
  std::vector<int32_t> pile;
  int32_t n = 0;
  for (std::size_t i = 0; i < masque.size(); ++i) {
    if (!masque[i] || p.Etiquette[i] != 0) continue;
    ++n;
    TBoite b{L, H, -1, -1};
    pile.push_back(static_cast<int32_t>(i));
    p.Etiquette[i] = n;
    while (!pile.empty()) {
      const int32_t k = pile.back();
      pile.pop_back();
      const int32_t x = k % L, y = k / L;
      b.X0 = std::min(b.X0, x), b.X1 = std::max(b.X1, x), b.Y0 = std::min(b.Y0, y), b.Y1 = std::max(b.Y1, y);
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= L || yy >= H) continue;
          const std::size_t j =
              static_cast<std::size_t>(yy) * static_cast<std::size_t>(L) + static_cast<std::size_t>(xx);
          if (masque[j] && p.Etiquette[j] == 0) p.Etiquette[j] = n, pile.push_back(static_cast<int32_t>(j));
        }
    }
    if (b.Aire() > p.Boite.Aire()) p.Boite = b, p.Cadre = n;
  }
  return p;
}

// t = a + b s through the points, their outliers (ticks sticking out, a
// label touching) dropped in rounds.
struct TDroite {
  double A = 0, B = 0;
  double operator()(double s) const { return A + B * s; }
};

std::optional<TDroite> DroiteRobuste(const std::vector<std::pair<double, double>>& pts) {
  std::vector<char> garde(pts.size(), 1);
  TDroite d;
  for (double seuil : {1e9, 3.0, 1.5, 1.0}) {
    double n = 0, ms = 0, mt = 0;
    for (std::size_t i = 0; i < pts.size(); ++i)
      if (garde[i]) n += 1, ms += pts[i].first, mt += pts[i].second;
    if (n < 10) return std::nullopt;
    ms /= n, mt /= n;
    double sss = 0, sst = 0;
    for (std::size_t i = 0; i < pts.size(); ++i)
      if (garde[i])
        sss += (pts[i].first - ms) * (pts[i].first - ms), sst += (pts[i].first - ms) * (pts[i].second - mt);
    d.B = sss > 0 ? sst / sss : 0;
    d.A = mt - d.B * ms;
    if (seuil < 1e9) {
      // A kept point may come back once the line moved.
    }
    for (std::size_t i = 0; i < pts.size(); ++i)
      garde[i] = std::abs(pts[i].second - d(pts[i].first)) <= (seuil < 1e9 ? seuil : 3.0);
  }
  return d;
}

// The four outer edges of the frame's piece: x = gauche(y), x = droite(y),
// y = haut(x), y = bas(x).
struct TCadre {
  TDroite Gauche, Droite, Haut, Bas;
  double Epaisseur = 1;  // of its lines, dark ones; 0 for a panel
};

std::optional<TCadre> Cadre(const TLuminance& l, const TPieces& p) {
  const TBoite& b = p.Boite;
  const int32_t L = l.L;
  auto dans = [&](int32_t x, int32_t y) {
    return p.Etiquette[static_cast<std::size_t>(y) * static_cast<std::size_t>(L) +
                       static_cast<std::size_t>(x)] == p.Cadre;
  };
  const int32_t lb = b.X1 - b.X0 + 1, hb = b.Y1 - b.Y0 + 1;
  std::vector<std::pair<double, double>> g, d, h, bas;
  for (int32_t y = b.Y0 + hb / 10; y <= b.Y1 - hb / 10; ++y) {
    for (int32_t x = b.X0; x <= b.X0 + lb / 4; ++x)
      if (dans(x, y)) {
        g.emplace_back(y, x);
        break;
      }
    for (int32_t x = b.X1; x >= b.X1 - lb / 4; --x)
      if (dans(x, y)) {
        d.emplace_back(y, x);
        break;
      }
  }
  for (int32_t x = b.X0 + lb / 10; x <= b.X1 - lb / 10; ++x) {
    for (int32_t y = b.Y0; y <= b.Y0 + hb / 4; ++y)
      if (dans(x, y)) {
        h.emplace_back(x, y);
        break;
      }
    for (int32_t y = b.Y1; y >= b.Y1 - hb / 4; --y)
      if (dans(x, y)) {
        bas.emplace_back(x, y);
        break;
      }
  }
  // An edge holds for most of its length.
  if (g.size() < static_cast<std::size_t>(hb) / 2 || bas.size() < static_cast<std::size_t>(lb) / 2)
    return std::nullopt;
  const auto dg = DroiteRobuste(g), dd = DroiteRobuste(d), dh = DroiteRobuste(h), db = DroiteRobuste(bas);
  if (!dg || !dd || !dh || !db) return std::nullopt;
  // Nearly upright (a scan turns by a degree or two at most).
  if (std::abs(dg->B) > 0.05 || std::abs(db->B) > 0.05) return std::nullopt;
  TCadre c{*dg, *dd, *dh, *db, 0};
  // The bottom line's width in dark pixels, upwards from its outer edge.
  std::vector<int> largeurs;
  for (int32_t x = b.X0 + lb / 5; x <= b.X1 - lb / 5; x += 3) {
    const int32_t y0 = static_cast<int32_t>(std::lround(c.Bas(x)));
    int k = 0;
    while (k < 8 && l.Encre(x, y0 - k) > 60) ++k;
    largeurs.push_back(k);
  }
  if (!largeurs.empty()) {
    std::nth_element(largeurs.begin(), largeurs.begin() + static_cast<std::ptrdiff_t>(largeurs.size() / 2),
                     largeurs.end());
    c.Epaisseur = largeurs[largeurs.size() / 2];
  }
  return c;
}

// ------------------------------------------------------------ one axis

// An axis as a straight strip along its side of the frame: position s along
// the side, distance k out from the frame's outer edge (negative inside).
struct TCote {
  const TLuminance* Lum;
  bool Horizontal;    // the bottom side (s = x); otherwise the left side (s = y)
  TDroite Bord;       // the outer edge: y = Bord(x), or x = Bord(y)
  double Debut, Fin;  // s along the frame
  double Epaisseur;

  // The picture's pixel k out of the edge at s.
  std::pair<int32_t, int32_t> Pixel(double s, int k) const {
    const int32_t e = static_cast<int32_t>(std::lround(Bord(s)));
    const int32_t si = static_cast<int32_t>(std::lround(s));
    return Horizontal ? std::pair{si, e + k} : std::pair{e - k, si};
  }
  int Encre(double s, int k) const {
    const auto [x, y] = Pixel(s, k);
    return Lum->Encre(x, y);
  }
  TPointReel Point(double s) const { return Horizontal ? TPointReel{s, Bord(s)} : TPointReel{Bord(s), s}; }
};

// Tick marks: runs of ink just outside the edge (or just inside, past the
// line's width), each at its centroid along the side.
std::vector<double> Marques(const TCote& c, bool dedans) {
  const int32_t s0 = static_cast<int32_t>(std::ceil(c.Debut)) + 1,
                s1 = static_cast<int32_t>(std::floor(c.Fin)) - 1;
  if (s1 <= s0) return {};
  std::vector<double> profil;
  const int k0 = dedans ? -static_cast<int>(c.Epaisseur) - 4 : 1;
  for (int32_t s = s0; s <= s1; ++s) {
    int v = 0;
    for (int k = k0; k < k0 + 3; ++k) v += c.Encre(s, k);
    profil.push_back(v / 3.0);
  }
  // A blurred line spreads evenly along the side: its level is the median,
  // and the noise's spread (a scan's, a JPEG's) sets how far above it a
  // mark must stand.
  std::vector<double> tri = profil;
  std::nth_element(tri.begin(), tri.begin() + static_cast<std::ptrdiff_t>(tri.size() / 2), tri.end());
  const double base = tri[tri.size() / 2];
  for (double& v : tri) v = std::abs(v - base);
  std::nth_element(tri.begin(), tri.begin() + static_cast<std::ptrdiff_t>(tri.size() / 2), tri.end());
  const double seuil = std::max(15.0, 6 * tri[tri.size() / 2]);
  std::vector<double> marques;
  for (std::size_t i = 0; i < profil.size();) {
    if (profil[i] - base <= seuil) {
      ++i;
      continue;
    }
    double somme = 0, moment = 0;
    std::size_t j = i;
    for (; j < profil.size() && profil[j] - base > seuil; ++j) {
      const double w = profil[j] - base;
      somme += w, moment += w * static_cast<double>(s0 + static_cast<int32_t>(j));
    }
    // A tick is a line or two wide; a curve along the side is not one.
    if (j - i <= 4) marques.push_back(moment / somme);
    i = j;
  }
  return marques;
}

// A label: its extent along the side and out from it, in the strip.
struct TEtiquette {
  int32_t S0, S1, K0, K1;
};

struct TBande {
  int K0 = 0, K1 = -1;
};

// The label row (or column) of a side: the first band of ink out from the
// frame past its ticks, in the strip; the labels in it, split where ink
// leaves a gap.
std::vector<TEtiquette> Etiquettes(const TCote& c) {
  const int Kmax = 120;
  const int32_t s0 = static_cast<int32_t>(std::ceil(c.Debut)) + 2,
                s1 = static_cast<int32_t>(std::floor(c.Fin)) - 2;
  std::vector<int> profil(Kmax + 1, 0);
  for (int k = 1; k <= Kmax; ++k)
    for (int32_t s = s0; s <= s1; ++s) profil[static_cast<std::size_t>(k)] += c.Encre(s, k) > 50;
  std::vector<TBande> bandes;
  for (int k = 1; k <= Kmax; ++k) {
    if (profil[static_cast<std::size_t>(k)] < 2) continue;
    if (!bandes.empty() && bandes.back().K1 >= k - 1) {
      bandes.back().K1 = k;
    } else {
      bandes.push_back({k, k});
    }
  }
  // The ticks' band touches the frame; past it, a label's characters
  // leave gaps of a pixel or two between them (in the union of right-aligned
  // y labels too): bands that close are one.
  std::size_t premiere = 0;
  if (!bandes.empty() && bandes[0].K0 <= 2 && bandes[0].K1 - bandes[0].K0 <= 9) premiere = 1;
  if (premiere >= bandes.size()) return {};
  TBande bande = bandes[premiere];
  // (A y label's "6 x 10" leaves wider gaps; x labels have their title
  // a few pixels below them.)
  const int joint = c.Horizontal ? 3 : 7;
  for (std::size_t i = premiere + 1; i < bandes.size() && bandes[i].K0 - bande.K1 <= joint; ++i)
    bande.K1 = bandes[i].K1;
  if (bande.K0 > 45) return {};
  // Along the side, a little past the frame: the first and last labels
  // stand half out of it.
  const int32_t a0 = static_cast<int32_t>(c.Debut) - 45, a1 = static_cast<int32_t>(c.Fin) + 45;
  std::vector<int> le_long;
  for (int32_t s = a0; s <= a1; ++s) {
    int v = 0;
    for (int k = bande.K0; k <= bande.K1; ++k) v += c.Encre(s, k) > 50;
    le_long.push_back(v);
  }
  const int hauteur = bande.K1 - bande.K0 + 1;
  const int ecart = c.Horizontal ? std::max(4, static_cast<int>(0.45 * hauteur)) : 3;
  std::vector<TEtiquette> e;
  int vide = ecart;
  for (std::size_t i = 0; i < le_long.size(); ++i) {
    const int32_t s = a0 + static_cast<int32_t>(i);
    if (le_long[i] == 0) {
      ++vide;
      continue;
    }
    if (vide >= ecart || e.empty())
      e.push_back({s, s, bande.K0, bande.K1});
    else
      e.back().S1 = s;
    vide = 0;
  }
  // Its own extent out from the frame (a y label is as wide as its text).
  for (TEtiquette& t : e) {
    int k0 = t.K1, k1 = t.K0;
    for (int k = t.K0; k <= t.K1; ++k)
      for (int32_t s = t.S0; s <= t.S1; ++s)
        if (c.Encre(s, k) > 50) k0 = std::min(k0, k), k1 = std::max(k1, k);
    t.K0 = k0, t.K1 = k1;
  }
  return e;
}

// A label's picture, upright, ink dark on white, with its raised part
// (an exponent) apart when it has one.
struct TMorceaux {
  // The base and the exponent without the signs below, each with where it
  // starts in the label and the characters it holds (runs of ink between
  // blank columns): the OCR may drop one of two zeros close together, and
  // a label it read short is left unread rather than misread.
  TImageGrise Base, Exposant;
  double X0Base = 0;
  int NbBase = 0, NbExposant = 0;
  // The base's ink width over its digits' height: digits have one width in
  // a font (0.87 of their height in DejaVu Sans, 0.78 in Arial), so it says
  // how many there are.
  double Proportion = 0;
  bool AExposant = false;
  // Signs too small for the OCR to be trusted with, seen by their shape:
  // the exponent's minus, the base's minus and its decimal point (the
  // column of its middle, in the base's picture).
  bool MoinsExposant = false, MoinsBase = false;
  std::optional<double> Virgule;
};

TImageGrise Extrait(const TCote& c, const TEtiquette& t) {
  // Rows and columns of the upright picture: for the bottom side, s across
  // and k down; for the left side, k leftwards (columns from the far end)
  // and s down.
  TImageGrise im;
  const int32_t ls = t.S1 - t.S0 + 1, lk = t.K1 - t.K0 + 1;
  im.Largeur = c.Horizontal ? ls : lk;
  im.Hauteur = c.Horizontal ? lk : ls;
  im.Pixels.assign(static_cast<std::size_t>(im.Largeur) * static_cast<std::size_t>(im.Hauteur), 255);
  for (int32_t y = 0; y < im.Hauteur; ++y)
    for (int32_t x = 0; x < im.Largeur; ++x) {
      const int32_t s = c.Horizontal ? t.S0 + x : t.S0 + y;
      const int k = c.Horizontal ? t.K0 + y : t.K1 - x;
      im.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.Largeur) +
                static_cast<std::size_t>(x)] =
          static_cast<uint8_t>(255 - std::min(255, c.Encre(s, k) * 255 / std::max(1, c.Lum->Fond)));
    }
  return im;
}

// The 4-connected pieces of ink of a small picture (a small sign close to a
// digit often touches it by a corner of their blurred edges), each pixel's
// piece from 1 in etiq.
std::vector<TBoite> PiecesEncre(const TImageGrise& im, std::vector<int32_t>& etiq) {
  const int32_t L = im.Largeur, H = im.Hauteur;
  etiq.assign(static_cast<std::size_t>(L) * static_cast<std::size_t>(H), 0);
  std::vector<TBoite> pieces;
  std::vector<int32_t> pile;
  for (int32_t i = 0; i < L * H; ++i) {
    if (im.Pixels[static_cast<std::size_t>(i)] > 160 || etiq[static_cast<std::size_t>(i)] != 0) continue;
    pieces.push_back({L, H, -1, -1});
    const int32_t n = static_cast<int32_t>(pieces.size());
    etiq[static_cast<std::size_t>(i)] = n;
    pile.push_back(i);
    while (!pile.empty()) {
      const int32_t k = pile.back();
      pile.pop_back();
      const int32_t x = k % L, y = k / L;
      TBoite& b = pieces.back();
      b.X0 = std::min(b.X0, x), b.X1 = std::max(b.X1, x), b.Y0 = std::min(b.Y0, y), b.Y1 = std::max(b.Y1, y);
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const int32_t xx = x + dx, yy = y + dy;
        if (xx < 0 || yy < 0 || xx >= L || yy >= H) continue;
        const std::size_t j = static_cast<std::size_t>(yy * L + xx);
        if (im.Pixels[j] <= 160 && etiq[j] == 0) etiq[j] = n, pile.push_back(yy * L + xx);
      }
    }
  }
  return pieces;
}

// The part of im whose pixels are nearest (by box, within a pixel) to a
// piece with dans[piece] set, cropped to those pieces' boxes.
TImageGrise Partie(const TImageGrise& im, const std::vector<TBoite>& pieces, const std::vector<char>& dans) {
  const int32_t L = im.Largeur, H = im.Hauteur;
  TBoite b{L, H, -1, -1};
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (dans[i]) {
      const TBoite& p = pieces[i];
      b.X0 = std::min(b.X0, p.X0 - 1), b.Y0 = std::min(b.Y0, p.Y0 - 1);
      b.X1 = std::max(b.X1, p.X1 + 1), b.Y1 = std::max(b.Y1, p.Y1 + 1);
    }
  b.X0 = std::max(b.X0, 0), b.Y0 = std::max(b.Y0, 0), b.X1 = std::min(b.X1, L - 1),
  b.Y1 = std::min(b.Y1, H - 1);
  TImageGrise r;
  if (b.X1 < b.X0 || b.Y1 < b.Y0) return r;
  r.Largeur = b.X1 - b.X0 + 1;
  r.Hauteur = b.Y1 - b.Y0 + 1;
  r.Pixels.assign(static_cast<std::size_t>(r.Largeur) * static_cast<std::size_t>(r.Hauteur), 255);
  for (int32_t y = b.Y0; y <= b.Y1; ++y)
    for (int32_t x = b.X0; x <= b.X1; ++x) {
      int32_t meilleur = 1 << 30;
      bool sienne = false;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TBoite& p = pieces[i];
        const int32_t dx = std::max({p.X0 - x, 0, x - p.X1}), dy = std::max({p.Y0 - y, 0, y - p.Y1});
        if (dx + dy < meilleur) meilleur = dx + dy, sienne = dans[i] != 0;
      }
      if (sienne && meilleur <= 1)
        r.Pixels[static_cast<std::size_t>(y - b.Y0) * static_cast<std::size_t>(r.Largeur) +
                 static_cast<std::size_t>(x - b.X0)] = im.Pixels[static_cast<std::size_t>(y * L + x)];
    }
  return r;
}

// A label's picture split into its base and its exponent (the pieces to the
// right of the last full-height one, raised clear of the baseline), with the
// small signs seen by their shape.
TMorceaux Morceaux(const TCote& c, const TEtiquette& t) {
  TMorceaux m;
  const TImageGrise im = Extrait(c, t);
  m.Base = im;
  std::vector<int32_t> etiq;
  const std::vector<TBoite> pieces = PiecesEncre(im, etiq);
  int32_t hautMax = 0, basMax = 0, hautMin = im.Hauteur;
  for (const TBoite& p : pieces)
    hautMax = std::max(hautMax, p.Y1 - p.Y0 + 1), basMax = std::max(basMax, p.Y1);
  if (hautMax < 5) return m;
  auto pleine = [&](const TBoite& p) { return p.Y1 - p.Y0 + 1 >= 0.8 * hautMax && p.Y1 >= basMax - 2; };
  int32_t finBase = -1;
  for (const TBoite& p : pieces)
    if (pleine(p)) finBase = std::max(finBase, p.X1), hautMin = std::min(hautMin, p.Y0);
  // 0 base, 1 exponent, 2 a sign of either, in neither picture.
  std::vector<char> genre(pieces.size(), 0);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].X0 > finBase && pieces[i].Y1 <= basMax - 0.3 * hautMax) genre[i] = 1;
  auto plate = [](const TBoite& p) {
    return p.Y1 - p.Y0 + 1 <= 3 && 10 * (p.Y1 - p.Y0 + 1) <= 7 * (p.X1 - p.X0 + 1);
  };
  // The exponent's minus: flat, first, at the middle of the exponent's height.
  std::size_t premier = pieces.size();
  int32_t hautExp = im.Hauteur, basExp = -1;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (genre[i] == 1) {
      hautExp = std::min(hautExp, pieces[i].Y0), basExp = std::max(basExp, pieces[i].Y1);
      if (premier == pieces.size() || pieces[i].X0 < pieces[premier].X0) premier = i;
    }
  if (premier < pieces.size()) {
    const TBoite& p = pieces[premier];
    const double milieu = (p.Y0 + p.Y1) / 2.0, h = basExp - hautExp + 1;
    if (plate(p) && milieu > hautExp + 0.2 * h && milieu < hautExp + 0.8 * h)
      m.MoinsExposant = true, genre[premier] = 2;
  }
  // The base's signs: a flat piece first, at mid-height, is its minus; a
  // small piece on the baseline between two digits, its decimal point.
  const double hPleine = basMax - hautMin + 1;
  std::size_t gauche = pieces.size();
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (genre[i] == 0 && (gauche == pieces.size() || pieces[i].X0 < pieces[gauche].X0)) gauche = i;
  if (gauche < pieces.size() && !pleine(pieces[gauche])) {
    const TBoite& p = pieces[gauche];
    const double milieu = (p.Y0 + p.Y1) / 2.0;
    if (plate(p) && milieu > hautMin + 0.3 * hPleine && milieu < hautMin + 0.8 * hPleine)
      m.MoinsBase = true, genre[gauche] = 2;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const TBoite& p = pieces[i];
    if (genre[i] != 0 || p.Y1 - p.Y0 + 1 > 0.3 * hPleine || p.X1 - p.X0 + 1 > 0.3 * hPleine ||
        p.Y1 < basMax - 1)
      continue;
    // Alone in its columns: a light glyph broken into pieces leaves small
    // ones on the baseline too, but under or beside its other pieces.
    bool avant = false, apres = false, seule = true;
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      const TBoite& q = pieces[j];
      if (pleine(q)) avant |= q.X1<p.X0, apres |= q.X0> p.X1;
      if (j != i && q.X0 <= p.X1 + 1 && q.X1 >= p.X0 - 1) seule = false;
    }
    if (avant && apres && seule) m.Virgule = (p.X0 + p.X1) / 2.0, genre[i] = 2;
  }
  for (char partie : {0, 1}) {
    std::vector<char> dans(pieces.size(), 0);
    int32_t x0 = im.Largeur;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (genre[i] == partie) dans[i] = 1, x0 = std::min(x0, pieces[i].X0);
    TImageGrise tout = Partie(im, pieces, dans);
    int n = 0;
    for (int32_t x = 0; x < tout.Largeur; ++x) {
      bool encre = false, avant = false;
      for (int32_t y = 0; y < tout.Hauteur; ++y) {
        encre |= tout.Pixels[static_cast<std::size_t>(y * tout.Largeur + x)] < 200;
        if (x > 0) avant |= tout.Pixels[static_cast<std::size_t>(y * tout.Largeur + x - 1)] < 200;
      }
      n += encre && !avant;
    }
    if (partie == 0) {
      int32_t a = im.Largeur, b = -1;
      for (std::size_t i = 0; i < pieces.size(); ++i)
        if (genre[i] == 0) a = std::min(a, pieces[i].X0), b = std::max(b, pieces[i].X1);
      m.Proportion = (b - a + 1) / hPleine;
      m.X0Base = std::max(0, x0 - 1);
      m.NbBase = n;
      m.Base = std::move(tout);
    } else {
      m.NbExposant = n;
      m.Exposant = std::move(tout);
    }
  }
  m.AExposant = !m.Exposant.Pixels.empty();
  return m;
}

// ------------------------------------------------------------ reading

// Every label's pieces in one line of text, scaled to a height the OCR
// reads well and spaced widely, read at once; each word goes back to the
// piece under it.
// A character read, at the column of its middle in its own picture.
using TLecture = std::vector<std::pair<double, std::string>>;

bool LitTout(TLecteurTexte& lecteur, const std::vector<TImageGrise>& images, std::vector<TLecture>& textes,
             std::string& pourquoi) {
  textes.assign(images.size(), {});
  const int32_t cible = 36, marge = 16, espace = 40;
  std::vector<double> echelles;
  int32_t largeur = marge, hauteur = cible + 2 * marge;
  std::vector<std::pair<int32_t, int32_t>> places;
  for (const TImageGrise& im : images) {
    double f = im.Hauteur > 0 ? std::clamp(static_cast<double>(cible) / im.Hauteur, 1.0, 6.0) : 1.0;
    echelles.push_back(f);
    const int32_t l = static_cast<int32_t>(std::lround(im.Largeur * f));
    places.emplace_back(largeur, largeur + l - 1);
    largeur += l + espace;
    hauteur = std::max(hauteur, static_cast<int32_t>(std::lround(im.Hauteur * f)) + 2 * marge);
  }
  TImageGrise ligne;
  ligne.Largeur = largeur + marge;
  ligne.Hauteur = hauteur;
  ligne.Pixels.assign(static_cast<std::size_t>(ligne.Largeur) * static_cast<std::size_t>(ligne.Hauteur), 255);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const TImageGrise& im = images[i];
    if (im.Largeur == 0 || im.Hauteur == 0) continue;
    const double f = echelles[i];
    const int32_t l = places[i].second - places[i].first + 1,
                  h = static_cast<int32_t>(std::lround(im.Hauteur * f));
    const int32_t y0 = (hauteur - h) / 2;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < l; ++x) {
        // Bilinear, from the source's pixel centres.
        const double sx = std::clamp((x + 0.5) / f - 0.5, 0.0, im.Largeur - 1.0);
        const double sy = std::clamp((y + 0.5) / f - 0.5, 0.0, im.Hauteur - 1.0);
        const int32_t x0 = static_cast<int32_t>(sx), yy0 = static_cast<int32_t>(sy);
        const int32_t x1 = std::min(x0 + 1, im.Largeur - 1), y1 = std::min(yy0 + 1, im.Hauteur - 1);
        const double fx = sx - x0, fy = sy - yy0;
        auto p = [&](int32_t a, int32_t b) {
          return im.Pixels[static_cast<std::size_t>(b) * static_cast<std::size_t>(im.Largeur) +
                           static_cast<std::size_t>(a)];
        };
        const double v = (1 - fx) * (1 - fy) * p(x0, yy0) + fx * (1 - fy) * p(x1, yy0) +
                         (1 - fx) * fy * p(x0, y1) + fx * fy * p(x1, y1);
        ligne.Pixels[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(ligne.Largeur) +
                     static_cast<std::size_t>(places[i].first + x)] = static_cast<uint8_t>(std::lround(v));
      }
  }
  std::vector<TLecteurTexte::TMot> mots;
  if (!lecteur.Lit(ligne, mots, pourquoi)) return false;
  for (const TLecteurTexte::TMot& m : mots) {
    // The piece it overlaps most.
    int32_t meilleur = 0;
    std::size_t quel = images.size();
    for (std::size_t i = 0; i < places.size(); ++i) {
      const int32_t a = std::max(m.Gauche, places[i].first), b = std::min(m.Droite, places[i].second);
      if (b - a + 1 > meilleur) meilleur = b - a + 1, quel = i;
    }
    if (quel < images.size())
      textes[quel].emplace_back(((m.Gauche + m.Droite) / 2.0 - places[quel].first) / echelles[quel], m.Texte);
  }
  return true;
}

// ------------------------------------------------------------ the check

struct TLu {
  double S;                     // along the side
  double Valeur;                // NaN when unread
  std::size_t Indice;           // in the graduations
  std::optional<int> Exposant;  // a power of ten's, as read (10^k drawn with k raised)
  bool Puissance = false;       // drawn as 10^k
};

// Labels that are all powers of ten drawn 10^k, their ticks evenly spaced:
// their exponents go by one step, up to the right or up the picture. The
// exponent is the hardest part to read (a raised minus, a small 0 seen as
// a 9), so the step and start most readings agree on decide every label.
// False when fewer than two readings, or than half, agree.
bool SuitePuissances(std::vector<TLu>& lus, double sens) {
  if (lus.size() < 2) return false;
  for (const TLu& l : lus)
    if (!l.Puissance) return false;
  std::vector<TLu*> ordre;
  for (TLu& l : lus) ordre.push_back(&l);
  std::sort(ordre.begin(), ordre.end(), [](const TLu* a, const TLu* b) { return a->S < b->S; });
  const double pas = (ordre.back()->S - ordre.front()->S) / static_cast<double>(ordre.size() - 1);
  for (std::size_t i = 0; i < ordre.size(); ++i)
    if (std::abs(ordre[i]->S - ordre.front()->S - pas * static_cast<double>(i)) > 2) return false;
  int meilleur = 0, k0 = 0, d0 = 0;
  for (int d = 1; d <= 3; ++d) {
    const int pasK = sens > 0 ? d : -d;
    for (std::size_t i = 0; i < ordre.size(); ++i) {
      if (!ordre[i]->Exposant) continue;
      const int debut = *ordre[i]->Exposant - pasK * static_cast<int>(i);
      int voix = 0;
      // A raised 0 is often read as a 9.
      for (std::size_t j = 0; j < ordre.size(); ++j) {
        const int attendu = debut + pasK * static_cast<int>(j);
        voix += ordre[j]->Exposant &&
                (*ordre[j]->Exposant == attendu || (attendu == 0 && *ordre[j]->Exposant == 9));
      }
      if (voix > meilleur) meilleur = voix, k0 = debut, d0 = pasK;
    }
  }
  if (meilleur < 2 || 2 * meilleur < static_cast<int>(ordre.size())) return false;
  for (std::size_t i = 0; i < ordre.size(); ++i)
    ordre[i]->Valeur = std::pow(10.0, k0 + d0 * static_cast<int>(i));
  return true;
}

// The scale and the reading that agree best: positions linear in the value
// (or in its log10) within a pixel and a half, the most labels agreeing.
// Returns the indices kept and the scale; empty when fewer than three agree.
std::vector<std::size_t> Accord(const std::vector<TLu>& lus, TEchelleAxe& echelle, double longueur,
                                double sens) {
  std::vector<std::size_t> meilleur;
  double meilleurResidu = 0;
  const double tol = std::max(1.5, 0.003 * longueur);
  for (TEchelleAxe e : {TEchelleAxe::Lineaire, TEchelleAxe::Log10}) {
    std::vector<double> u;
    // Only positive labels may make a log axis; unread ones make none.
    auto exclu = [&](std::size_t k) {
      return std::isnan(lus[k].Valeur) || (e == TEchelleAxe::Log10 && !(lus[k].Valeur > 0));
    };
    for (const TLu& l : lus)
      u.push_back(e == TEchelleAxe::Log10 ? std::log10(std::max(l.Valeur, 1e-300)) : l.Valeur);
    for (std::size_t i = 0; i < lus.size(); ++i)
      for (std::size_t j = i + 1; j < lus.size(); ++j) {
        if (exclu(i) || exclu(j)) continue;
        if (u[i] == u[j] || std::abs(lus[i].S - lus[j].S) < 3) continue;
        // s = a + b u
        const double b = (lus[j].S - lus[i].S) / (u[j] - u[i]), a = lus[i].S - b * u[i];
        std::vector<std::size_t> gardes;
        double residu = 0;
        for (std::size_t k = 0; k < lus.size(); ++k) {
          if (exclu(k)) continue;
          const double r = std::abs(a + b * u[k] - lus[k].S);
          if (r <= tol) gardes.push_back(k), residu += r;
        }
        if (gardes.size() > meilleur.size() ||
            (gardes.size() == meilleur.size() && residu < meilleurResidu)) {
          meilleur = gardes;
          meilleurResidu = residu;
          echelle = e;
        }
      }
  }
  if (meilleur.size() < 3) return {};
  // Monotonic: one label per position, values in the order of the positions.
  std::vector<std::size_t> ordre = meilleur;
  std::sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) { return lus[a].S < lus[b].S; });
  int signe = 0;
  for (std::size_t i = 1; i < ordre.size(); ++i) {
    const double d = lus[ordre[i]].Valeur - lus[ordre[i - 1]].Valeur;
    const int s = d > 0 ? 1 : (d < 0 ? -1 : 0);
    if (s == 0 || (signe != 0 && s != signe)) return {};
    signe = s;
  }
  // Values grow to the right and up: a reading the other way round is a
  // sign misread (an axis drawn reversed is not taken).
  if (signe != (sens > 0 ? 1 : -1)) return {};
  return meilleur;
}

// A log axis with one or two labels (a decade or less shown): the decade's
// length from its minor ticks, which a log scale puts at log10(m) of a
// decade for m = 2 to 9. sens: +1 when values grow with s (x), -1 (y).
// Returns the ticks matched with their values, labels included; empty
// unless four minor ticks at least agree.
std::vector<TLu> Mineures(const std::vector<TLu>& lus, const std::vector<double>& marques, double sens,
                          double debut, double fin) {
  std::vector<TLu> puissances;
  std::size_t lues = 0;
  for (const TLu& l : lus) lues += !std::isnan(l.Valeur);
  for (const TLu& l : lus)
    if (l.Valeur > 0 && std::abs(std::log10(l.Valeur) - std::round(std::log10(l.Valeur))) < 1e-6)
      puissances.push_back(l);
  // A linear axis has labels that are not powers of ten.
  if (puissances.empty() || puissances.size() < lues) return {};
  const TLu& origine = puissances.front();
  const double k0 = std::round(std::log10(origine.Valeur));
  std::vector<double> decades;
  if (puissances.size() >= 2) {
    const TLu& autre = puissances.back();
    const double dk = std::round(std::log10(autre.Valeur)) - k0;
    if (dk != 0) decades.push_back((autre.S - origine.S) / dk);
  } else {
    for (double t : marques)
      for (int m = 2; m <= 9; ++m) {
        const double lm = std::log10(m);
        decades.push_back((t - origine.S) / lm);
        decades.push_back((t - origine.S) / (lm - 1));
      }
  }
  // One candidate per half pixel.
  for (double& d : decades) d = std::round(2 * d) / 2;
  std::sort(decades.begin(), decades.end());
  decades.erase(std::unique(decades.begin(), decades.end()), decades.end());
  std::vector<TLu> meilleur;
  int meilleurNombre = 0;
  for (double d : decades) {
    if (d * sens < 20 || !std::isfinite(d)) continue;
    std::vector<TLu> vus;
    int mineures = 0, attendues = 0;
    const int j0 = static_cast<int>(std::floor((std::min(debut, fin) - origine.S) / d)) - 1;
    const int j1 = static_cast<int>(std::ceil((std::max(debut, fin) - origine.S) / d)) + 1;
    for (int j = std::min(j0, j1); j <= std::max(j0, j1); ++j)
      for (int m = 1; m <= 9; ++m) {
        const double e = origine.S + d * (j + std::log10(m));
        if (e < std::min(debut, fin) - 1 || e > std::max(debut, fin) + 1) continue;
        attendues += m != 1;
        double pres = 1.3, ou = 0;
        for (double t : marques)
          if (std::abs(t - e) < pres) pres = std::abs(t - e), ou = t;
        if (pres < 1.3) {
          vus.push_back({ou, m * std::pow(10.0, k0 + j), static_cast<std::size_t>(-1), std::nullopt, false});
          mineures += m != 1;
        }
      }
    // Most of the minor ticks a log scale puts there are there.
    if (10 * mineures < 7 * attendues) continue;
    if (mineures > meilleurNombre) meilleurNombre = mineures, meilleur = vus;
  }
  if (meilleurNombre < 4) return {};
  return meilleur;
}

std::string Liste(const std::vector<std::string>& v) {
  std::string t;
  for (std::size_t i = 0; i < v.size() && i < 8; ++i) t += (i > 0 ? ", « " : "« ") + v[i] + " »";
  if (v.size() > 8) t += "…";
  return t;
}

}  // namespace

std::optional<double> ValeurEtiquette(std::string_view brut) {
  // Readings of the OCR and typography normalised: minus signs, decimal
  // commas, the letter O for a zero.
  std::string t;
  for (std::size_t i = 0; i < brut.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(brut[i]);
    if (c == 0xE2 && i + 2 < brut.size() && static_cast<unsigned char>(brut[i + 1]) == 0x88 &&
        static_cast<unsigned char>(brut[i + 2]) == 0x92) {
      t += '-', i += 2;  // U+2212
    } else if (c == 0xE2 && i + 2 < brut.size() && static_cast<unsigned char>(brut[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(brut[i + 2]) == 0x93 ||
                static_cast<unsigned char>(brut[i + 2]) == 0x94)) {
      t += '-', i += 2;  // en and em dashes
    } else if (c == 0xC3 && i + 1 < brut.size() && static_cast<unsigned char>(brut[i + 1]) == 0x97) {
      t += 'x', ++i;  // the multiplication sign
    } else if (c == ',') {
      t += '.';
    } else if (c == 'O' || c == 'o') {
      t += '0';
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '$' && c != '{' && c != '}') {
      t += static_cast<char>(c);
    }
  }
  if (t.empty()) return std::nullopt;
  // Not strtod: a window has set the C library's locale from the user's,
  // where the decimal point may be a comma.
  auto nombre = [](const std::string& s, double& v) {
    const char* debut = s.data() + (s.starts_with('+') ? 1 : 0);
    const char* fin = s.data() + s.size();
    if (debut == fin || *debut == '+') return false;
    const auto [p, e] = std::from_chars(debut, fin, v);
    return e == std::errc() && p == fin && std::isfinite(v) && s.find_first_of("xXnNiI") == std::string::npos;
  };
  double v = 0;
  const std::size_t chapeau = t.find('^');
  if (chapeau != std::string::npos) {
    double exposant = 0, base = 0;
    const std::string gauche = t.substr(0, chapeau);
    if (!nombre(t.substr(chapeau + 1), exposant) || exposant != std::floor(exposant)) return std::nullopt;
    // "10^k" or "m x 10^k"
    double mantisse = 1;
    const std::size_t fois = gauche.find_first_of("xX");
    if (fois != std::string::npos) {
      if (!nombre(gauche.substr(0, fois), mantisse)) return std::nullopt;
      if (gauche.substr(fois + 1) != "10") return std::nullopt;
    } else if (!nombre(gauche, base) || base != 10) {
      if (gauche == "-10")
        mantisse = -1;
      else
        return std::nullopt;
    }
    return mantisse * std::pow(10.0, exposant);
  }
  if (nombre(t, v)) return v;
  return std::nullopt;
}

TAxesTrouves TrouveAxes(const TVueImage& bmp, TLecteurTexte& lecteur) {
  TAxesTrouves r;
  if (bmp.Largeur < 40 || bmp.Hauteur < 40) {
    r.Erreur = "aucun axe trouvé : l'image est trop petite";
    return r;
  }
  const TLuminance lum = Luminance(bmp);
  const TPieces pieces = Pieces(lum);
  if (pieces.Cadre == 0 || pieces.Boite.X1 - pieces.Boite.X0 < bmp.Largeur * 3 / 10 ||
      pieces.Boite.Y1 - pieces.Boite.Y0 < bmp.Hauteur * 3 / 10) {
    r.Erreur = "aucun axe trouvé";
    return r;
  }
  const std::optional<TCadre> cadre = Cadre(lum, pieces);
  if (!cadre) {
    r.Erreur = "aucun axe trouvé : pas de cadre droit autour du tracé";
    return r;
  }
  // Corners: where the outer edges meet (two or three passes settle them).
  auto coin = [&](const TDroite& vert, const TDroite& horiz) {
    double x = vert(horiz(vert.A)), y = 0;
    for (int i = 0; i < 4; ++i) y = horiz(x), x = vert(y);
    return TPointReel{x, y};
  };
  r.CadreTrouve = true;
  r.Cadre = {coin(cadre->Gauche, cadre->Haut), coin(cadre->Droite, cadre->Haut),
             coin(cadre->Droite, cadre->Bas), coin(cadre->Gauche, cadre->Bas)};

  const TCote cotes[2] = {
      {&lum, true, cadre->Bas, r.Cadre[3].x, r.Cadre[2].x, cadre->Epaisseur},
      {&lum, false, cadre->Gauche, r.Cadre[0].y, r.Cadre[3].y, cadre->Epaisseur},
  };
  // Every label of both axes, read in one pass of the OCR.
  std::vector<TEtiquette> etiquettes[2];
  std::vector<TImageGrise> images;
  std::vector<std::pair<int, std::size_t>> quoi;  // axis, label; its exponent follows when it has one
  std::vector<TMorceaux> morceaux;
  for (int a = 0; a < 2; ++a) {
    etiquettes[a] = Etiquettes(cotes[a]);
    for (std::size_t i = 0; i < etiquettes[a].size(); ++i) {
      TMorceaux m = Morceaux(cotes[a], etiquettes[a][i]);
      images.push_back(std::move(m.Base));
      if (m.AExposant) images.push_back(std::move(m.Exposant));
      morceaux.push_back(std::move(m));
      quoi.emplace_back(a, i);
    }
  }
  // One label may do on a log axis, whose minor ticks give the decade.
  if (etiquettes[0].empty() || etiquettes[1].empty()) {
    r.Erreur = std::string("graduations illisibles : aucune étiquette le long de l'axe ") +
               (etiquettes[0].empty() ? "x" : "y");
    return r;
  }
  std::vector<TLecture> textes;
  std::string pourquoi;
  if (!LitTout(lecteur, images, textes, pourquoi)) {
    r.Erreur = "graduations illisibles : " + pourquoi;
    return r;
  }

  std::vector<TPointRepere> points;
  TEchelleAxe echelles[2] = {TEchelleAxe::Lineaire, TEchelleAxe::Lineaire};
  std::size_t k = 0;
  std::vector<TLu> lus[2];
  std::vector<std::string> illisibles[2];
  for (std::size_t q = 0; q < quoi.size(); ++q) {
    const auto [a, i] = quoi[q];
    const TMorceaux& m = morceaux[q];
    // The OCR's digits and letters; the small signs where their shape says.
    auto lit = [&](const TLecture& l, int attendus, double x0, const std::optional<double>& virgule) {
      std::string t;
      int n = 0;
      for (const auto& [x, c] : l) {
        if (c == "." || c == "," || c == "-") continue;
        if (virgule && x + x0 > *virgule && t.find('.') == std::string::npos) t += ".";
        t += c;
        ++n;
      }
      return n >= attendus ? t : std::string("?");
    };
    std::string chiffres = lit(textes[k++], m.NbBase, m.X0Base, m.Virgule);
    // A point too faint to be seen: a label never starts with 0 and another
    // digit but as 0.x.
    if (chiffres.size() >= 2 && chiffres[0] == '0' && chiffres[1] >= '0' && chiffres[1] <= '9' &&
        chiffres.find('.') == std::string::npos)
      chiffres.insert(1, ".");
    std::string texte = (m.MoinsBase ? "-" : "") + chiffres;
    if (texte != "?" && m.Proportion > 0) {
      // The digits its width holds (a point's gap is half a digit's).
      double n = 0;
      for (char c : texte) n += (c >= '0' && c <= '9') ? 1 : (c == 'x' || c == 'X') ? 1.3 : 0;
      const double estime =
          (m.Proportion * 0.72 + 0.12) / 0.6 - (m.Virgule || texte.find('.') != std::string::npos ? 0.5 : 0);
      if (std::abs(n - estime) > 0.75 && texte.find_first_of("xX") == std::string::npos) texte = "?" + texte;
    }
    std::optional<int> exposant;
    const bool aExposant = m.AExposant;
    if (aExposant) {
      const std::string e = (m.MoinsExposant ? "-" : "") + lit(textes[k++], m.NbExposant, 0, std::nullopt);
      if (const auto v = ValeurEtiquette(e); v && *v == std::floor(*v) && std::abs(*v) < 300)
        exposant = static_cast<int>(*v);
      texte += "^" + e;
    }
    const TCote& c = cotes[a];
    const TEtiquette& e = etiquettes[a][i];
    // The tick under the label: outside the frame, or else inside.
    const double milieu = (e.S0 + e.S1) / 2.0;
    TGraduationTrouvee g;
    g.Axe = a == 0 ? 'x' : 'y';
    g.Texte = texte;
    g.Valeur = ValeurEtiquette(texte);
    g.Position = c.Point(milieu);
    r.Graduations.push_back(g);
    lus[a].push_back({milieu, g.Valeur.value_or(std::nan("")), r.Graduations.size() - 1, exposant,
                      aExposant && texte.rfind("10^", 0) == 0});
    if (!g.Valeur) illisibles[a].push_back(texte.empty() ? "?" : texte);
  }
  // Tick marks, outside first: a label's tick is the mark nearest its
  // middle, within a third of its width.
  for (int a = 0; a < 2; ++a) {
    const std::vector<double> dehors = Marques(cotes[a], false), dedans = Marques(cotes[a], true);
    for (TLu& l : lus[a]) {
      TGraduationTrouvee& g = r.Graduations[l.Indice];
      double tol = 4;
      for (const TEtiquette& et : etiquettes[a])
        if (l.S >= et.S0 && l.S <= et.S1) tol = std::max(4.0, (et.S1 - et.S0) / 3.0);
      for (const std::vector<double>* marques : {&dehors, &dedans}) {
        double pres = tol + 1;
        double trouve = 0;
        for (double m : *marques)
          if (std::abs(m - l.S) < pres) pres = std::abs(m - l.S), trouve = m;
        if (pres <= tol) {
          l.S = trouve;
          g.Position = cotes[a].Point(trouve);
          break;
        }
      }
    }
    const double longueur = cotes[a].Fin - cotes[a].Debut;
    const bool puissances = SuitePuissances(lus[a], a == 0 ? 1 : -1);
    if (puissances)
      for (const TLu& l : lus[a]) r.Graduations[l.Indice].Valeur = l.Valeur;
    std::vector<std::size_t> gardes = Accord(lus[a], echelles[a], longueur, a == 0 ? 1 : -1);
    // Two powers of ten a decade apart, both read so: a log axis.
    if (gardes.empty() && puissances && lus[a].size() == 2 && std::abs(lus[a][0].S - lus[a][1].S) > 20) {
      gardes = {0, 1};
      echelles[a] = TEchelleAxe::Log10;
    }
    if (gardes.empty()) {
      // The side the ticks are drawn on: inside, curves cross the strip too.
      const std::vector<double>& marques = dehors.size() >= 2 ? dehors : dedans;
      const std::vector<TLu> m = Mineures(lus[a], marques, a == 0 ? 1 : -1, cotes[a].Debut, cotes[a].Fin);
      if (!m.empty()) {
        echelles[a] = TEchelleAxe::Log10;
        for (const TLu& l : m) {
          TGraduationTrouvee g;
          g.Axe = a == 0 ? 'x' : 'y';
          g.Position = cotes[a].Point(l.S);
          g.Valeur = l.Valeur;
          g.Gardee = true;
          r.Graduations.push_back(g);
          TPointRepere p;
          p.Image = g.Position;
          (a == 0 ? p.X : p.Y) = l.Valeur;
          points.push_back(p);
        }
        continue;
      }
    }
    if (gardes.empty()) {
      std::vector<std::string> vus;
      std::size_t nLus = 0;
      for (const TLu& l : lus[a])
        if (!std::isnan(l.Valeur)) vus.push_back(r.Graduations[l.Indice].Texte), ++nLus;
      for (const std::string& t : illisibles[a]) vus.push_back(t);
      r.Erreur = std::string("graduations illisibles : axe ") + (a == 0 ? "x" : "y") + ", " +
                 std::to_string(nLus) + " étiquette" + (nLus > 1 ? "s" : "") + " lue" +
                 (nLus > 1 ? "s" : "") + " sans accord (" + Liste(vus) + ")";
      return r;
    }
    for (std::size_t j : gardes) {
      TGraduationTrouvee& g = r.Graduations[lus[a][j].Indice];
      g.Gardee = true;
      TPointRepere p;
      p.Image = g.Position;
      (a == 0 ? p.X : p.Y) = lus[a][j].Valeur;
      points.push_back(p);
    }
  }
  r.Repere = TRepere::Ajuste(points, echelles[0], echelles[1], pourquoi);
  if (!r.Repere) r.Erreur = "graduations illisibles : " + pourquoi;
  return r;
}

}  // namespace traject
