// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cas_suivi/generateur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "common/cas_suivi/traits_tires.h"

namespace traject::test {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int32_t Marge = 4;  // pixels between the strokes and the border

struct TReel {
  double x = 0, y = 0;
};

std::string Format(const char* modele, double a = 0, double b = 0, double c = 0, double d = 0) {
  char t[160];
  std::snprintf(t, sizeof t, modele, a, b, c, d);
  return t;
}

TReel Tourne(TReel p, double angle) {
  return {p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)};
}

TPoint Pixel(TReel p) { return Arrondi(p.x, p.y); }

// A closed curve as the pages draw theirs: n points at regular steps of t
// from 0 to tFin, turned by phase, joined by lines.
std::vector<TPoint> CourbeFermee(TAleaSuivi& a, double tFin, const std::function<TReel(double)>& f, int& n) {
  n = a.Entre(120, 1440);
  const double phase = a.Reel() * 2 * Pi;
  const TReel decalage{a.Reel(), a.Reel()};
  std::vector<TPoint> points;
  for (int i = 0; i <= n; ++i) {
    const TReel p = Tourne(f(tFin * i / n), phase);
    points.push_back(Pixel({p.x + decalage.x, p.y + decalage.y}));
  }
  points.back() = points.front();
  return ChaineDe(points, true);
}

void Etoile(TAleaSuivi& a, TCasSuivi& c, double e) {
  static constexpr std::pair<int, int> Formes[] = {{5, 2},  {7, 2},  {7, 3},  {8, 3},  {9, 2},  {9, 4},
                                                   {10, 3}, {11, 2}, {11, 3}, {11, 4}, {11, 5}, {12, 5}};
  const auto [n, k] = Formes[a() % std::size(Formes)];
  const double R = std::max(10.0, e * a.Entre(25, 110)), phase = a.Reel() * 2 * Pi;
  const TReel decalage{a.Reel(), a.Reel()};
  std::vector<TPoint> sommets;
  for (int i = 0; i <= n; ++i) {
    const double t = phase + 2 * Pi * i * k / n;
    sommets.push_back(Pixel({R * std::cos(t) + decalage.x, R * std::sin(t) + decalage.y}));
  }
  sommets.back() = sommets.front();
  c.Traits.push_back({ChaineDe(sommets, true), true});
  c.Angle = 180.0 * (1 - 2.0 * k / n);
  c.Nom += Format("{%g/%g}, rayon %g", n, k, R);
}

// Phases d at which sin(a t + d), sin(b t) runs back over itself: both
// coordinates even about one t.
bool LissajousPlie(int pa, int pb, double d) {
  for (int m = 0; m < 2 * pb; ++m) {
    const double t0 = (Pi / 2 + m * Pi) / pb;
    double e = std::fmod(d - (Pi / 2 - pa * t0), Pi);
    if (e < 0) e += Pi;
    if (e < 0.2 || e > Pi - 0.2) return true;
  }
  return false;
}

void Lissajous(TAleaSuivi& a, TCasSuivi& c, double e) {
  static constexpr std::pair<int, int> Frequences[] = {{1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 3}, {3, 2},
                                                       {3, 4}, {4, 3}, {1, 4}, {4, 1}, {2, 5}, {5, 2},
                                                       {3, 5}, {5, 3}, {4, 5}, {5, 4}, {1, 5}, {5, 1}};
  const auto [fa, fb] = Frequences[a() % std::size(Frequences)];
  double d = 0;
  do d = a.Reel() * Pi;
  while (LissajousPlie(fa, fb, d));
  // Denser figures are drawn larger, so that their lines do not merge.
  const int32_t minimum = std::max(40, 18 * std::max(fa, fb));
  const double plancher = 6.0 * std::max(fa, fb);
  const double ax = std::max(plancher, e * a.Entre(minimum, 110)),
               ay = std::max(plancher, e * a.Entre(minimum, 110));
  int n = 0;
  c.Traits.push_back({CourbeFermee(
                          a, 2 * Pi,
                          [&](double t) -> TReel {
                            return {ax * std::sin(fa * t + d), ay * std::sin(fb * t)};
                          },
                          n),
                      true});
  c.Nom += Format("%g:%g, phase %.3f, ", fa, fb, d) + Format("%g x %g, %g points", ax, ay, n);
}

