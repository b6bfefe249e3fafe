// SPDX-License-Identifier: GPL-3.0-or-later
// The accuracy table of a click on the whole generated set (tests/common/
// courbes), through the real click path TNumeriseur::NumeriseEtendu: one
// line per width, antialiasing, format and contrast, the crossings on a
// line of their own, and the time of every click of the set. With
// --detail, every case that misses a goal, and where it left its curve.
// With --cartes, also the centreline around each crossing, the pixels the
// run walked marked.
// Usage: precision_clics [--detail | --cartes] [--graines N]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/courbes/generateur.h"
#include "common/courbes/precision.h"
#include "imageio/vue_image.h"
#include "numerisation/numerise.h"
#include "preparation/fond.h"
#include "raster/rapports_enregistres.h"

namespace {

using namespace traject;

struct TLigne {
  int Cas = 0, Atteints = 0, Croisements = 0, CroisementsAtteints = 0;
  double Moyen = 0, Max = 0, Couverture = 1;
};

void Ajoute(TLigne& l, const test::TParametresScene& p, const test::TPrecision& m) {
  const bool ok = test::Atteint(m);
  ++l.Cas;
  l.Atteints += ok;
  if (p.Croisement) ++l.Croisements, l.CroisementsAtteints += ok;
  l.Moyen += m.EcartMoyen;
  l.Max = std::max(l.Max, m.EcartMax);
  l.Couverture = std::min(l.Couverture, m.Couverture);
}

void Imprime(const char* nom, const TLigne& l) {
  std::printf("| %s | %d / %d | %d / %d | %.2f | %.2f | %.1f %% |\n", nom, l.Atteints, l.Cas,
              l.CroisementsAtteints, l.Croisements, l.Moyen / std::max(l.Cas, 1), l.Max, 100 * l.Couverture);
}

// Where the two curves cross, and the angle between them there (degrees,
// 0 to 90).
struct TCroisement {
  test::TPointReel P;
  double Angle = 0;
};
std::vector<TCroisement> Croisements(const test::TCourbeVraie& a, const test::TCourbeVraie& b) {
  std::vector<TCroisement> r;
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    for (std::size_t j = 0; j + 1 < b.size(); ++j) {
      const double ux = a[i + 1].x - a[i].x, uy = a[i + 1].y - a[i].y;
      const double vx = b[j + 1].x - b[j].x, vy = b[j + 1].y - b[j].y;
      const double d = ux * vy - uy * vx;
      if (d == 0) continue;
      const double wx = b[j].x - a[i].x, wy = b[j].y - a[i].y;
      const double t = (wx * vy - wy * vx) / d, u = (wx * uy - wy * ux) / d;
      if (t < 0 || t >= 1 || u < 0 || u >= 1) continue;
      const double c = std::abs(ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy);
      r.push_back({{a[i].x + t * ux, a[i].y + t * uy}, std::acos(std::min(c, 1.0)) * 180 / M_PI});
    }
  return r;
}

// The centreline around p: '#' a centreline pixel, '*' one the run walked,
// a digit a junction's pixel (its neighbours), '.' the background.
void Carte(TNumeriseur& n, const test::TScene& s, int tolerance, TPoint centre, int rayon) {
  std::vector<TPoint> marche;
  {
    const TResultat r = n.NumeriseEtendu(VueDe(s.Image), s.Clic.x, s.Clic.y, tolerance);
    marche.assign(r.Points.begin(), r.Points.end());
  }
  const TTraitPrepare& t = n.Preparateur.Prepare(VueDe(s.Image), s.Clic.x, s.Clic.y, tolerance);
  const std::vector<TPoint> ligne = PointsDuCentre(t);
  for (int y = centre.y - rayon; y <= centre.y + rayon; ++y) {
    std::string l = "    ";
    for (int x = centre.x - rayon; x <= centre.x + rayon; ++x) {
      char c = '.';
      int v = 0;
      bool dedans = false;
      for (const TPoint p : ligne) {
        dedans = dedans || (p.x == x && p.y == y);
        v += std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1 && !(p.x == x && p.y == y);
      }
      if (dedans) c = v >= 3 ? static_cast<char>('0' + v) : '#';
      for (const TPoint p : marche)
        if (p.x == x && p.y == y && c == '#') c = '*';
      l += c;
    }
    std::printf("%s\n", l.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool detail = false, cartes = false;
  int graines = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--detail"))
      detail = true;
    else if (!std::strcmp(argv[i], "--cartes"))
      detail = cartes = true;
    else if (!std::strcmp(argv[i], "--graines") && i + 1 < argc)
      graines = std::atoi(argv[++i]);
  }
  std::vector<test::TScene> scenes;
  for (const test::TParametresScene& p : test::JeuComplet(graines)) scenes.push_back(test::GenereScene(p));

  TRapportsEnregistres rapports;
  TNumeriseur numeriseur(rapports);
  // The time of the clicks alone, the set generated and the background
  // sampled inside (as a click does); best of three rounds.
  double meilleur = 1e300;
  for (int tour = 0; tour < 3; ++tour) {
    const auto debut = std::chrono::steady_clock::now();
    for (const test::TScene& s : scenes) {
      const TVueImage vue = VueDe(s.Image);
      const TCouleur fond = CouleurDeFond(vue);
      const int tolerance = test::ToleranceDeMesure(CouleurSuivie(vue, s.Clic.x, s.Clic.y, fond), fond);
      numeriseur.NumeriseEtendu(vue, s.Clic.x, s.Clic.y, tolerance);
    }
    meilleur =
        std::min(meilleur, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }

  std::map<std::tuple<int, bool, bool, bool>, TLigne> lignes;
  TLigne tout, seules, croisees;
  for (const test::TScene& s : scenes) {
    const test::TParametresScene& p = s.Parametres;
    const test::TMesureEtendue m = test::MesureClicEtendu(numeriseur, s);
    Ajoute(lignes[{p.Largeur, p.Lisse, p.Jpeg, p.ClairSurSombre}], p, m.Precision);
    Ajoute(tout, p, m.Precision);
    Ajoute(p.Croisement ? croisees : seules, p, m.Precision);
    if (detail && !test::Atteint(m.Precision))
      std::printf(
          "MANQUE %s (clic %d,%d, tolérance %d): %lld points, moyen %.2f, max %.2f, couverture %.3f, "
          "quitte en (%d,%d), épaisseur %.2f, bouts (%d,%d) (%d,%d) %s\n",
          s.Nom().c_str(), s.Clic.x, s.Clic.y, m.Tolerance, static_cast<long long>(m.Precision.NbPoints),
          m.Precision.EcartMoyen, m.Precision.EcartMax, m.Precision.Couverture, m.Ecart.x, m.Ecart.y,
          m.Epaisseur, m.E1.x, m.E1.y, m.E2.x, m.E2.y, m.Arret.c_str());
    if (detail && !test::Atteint(m.Precision) && p.Croisement)
      for (const TCroisement& c : Croisements(s.Courbe, s.Autre)) {
        std::printf("    croisement en (%.1f, %.1f), angle %.0f degrés\n", c.P.x, c.P.y, c.Angle);
        if (cartes)
          Carte(numeriseur, s, m.Tolerance,
                {static_cast<int32_t>(std::lround(c.P.x)), static_cast<int32_t>(std::lround(c.P.y))},
                8 + 2 * p.Largeur);
      }
  }
  std::printf(
      "| Largeur, lissage, format, contraste | Atteints | dont croisements | Écart moyen | Écart max | "
      "Couverture min |\n|---|---:|---:|---:|---:|---:|\n");
  for (const auto& [cle, l] : lignes) {
    const auto [largeur, lisse, jpeg, clair] = cle;
    const std::string nom = std::to_string(largeur) + (lisse ? ", lissé" : ", net") +
                            (jpeg ? ", JPEG" : ", dessin") +
                            (clair ? ", clair sur sombre" : ", sombre sur clair");
    Imprime(nom.c_str(), l);
  }
  Imprime("**seules**", seules);
  Imprime("**croisées**", croisees);
  Imprime("**tout**", tout);
  std::printf(
      "\n%zu clics (NumeriseEtendu, fond compris) en %.1f ms, %.3f ms par clic (meilleur de 3 tours)\n",
      scenes.size(), 1e3 * meilleur, 1e3 * meilleur / static_cast<double>(scenes.size()));
  return 0;
}
