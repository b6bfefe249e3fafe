// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/reechantillonnage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace traject {

namespace {

// How much of the way from fond to encre a picture point's colour lies,
// from 0 to 1, read bilinearly; outside the picture, fond.
class TEncre {
 public:
  TEncre(const TVueImage& bmp, TCouleur encre, TCouleur fond) : Bmp_(bmp) {
    F_[0] = Rouge(fond), F_[1] = Vert(fond), F_[2] = Bleu(fond);
    E_[0] = Rouge(encre) - F_[0], E_[1] = Vert(encre) - F_[1], E_[2] = Bleu(encre) - F_[2];
    N2_ = E_[0] * E_[0] + E_[1] * E_[1] + E_[2] * E_[2];
  }

  double operator()(double x, double y) const {
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double fx = x - x0, fy = y - y0;
    const int32_t ix = static_cast<int32_t>(x0), iy = static_cast<int32_t>(y0);
    return (1 - fx) * (1 - fy) * Pixel(ix, iy) + fx * (1 - fy) * Pixel(ix + 1, iy) +
           (1 - fx) * fy * Pixel(ix, iy + 1) + fx * fy * Pixel(ix + 1, iy + 1);
  }

 private:
  double Pixel(int32_t x, int32_t y) const {
    if (!Bmp_.Contient(x, y) || N2_ == 0) return 0;
    const TCouleur c = LitPixel(Bmp_.Ligne(y) + 3 * static_cast<std::ptrdiff_t>(x));
    const double d = (Rouge(c) - F_[0]) * E_[0] + (Vert(c) - F_[1]) * E_[1] + (Bleu(c) - F_[2]) * E_[2];
    return std::clamp(d / N2_, 0.0, 1.0);
  }

  const TVueImage& Bmp_;
  double F_[3], E_[3], N2_;
};

double ValeurU(const TRepere* r, TPointReel p) {
  if (r == nullptr) return p.x;
  const auto& m = r->Coefficients();
  return m[0][0] * p.x + m[0][1] * p.y + m[0][2];
}

TPointReel Lerp(TPointReel a, TPointReel b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A number for a spreadsheet: ten significant digits, the decimal comma
// with ';'.
void Nombre(std::string& t, double v, char separateur, int chiffres) {
  char tampon[64];
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::general, chiffres).ptr;
  for (char* p = tampon; p != fin; ++p)
    if (*p == '.' && separateur == ';') *p = ',';
  t.append(tampon, fin);
}

}  // namespace

std::vector<TPointReel> EnReels(std::span<const TPoint> points) {
  std::vector<TPointReel> v;
  v.reserve(points.size());
  for (const TPoint& p : points) v.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  return v;
}

std::vector<TPointReel> CentreSousPixel(const TVueImage& bmp, std::span<const TPoint> points, TCouleur encre,
                                        TCouleur fond, double epaisseur) {
  const std::vector<TPointReel> brut = EnReels(points);
  if (points.size() < 3 || !(epaisseur > 1)) return brut;
  const TEncre ink(bmp, encre, fond);
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(points.size());
  const std::ptrdiff_t k = std::max<std::ptrdiff_t>(2, std::lround(epaisseur));
  const double demi = epaisseur / 2, portee = demi + 1.5;
  std::vector<TPointReel> centre(brut);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const TPointReel a = brut[static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, i - k))];
    const TPointReel b = brut[static_cast<std::size_t>(std::min(n - 1, i + k))];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    if (l == 0) continue;
    const TPointReel nrm{-(b.y - a.y) / l, (b.x - a.x) / l};
    const TPointReel p = brut[static_cast<std::size_t>(i)];
    double somme = 0, moment = 0;
    for (double o = -portee; o <= portee + 1e-9; o += 0.5) {
      const double t = ink(p.x + o * nrm.x, p.y + o * nrm.y);
      somme += t, moment += t * o;
    }
    if (somme < 0.5) continue;
    const double d = std::clamp(moment / somme, -demi, demi);
    centre[static_cast<std::size_t>(i)] = {p.x + d * nrm.x, p.y + d * nrm.y};
  }
  // The steps along the stroke: a light average, ends kept.
  std::vector<TPointReel> lisse(centre);
  for (std::size_t i = 1; i + 1 < centre.size(); ++i)
    lisse[i] = {(centre[i - 1].x + 2 * centre[i].x + centre[i + 1].x) / 4,
                (centre[i - 1].y + 2 * centre[i].y + centre[i + 1].y) / 4};
  return lisse;
}

std::vector<TPointReel> VersPlan(std::span<const TPointReel> image, const TRepere* repere) {
  if (repere == nullptr) return {image.begin(), image.end()};
  std::vector<TPointReel> v;
  v.reserve(image.size());
  for (const TPointReel& p : image) v.push_back(repere->VersPlan(p));
  return v;
}