void Rose(TAleaSuivi& a, TCasSuivi& c, double e) {
  const int petales = a.Entre(2, 8);
  // Odd k gives k petals over half a turn, even k 2k over a whole one; two
  // petals come from k = 1/2 over two turns.
  const double k = petales == 2 ? 0.5 : petales % 2 ? petales : petales / 2.0;
  const double tFin = petales == 2 ? 4 * Pi : petales % 2 ? Pi : 2 * Pi;
  const double R = std::max(12.0, e * a.Entre(30, 110));
  int n = 0;
  c.Traits.push_back({CourbeFermee(
                          a, tFin,
                          [&](double t) -> TReel {
                            const double r = R * std::cos(k * t);
                            return {r * std::cos(t), r * std::sin(t)};
                          },
                          n),
                      true});
  c.Nom += Format("%g pétales, rayon %g, %g points", petales, R, n);
}

void Limacon(TAleaSuivi& a, TCasSuivi& c, double e) {
  const bool boucle = a.Entre(0, 3) > 0;
  const double rapport = boucle ? 0.1 + 0.8 * a.Reel() : 1 + a.Reel();
  const double etendue = std::max(14.0, e * a.Entre(40, 110)), R = etendue / (1 + rapport);
  int n = 0;
  c.Traits.push_back({CourbeFermee(
                          a, 2 * Pi,
                          [&](double t) -> TReel {
                            const double r = R * (rapport + std::cos(t));
                            return {r * std::cos(t), r * std::sin(t)};
                          },
                          n),
                      true});
  c.Nom += Format("b/a %.2f, a %.1f, %g points", rapport, R, n);
  if (boucle) c.Nom += ", boucle intérieure";
}

void Huit(TAleaSuivi& a, TCasSuivi& c, double e) {
  const bool gerono = a.Entre(0, 1) == 0;
  const double R = std::max(12.0, e * a.Entre(40, 110)), h = 0.25 + 1.15 * a.Reel();
  int n = 0;
  c.Traits.push_back({CourbeFermee(
                          a, 2 * Pi,
                          [&](double t) -> TReel {
                            if (gerono) return {R * std::sin(t), h * R * std::sin(t) * std::cos(t)};
                            const double q = 1 + std::sin(t) * std::sin(t);
                            return {R * std::cos(t) / q, R * std::sin(t) * std::cos(t) / q};
                          },
                          n),
                      true});
  c.Nom += gerono ? Format("Gerono, largeur %g, hauteur %.2f, %g points", 2 * R, h, n)
                  : Format("Bernoulli, largeur %g, %g points", 2 * R, n);
}

void Pointe(TAleaSuivi& a, TCasSuivi& c, double e) {
  c.Angle = 1 + 178 * a.Reel();
  const double alpha = c.Angle * Pi / 180, phi = a.Reel() * 2 * Pi;
  const double l1 = std::max(6.0, e * a.Entre(12, 90)), l2 = std::max(6.0, e * a.Entre(12, 90));
  // Blunt tips: the hand turns over a pixel or two.
  const int r = a.Entre(0, 9);
  const double largeur = r < 6 ? 0 : r < 8 ? 1 : 2;
  const TReel v{a.Reel(), a.Reel()};
  const double bissectrice = phi + alpha / 2;
  const TReel n{-std::sin(bissectrice) * largeur / 2, std::cos(bissectrice) * largeur / 2};
  const TReel v1{v.x - n.x, v.y - n.y}, v2{v.x + n.x, v.y + n.y};
  const TReel p1{v1.x + l1 * std::cos(phi), v1.y + l1 * std::sin(phi)};
  const TReel p2{v2.x + l2 * std::cos(phi + alpha), v2.y + l2 * std::sin(phi + alpha)};
  std::vector<TPoint> points{Pixel(p1), Pixel(v1), Pixel(v2), Pixel(p2)};
  points.erase(std::unique(points.begin(), points.end()), points.end());
  c.Traits.push_back({ChaineDe(points, false), false});
  c.Nom += Format("%.1f°, côtés %g et %g, bout de %g px", c.Angle, l1, l2, largeur);
}

bool Touche(const std::vector<TPoint>& a, const std::vector<TPoint>& b) {
  for (const TPoint p : a)
    for (const TPoint q : b)
      if (std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1) return true;
  return false;
}

