// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/courbes/precision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "imageio/vue_image.h"
#include "preparation/fond.h"

namespace traject::test {

namespace {

// Compares points with a curve in both directions: each point's distance to the nearest segment
// gives the mean and maximum error, and each segment of the curve with a point near its middle
// counts towards coverage. Both searches hash positions into square cells and look at nine of
// them. The two click measures share one order: background, followed colour, tolerance, then the
// run, whose points go to MesurePrecision.
double DistanceSegment(double px, double py, const TPointReel& a, const TPointReel& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  // Clamping keeps the nearest position on the segment: from (0, 0) to (10, 0), the point (13, 4)
  // gives t = 1.3, cut to 1, and a distance of 5. A zero-length segment measures to a instead of
  // dividing by zero.
  const double t = l2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Cells of 8 pixels, so that a search within a few pixels looks at nine.
constexpr double Cellule = 8;
int64_t Cle(double x, double y) {
  // floor puts -1 in cell -1 rather than 0, and the cast to uint32_t stops a negative column from
  // spilling into the row's upper half.
  return (static_cast<int64_t>(std::floor(y / Cellule)) << 32) ^
         static_cast<int64_t>(static_cast<uint32_t>(static_cast<int32_t>(std::floor(x / Cellule))));
}

}  // namespace

TPrecision MesurePrecision(std::span<const TPoint> points, const TCourbeVraie& courbe,
                           std::span<const TCourbeVraie> autres) {
  TPrecision r;
  r.NbPoints = static_cast<int64_t>(points.size());
  // Couverture stays 0 here, so Atteint refuses such a result.
  if (points.empty() || courbe.size() < 2) return r;
  // Segments by cell of their first end; they are far shorter than a cell.
  std::vector<std::pair<TPointReel, TPointReel>> tous;
  for (std::size_t i = 0; i + 1 < courbe.size(); ++i) tous.push_back({courbe[i], courbe[i + 1]});
  for (const TCourbeVraie& c : autres)
    for (std::size_t i = 0; i + 1 < c.size(); ++i) tous.push_back({c[i], c[i + 1]});
  std::unordered_map<int64_t, std::vector<std::size_t>> segments;
  for (std::size_t i = 0; i < tous.size(); ++i) segments[Cle(tous[i].first.x, tous[i].first.y)].push_back(i);
  double somme = 0;
  for (const TPoint p : points) {
    double d = std::numeric_limits<double>::infinity();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const auto it = segments.find(Cle(p.x + dx * Cellule, p.y + dy * Cellule));
        if (it == segments.end()) continue;
        for (const std::size_t i : it->second)
          d = std::min(d, DistanceSegment(p.x, p.y, tous[i].first, tous[i].second));
      }
    // If the nine cells were empty, d is still infinite; the full scan keeps somme finite.
    if (d > Cellule)  // beyond the cells looked at: every segment
      for (const auto& [a, b] : tous) d = std::min(d, DistanceSegment(p.x, p.y, a, b));
    somme += d;
    r.EcartMax = std::max(r.EcartMax, d);
  }
  r.EcartMoyen = somme / static_cast<double>(points.size());

  std::unordered_map<int64_t, std::vector<TPoint>> grille;
  for (const TPoint p : points) grille[Cle(p.x, p.y)].push_back(p);
  double longueur = 0, couverte = 0;
  for (std::size_t i = 0; i + 1 < courbe.size(); ++i) {
    const double l = std::hypot(courbe[i + 1].x - courbe[i].x, courbe[i + 1].y - courbe[i].y);
    // The middle decides for the whole segment: its length l is covered entirely or not at all.
    const double mx = (courbe[i].x + courbe[i + 1].x) / 2, my = (courbe[i].y + courbe[i + 1].y) / 2;
    bool proche = false;
    // Nine cells are enough only while RayonCouverture does not exceed Cellule.
    for (int dy = -1; dy <= 1 && !proche; ++dy)
      for (int dx = -1; dx <= 1 && !proche; ++dx) {
        const auto it = grille.find(Cle(mx + dx * Cellule, my + dy * Cellule));
        if (it == grille.end()) continue;
        for (const TPoint p : it->second)
          if (std::hypot(p.x - mx, p.y - my) <= RayonCouverture) {
            proche = true;
            break;
          }
      }
    longueur += l;
    if (proche) couverte += l;
  }
  r.Couverture = longueur > 0 ? couverte / longueur : 0;
  return r;
}

TMesureClic MesureClic(TPreparateur& preparateur, const TScene& scene) {
  TMesureClic m;
  const TVueImage vue = VueDe(scene.Image);
  const TCouleur fond = CouleurDeFond(vue);
  // The followed colour is read from the picture, not from scene.Encre, which JPEG may have
  // altered.
  m.Tolerance = ToleranceDeMesure(CouleurSuivie(vue, scene.Clic.x, scene.Clic.y, fond), fond);
  m.Trait = &preparateur.Prepare(vue, scene.Clic.x, scene.Clic.y, m.Tolerance, fond);
  const std::vector<TPoint> points = PointsDuCentre(*m.Trait);
  const std::vector<TCourbeVraie> autres =
      scene.Autre.empty() ? std::vector<TCourbeVraie>{} : std::vector<TCourbeVraie>{scene.Autre};
  m.Precision = MesurePrecision(points, scene.Courbe, autres);
  return m;
}

TMesureEtendue MesureClicEtendu(TNumeriseur& numeriseur, const TScene& scene) {
  TMesureEtendue m;
  const TVueImage vue = VueDe(scene.Image);
  const TCouleur fond = CouleurDeFond(vue);
  m.Tolerance = ToleranceDeMesure(CouleurSuivie(vue, scene.Clic.x, scene.Clic.y, fond), fond);
  // Here fond only sets the tolerance; unlike Prepare, NumeriseEtendu is not given it.
  const TResultat r = numeriseur.NumeriseEtendu(vue, scene.Clic.x, scene.Clic.y, m.Tolerance);
  m.Trouve = r.Couleur != PasDeCouleur;
  m.Aminci = r.Aminci;
  m.Epaisseur = r.Epaisseur;
  m.Precision = MesurePrecision(r.Points, scene.Courbe);
  m.E1 = r.E1;
  m.E2 = r.E2;
  if (r.Arret)
    m.Arret = r.Arret->Raison + " en (" + std::to_string(r.Arret->Position.x) + ", " +
              std::to_string(r.Arret->Position.y) + ")";
  // Each point is measured alone, in walking order, to find the first one too far. Every call
  // indexes the whole curve again, so this runs only once the overall maximum shows there is one.
  if (m.Precision.EcartMax > 2.0)
    for (const TPoint p : r.Points)
      if (MesurePrecision(std::span<const TPoint>(&p, 1), scene.Courbe).EcartMax > 2.0) {
        m.Ecart = p;
        break;
      }
  return m;
}

}  // namespace traject::test