std::optional<TEchantillons> EchantillonneParPasX(std::span<const TPointReel> image, const TRepere* repere,
                                                  double pas, std::string& pourquoi) {
  if (image.empty()) return TEchantillons{};
  std::vector<double> u(image.size());
  for (std::size_t i = 0; i < image.size(); ++i) u[i] = ValeurU(repere, image[i]);
  // Pixels along x per unit of u, to judge a step back in pixels.
  double parPixel = 1;
  if (repere != nullptr) parPixel = std::hypot(repere->Coefficients()[0][0], repere->Coefficients()[0][1]);
  const double sens = u.back() >= u.front() ? 1 : -1;
  const double recul = 1.5 * parPixel;
  if (image.size() > 1 && std::abs(u.back() - u.front()) <= recul) {
    pourquoi = "la courbe n'est pas une fonction de x : elle revient à l'abscisse de son départ";
    return std::nullopt;
  }
  double haut = sens * u[0];
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (sens * u[i] < haut - recul) {
      std::ostringstream s;
      s << "la courbe n'est pas une fonction de x : elle revient en arrière au point " << i << " ("
        << image[i].x << ", " << image[i].y << ")";
      pourquoi = s.str();
      return std::nullopt;
    }
    haut = std::max(haut, sens * u[i]);
  }
  // The curve in increasing u, its small steps back (a stroke's jitter)
  // dropped.
  std::vector<std::size_t> ordre;
  for (std::size_t i = 0; i < u.size(); ++i)
    if (ordre.empty() || sens * u[i] > sens * u[ordre.back()]) ordre.push_back(i);
  if (sens < 0) std::reverse(ordre.begin(), ordre.end());
  TEchantillons e;
  if (ordre.empty()) return e;
  const double umin = u[ordre.front()], umax = u[ordre.back()];
  const double premier = std::ceil(umin / pas - 1e-9), dernier = std::floor(umax / pas + 1e-9);
  if (!(dernier - premier < 1e7)) {
    pourquoi = "le pas en x donne plus de dix millions de points";
    return std::nullopt;
  }
  const bool logX = repere != nullptr && repere->EchelleX() == TEchelleAxe::Log10;
  std::size_t j = 0;
  for (double k = premier; k <= dernier; ++k) {
    const double g = k == 0 ? 0.0 : k * pas;  // never -0
    while (j + 2 < ordre.size() && u[ordre[j + 1]] < g) ++j;
    TPointReel p = image[ordre[j]];
    if (ordre.size() > 1) {
      const double u0 = u[ordre[j]], u1 = u[ordre[j + 1]];
      p = Lerp(image[ordre[j]], image[ordre[j + 1]], std::clamp((g - u0) / (u1 - u0), 0.0, 1.0));
    }
    e.Image.push_back(p);
    TPointReel q = repere != nullptr ? repere->VersPlan(p) : p;
    q.x = logX ? std::pow(10.0, g) : g;  // exactly the step's value
    e.Plan.push_back(q);
  }
  return e;
}

TEchantillons EchantillonneParNombre(std::span<const TPointReel> image, const TRepere* repere, int n) {
  TEchantillons e;
  if (image.empty() || n < 1) return e;
  std::vector<double> l(image.size(), 0);
  for (std::size_t i = 1; i < image.size(); ++i)
    l[i] = l[i - 1] + std::hypot(image[i].x - image[i - 1].x, image[i].y - image[i - 1].y);
  std::size_t j = 0;
  for (int k = 0; k < n; ++k) {
    const double cible = n == 1 ? 0 : l.back() * k / (n - 1);
    while (j + 2 < l.size() && l[j + 1] < cible) ++j;
    TPointReel p = image[j];
    if (image.size() > 1 && l[j + 1] > l[j])
      p = Lerp(image[j], image[j + 1], std::clamp((cible - l[j]) / (l[j + 1] - l[j]), 0.0, 1.0));
    if (k == n - 1 && n > 1) p = image.back();
    e.Image.push_back(p);
  }
  e.Plan = VersPlan(e.Image, repere);
  return e;
}

std::string TexteCsvEchantillons(const TEchantillons& d, bool calibre, char separateur) {
  const char sep = separateur;
  std::string t = std::string("n") + sep + "x" + sep + "y" +
                  (calibre ? std::string(1, sep) + "X" + sep + "Y" : "") + "\n";
  t.reserve(t.size() + d.Image.size() * (calibre ? 48 : 24));
  for (std::size_t i = 0; i < d.Image.size(); ++i) {
    t += std::to_string(i);
    t += sep;
    Nombre(t, std::round(d.Image[i].x * 1000) / 1000, sep, 10);
    t += sep;
    Nombre(t, std::round(d.Image[i].y * 1000) / 1000, sep, 10);
    if (calibre) {
      t += sep;
      Nombre(t, d.Plan[i].x, sep, 10);
      t += sep;
      Nombre(t, d.Plan[i].y, sep, 10);
    }
    t += '\n';
  }
  return t;
}

}  // namespace traject