void Peigne(TAleaSuivi& a, TCasSuivi& c, double e) {
  const double theta = a.Reel() * 2 * Pi, longueur = std::max(24.0, e * a.Entre(30, 160));
  const int cote = a.Entre(0, 1) ? 1 : -1;
  const bool deuxCotes = a.Entre(0, 9) < 3, boutsDents = a.Entre(0, 1) == 0;
  const TReel d{std::cos(theta), std::sin(theta)};
  const TReel p0{a.Reel(), a.Reel()}, p1{p0.x + longueur * d.x, p0.y + longueur * d.y};
  const auto dent = [&](TReel racine, int s) {
    const double beta = (45 + 90 * a.Reel()) * Pi / 180, l = std::max(6.0, e * a.Entre(6, 30));
    return TReel{racine.x + l * std::cos(theta + s * beta), racine.y + l * std::sin(theta + s * beta)};
  };
  std::vector<TPoint> dos;
  if (boutsDents) dos.push_back(Pixel(dent(p0, cote)));
  dos.push_back(Pixel(p0));
  dos.push_back(Pixel(p1));
  if (boutsDents) dos.push_back(Pixel(dent(p1, cote)));
  c.Traits.push_back({ChaineDe(dos, false), false});
  const std::vector<TPoint> chaineDos = c.Traits[0].Chaine;
  const TPixels pixelsDos = Ensemble(chaineDos);
  // The straight part of the back, a few pixels in from its corners.
  const auto debut = std::find(chaineDos.begin(), chaineDos.end(), Pixel(p0)) - chaineDos.begin();
  const auto fin = std::find(chaineDos.begin(), chaineDos.end(), Pixel(p1)) - chaineDos.begin();
  const int voulues = a.Entre(2, 8);
  int posees = 0;
  for (int essai = 0; essai < 4 * voulues && posees < voulues && debut + 4 < fin - 4; ++essai) {
    const auto j =
        static_cast<std::size_t>(a.Entre(static_cast<int32_t>(debut + 4), static_cast<int32_t>(fin - 4)));
    const TPoint racine = chaineDos[j];
    const int s = deuxCotes && a.Entre(0, 1) ? -cote : cote;
    std::vector<TPoint> t = ChaineDe(
        {racine, Pixel(dent({static_cast<double>(racine.x), static_cast<double>(racine.y)}, s))}, false);
    // The tooth starts where it leaves the back.
    const auto hors = std::find_if(t.begin(), t.end(), [&](TPoint p) { return !pixelsDos.count(p); });
    t.erase(t.begin(), hors);
    if (t.size() < 5) continue;
    // Not touching the back away from its root, nor another tooth.
    bool libre = true;
    for (std::size_t i = 2; i < t.size() && libre; ++i)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) libre = libre && !pixelsDos.count({t[i].x + dx, t[i].y + dy});
    for (std::size_t k = 1; k < c.Traits.size() && libre; ++k) libre = !Touche(t, c.Traits[k].Chaine);
    if (!libre) continue;
    c.Traits.push_back({std::move(t), false, 1, true});
    ++posees;
  }
  c.Nom += Format("dos de %g px, %g dents", longueur, posees) + (boutsDents ? ", dents aux bouts" : "") +
           (deuxCotes ? ", des deux côtés" : "");
}

void Main(TAleaSuivi& a, TCasSuivi& c, double e) {
  double x = 0, y = 0, cap = a.Reel() * 2 * Pi, vitesse = 1 + 3 * a.Reel();
  std::vector<TPoint> points{{0, 0}};
  const int n = std::max(10, static_cast<int>(std::lround(e * a.Entre(30, 120))));
  int boucles = 0, ergots = 0;
  for (int i = 0; i < n; ++i) {
    vitesse = std::clamp(vitesse + a.Reel() - 0.5, 0.3, 7.0);
    cap += 0.3 * (a.Reel() - 0.5);
    if (a.Entre(0, 14) == 0) cap += 1.5 * (a.Reel() - 0.5);
    x += vitesse * std::cos(cap), y += vitesse * std::sin(cap);
    TPoint p = Arrondi(x, y);
    if (a.Entre(0, 3) == 0) p = {p.x + a.Entre(-1, 1), p.y + a.Entre(-1, 1)};
    points.push_back(p);
    if (a.Entre(0, 32) == 0) {
      // A spur: a sample a pixel or two aside, then back.
      const double l = a.Entre(1, 2), s = a.Entre(0, 1) ? 1 : -1;
      points.push_back(Arrondi(p.x - s * l * std::sin(cap), p.y + s * l * std::cos(cap)));
      points.push_back(p);
      ++ergots;
    } else if (a.Entre(0, 39) == 0) {
      // A tiny loop: the pen curls once round and crosses its own line.
      const double r = 1.5 + 2 * a.Reel(), s = a.Entre(0, 1) ? 1 : -1;
      const TReel centre{p.x - s * r * std::sin(cap), p.y + s * r * std::cos(cap)};
      const double depart = std::atan2(p.y - centre.y, p.x - centre.x);
      const int k = a.Entre(5, 9);
      for (int j = 1; j <= k; ++j) {
        const double t = depart + s * 2.3 * Pi * j / k;
        points.push_back(Arrondi(centre.x + r * std::cos(t), centre.y + r * std::sin(t)));
      }
      ++boucles;
    }
  }
  points.erase(std::unique(points.begin(), points.end()), points.end());
  c.Traits.push_back({ChaineDe(points, false), false});
  c.Nom +=
      Format("%g échantillons, %g boucles, %g ergots", static_cast<double>(points.size()), boucles, ergots);
}

