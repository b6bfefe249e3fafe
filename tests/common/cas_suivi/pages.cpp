// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cas_suivi/pages.h"

#include <QImage>
#include <cstring>
#include <string>

#include "demos/pages.h"
#include "demos/rasterisation.h"

namespace traject::test {

namespace {

constexpr int Largeur = 1240, Hauteur = 700;

std::vector<TPoint> Points(const std::vector<QPoint>& v) {
  std::vector<TPoint> r;
  for (const QPoint& p : v)
    if (r.empty() || r.back() != TPoint{p.x(), p.y()}) r.push_back({p.x(), p.y()});
  return r;
}

// Lines between successive points, as the canvas draws a polyline.
std::vector<TPoint> Polyligne(const std::vector<QPoint>& points) {
  std::vector<QPoint> r;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto l = demos::PixelsLigne(points[i - 1], points[i]);
    r.insert(r.end(), l.begin(), l.end());
  }
  return Points(r);
}

// An open chain drawn back to its start is closed: its last pixel leaves.
TTraitCas Ferme(std::vector<TPoint> chaine, std::string nom, int tours = 1) {
  if (chaine.size() > 1 && chaine.back() == chaine.front()) chaine.pop_back();
  return {std::move(chaine), true, tours, false, std::move(nom)};
}

TTraitCas Ouvert(std::vector<TPoint> chaine, std::string nom) {
  return {std::move(chaine), false, 1, false, std::move(nom)};
}

int PasDeLigne() {
  QImage image(10, 10, QImage::Format_BGR888);
  demos::TCanevas c(image);
  return demos::PasDeLigne(c);
}

TCasSuivi Page(std::string nom, const QImage& q, std::vector<TTraitCas> traits) {
  TCasSuivi c;
  c.Genre = TGenreCas::Page;
  c.Nom = std::move(nom);
  c.Image = TImage24(q.width(), q.height());
  for (int y = 0; y < q.height(); ++y)
    std::memcpy(c.Image.Octets() + static_cast<std::size_t>(y) * q.width() * 3, q.constScanLine(y),
                static_cast<std::size_t>(q.width()) * 3);
  c.Traits = std::move(traits);
  IndexeTraits(c);
  return c;
}

TCasSuivi Exemples() {
  QImage q = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  {
    demos::TCanevas c(q);
    demos::DessineExemples(c);
  }
  std::vector<QPoint> a{{30, 240}}, g{{0, 385}};
  for (const QPoint& p : demos::PointsFigureA()) a.push_back(p);
  for (const QPoint& p : demos::PointsFigureG()) g.push_back(p);
  const auto c = demos::PointsFigureC();
  return Page("page exemples", q,
              {Ouvert(Polyligne(a), "A courbe ondulée"),
               Ferme(Points(demos::PixelsEllipse(200, 200, 300, 240)), "B ellipse"),
               Ferme(Polyligne({c.begin(), c.end()}), "C rectangle incliné"),
               Ouvert(Points(demos::PixelsBezier({435, 190}, {535, 190}, {385, 250}, {535, 250})),
                      "D courbe de Bézier"),
               Ferme(Polyligne(demos::PointsFigureE()), "E pointes étroites"),
               Ouvert(Polyligne(demos::PointsFigureF()), "F zigzag et sa pointe"),
               Ouvert(Polyligne(g), "G croisements à angle droit")});
}

TCasSuivi Pointes() {
  QImage q = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  std::vector<demos::TPointe> pointes;
  {
    demos::TCanevas c(q);
    demos::DessinePointesDAngles(c, &pointes);
  }
  const int s = PasDeLigne();
  std::vector<TTraitCas> traits = {
      Ferme(Polyligne(demos::PointsParade(31, 20 + 3 * s + 45 + 320 + s)), "figure de contournement")};
  for (const demos::TPointe& p : pointes)
    traits.push_back(Ouvert(
        Polyligne({p.P0, p.P1, p.P2}),
        "pointe " + p.Texte.toStdString() + " en y " + std::to_string(p.Y) + (p.Jaune ? "" : " (aqua)")));
  return Page("page pointes", q, std::move(traits));
}

TCasSuivi Croisements() {
  QImage q = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  std::vector<demos::TCroisement> croisements;
  {
    demos::TCanevas c(q);
    demos::DessineCroisements(c, &croisements);
  }
  const int B = 265 + PasDeLigne();
  std::vector<TTraitCas> traits = {Ferme(Polyligne(demos::PointsParade(31, B)), "figure de contournement")};
  const std::pair<demos::TCourbe, const char*> courbes[] = {
      {demos::TCourbe::RoseTrois, "rose à trois pétales"},
      {demos::TCourbe::Coeur, "cœur"},
      {demos::TCourbe::Lentille, "lentille"},
      {demos::TCourbe::RoseQuatre, "rose à quatre pétales (aqua)"},
      {demos::TCourbe::Fleur, "fleur à quatre feuilles (aqua)"}};
  for (const auto& [courbe, nom] : courbes)
    // The three-petal rose's points go twice round it.
    traits.push_back(Ferme(Polyligne(demos::PointsCourbe(courbe, B)), std::string("courbe ") + nom,
                           courbe == demos::TCourbe::RoseTrois ? 2 : 1));
  for (const demos::TCroisement& k : croisements) {
    const std::string nom = "croisement " + k.Texte.toStdString() + (k.Jaune ? "" : " (aqua)");
    traits.push_back(
        Ouvert(Points(demos::PixelsLigne(k.DebutHorizontal, k.FinHorizontal)), nom + " horizontal"));
    traits.push_back(Ouvert(Points(demos::PixelsLigne(k.DebutSecond, k.FinSecond)), nom + " second"));
  }
  return Page("page croisements", q, std::move(traits));
}

}  // namespace

std::vector<TCasSuivi> CasPages() {
  std::vector<TCasSuivi> r;
  r.push_back(Exemples());
  r.push_back(Pointes());
  r.push_back(Croisements());
  return r;
}

}  // namespace traject::test