void Croisement(TAleaSuivi& a, TCasSuivi& c, double e) {
  const TCroisementTire k = TireCroisement(a, 3, 177, e);
  c.Traits.push_back({k.A, false});
  c.Traits.push_back({k.B, false});
  c.Angle = k.Angle;
  c.Nom += Format("%.1f°, traits de %g et %g px", k.Angle, static_cast<double>(k.A.size()),
                  static_cast<double>(k.B.size()));
}

// Moves the strokes a few pixels from the top left border and draws them.
void Encadre(TCasSuivi& c) {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  for (const TTraitCas& t : c.Traits)
    for (const TPoint p : t.Chaine)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  for (TTraitCas& t : c.Traits)
    for (TPoint& p : t.Chaine) p = {p.x - x0 + Marge, p.y - y0 + Marge};
  c.Image = TImage24(x1 - x0 + 2 * Marge + 1, y1 - y0 + 2 * Marge + 1);
  for (const TTraitCas& t : c.Traits)
    for (const TPoint p : t.Chaine) c.Image.Pixel(p.x, p.y, clJaune);
  IndexeTraits(c);
}

}  // namespace

std::string_view NomGenre(TGenreCas g) {
  switch (g) {
    case TGenreCas::Etoile: return "etoile";
    case TGenreCas::Lissajous: return "lissajous";
    case TGenreCas::Rose: return "rose";
    case TGenreCas::Limacon: return "limacon";
    case TGenreCas::Huit: return "huit";
    case TGenreCas::Pointe: return "pointe";
    case TGenreCas::Peigne: return "peigne";
    case TGenreCas::Main: return "main";
    case TGenreCas::Croisement: return "croisement";
    case TGenreCas::Page: return "page";
    case TGenreCas::Coins: return "coins";
    case TGenreCas::CroisementsReels: return "croisements";
    case TGenreCas::Embranchements: return "embranchements";
  }
  return "?";
}

std::optional<TGenreCas> GenreDeNom(std::string_view nom) {
  for (int g = 0; g <= static_cast<int>(TGenreCas::Embranchements); ++g)
    if (NomGenre(static_cast<TGenreCas>(g)) == nom) return static_cast<TGenreCas>(g);
  return std::nullopt;
}

TCasSuivi TireCas(TGenreCas genre, uint64_t graine, double echelle) {
  TCasSuivi c;
  c.Genre = genre;
  c.Graine = graine;
  c.Nom = std::string(NomGenre(genre)) + " " + std::to_string(graine) + " : ";
  // One stream per kind and seed, apart from every other.
  TAleaSuivi a{graine * 0xD1B54A32D192ED03ull + static_cast<uint64_t>(genre) * 0x8CB92BA72F3D8DD7ull};
  switch (genre) {
    case TGenreCas::Etoile: Etoile(a, c, echelle); break;
    case TGenreCas::Lissajous: Lissajous(a, c, echelle); break;
    case TGenreCas::Rose: Rose(a, c, echelle); break;
    case TGenreCas::Limacon: Limacon(a, c, echelle); break;
    case TGenreCas::Huit: Huit(a, c, echelle); break;
    case TGenreCas::Pointe: Pointe(a, c, echelle); break;
    case TGenreCas::Peigne: Peigne(a, c, echelle); break;
    case TGenreCas::Main: Main(a, c, echelle); break;
    case TGenreCas::Croisement: Croisement(a, c, echelle); break;
    default: return c;
  }
  if (echelle != 1) c.Nom += Format(", échelle %g", echelle);
  Encadre(c);
  return c;
}

void IndexeTraits(TCasSuivi& c) {
  if (c.Traits.size() > 64) throw std::length_error(c.Nom + " : plus de 64 traits");
  c.Membres.assign(static_cast<std::size_t>(c.Image.Largeur()) * c.Image.Hauteur(), 0);
  for (std::size_t i = 0; i < c.Traits.size(); ++i) {
    std::vector<TPoint>& v = c.Traits[i].Pixels;
    v = c.Traits[i].Chaine;
    std::sort(v.begin(), v.end(), [](TPoint a, TPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
    for (const TPoint p : c.Traits[i].Chaine)
      if (c.Image.Vue().Contient(p.x, p.y))
        c.Membres[static_cast<std::size_t>(p.y) * c.Image.Largeur() + p.x] |= uint64_t{1} << i;
  }
}

TImage24 SurFondBlanc(const TImage24& img) {
  TImage24 r(img.Largeur(), img.Hauteur(), clBlanc);
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x)
      if (img.Pixel(x, y) != clNoir) r.Pixel(x, y, clNoir);
  return r;
}

}  // namespace traject::test
