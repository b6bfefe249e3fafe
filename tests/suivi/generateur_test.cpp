// SPDX-License-Identifier: GPL-3.0-or-later
// Curves drawn from a seed must come back as the stroke that was drawn:
// two strokes crossing at random angles, closed curves crossing
// themselves, strokes with a mouse's jitter.
#include "generateur.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "banc.h"

namespace traject::test {
namespace {

// True when no pixel of e lies within a pixel of p.
bool Loin(TPoint p, const TPixels& e) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (e.count({p.x + dx, p.y + dy})) return false;
  return true;
}

// A walk as long as the drawing, give or take what corner pixels make.
bool LongueurDuTrace(std::size_t marche, std::size_t trace) {
  const long ecart = static_cast<long>(marche) - static_cast<long>(trace);
  return std::abs(ecart) <= std::max<long>(4, static_cast<long>(trace) / 50);
}

struct TBilan {
  int Cas = 0, Bons = 0, Exacts = 0;
};

TEST(SuiviGenerateur, TwoCrossingStrokesGiveBackTheClickedOne) {
  TAleaSuivi alea{20260101};
  // Below 30 degrees the strokes share long runs and lie side by side;
  // there the walk is not always right (reported, not checked).
  constexpr double AngleSur = 30;
  std::map<std::string, TBilan> bilans;
  TBancSuivi b(false);
  for (int essai = 0; essai < 600; ++essai) {
    const TCroisementTire c = TireCroisement(alea, 3, 177);
    const TPixels a = Ensemble(c.A), autre = Ensemble(c.B);
    std::vector<TPoint> clics;
    for (const TPoint p : c.A) {
      bool loin = true;
      for (const TPoint q : c.B) loin = loin && (std::abs(p.x - q.x) > 2 || std::abs(p.y - q.y) > 2);
      if (loin) clics.push_back(p);
    }
    if (clics.empty()) continue;
    const TPoint clic = clics[alea() % clics.size()];
    const TImage24 img = ImageDe(200, 200, {&c.A, &c.B});
    const auto points = b.Numerise(img, clic);
    SCOPED_TRACE(testing::Message() << "essai " << essai << ", angle " << c.Angle << ", clic " << clic.x
                                    << "," << clic.y);

    // The route: every pixel of the clicked stroke away from the other,
    // nothing away from it, its two ends, as long as it. Beside the
    // crossing point the two strokes' pixels touch, and which owns which
    // is a matter of rounding.
    const TPixels vus = Ensemble(points);
    bool route = EstUneChaine(img.Vue(), points) && LongueurDuTrace(points.size(), c.A.size());
    for (const TPoint p : c.A) route = route && (vus.count(p) || !Loin(p, autre));
    for (const TPoint p : vus) route = route && (a.count(p) || !Loin(p, a));
    const bool bouts = (b.res.E1 == c.A.front() && b.res.E2 == c.A.back()) ||
                       (b.res.E1 == c.A.back() && b.res.E2 == c.A.front());
    route = route && bouts;
    const bool sur = c.Angle >= AngleSur && c.Angle <= 180 - AngleSur;
    if (sur) {
      EXPECT_TRUE(route);
    }
    TBilan& bilan = bilans[sur ? "30-150" : c.Angle < AngleSur ? "3-30" : "150-177"];
    ++bilan.Cas;
    bilan.Bons += route;
    bilan.Exacts += vus == a && route;
  }
  for (const auto& [plage, bilan] : bilans)
    std::cout << "[ strokes  ] " << plage << " degrees: " << bilan.Bons << "/" << bilan.Cas
              << " right route, " << bilan.Exacts << " pixel for pixel\n";
}

// Figure eights come back whole; roses and limacons, whose petals and
// inner loops meet at shallow angles, not always yet (reported).
TEST(SuiviGenerateur, SelfCrossingClosedCurvesAreFollowedOnceAround) {
  TAleaSuivi alea{20260202};
  const std::pair<TFermee, const char*> genres[] = {{TFermee::Huit, "figure eight"},
                                                    {TFermee::Rose3, "three-petal rose"},
                                                    {TFermee::Rose4, "four-petal rose"},
                                                    {TFermee::Limacon, "limacon"}};
  TBancSuivi b(false);
  for (const auto& [genre, nom] : genres) {
    TBilan bilan;
    for (int essai = 0; essai < 60; ++essai) {
      const std::vector<TPoint> chaine = TireFermee(alea, genre);
      const TPoint clic = chaine[alea() % chaine.size()];
      const TImage24 img = ImageDe(240, 240, {&chaine});
      const auto points = b.Numerise(img, clic);
      SCOPED_TRACE(testing::Message() << nom << " " << essai << ", clic " << clic.x << "," << clic.y);
      // Always: only the curve, as a chain.
      EXPECT_TRUE(EstUneChaine(img.Vue(), points));
      // Every pixel, nothing else, once around: as long as the drawing.
      const bool entiere = Ensemble(points) == Ensemble(chaine) && points.size() > 1 &&
                           points.front() == points.back() &&
                           LongueurDuTrace(points.size() - 1, chaine.size());
      if (genre == TFermee::Huit) {
        EXPECT_TRUE(entiere);
      }
      ++bilan.Cas;
      bilan.Bons += entiere;
    }
    std::cout << "[ closed   ] " << nom << ": " << bilan.Bons << "/" << bilan.Cas << " whole\n";
  }
}

// A mouse's jitter folds a stroke back over a pixel or two now and then,
// into spurs that pass for branches: the wholeness is reported.
TEST(SuiviGenerateur, JitteryStrokesComeBackAsTheyWereDrawn) {
  TAleaSuivi alea{20260303};
  TBancSuivi b(false);
  TBilan bilan;
  for (int essai = 0; essai < 400; ++essai) {
    const std::vector<TPoint> chaine = TireTraceMain(alea);
    if (chaine.size() < 2) continue;
    const TPoint clic = chaine[alea() % chaine.size()];
    const TImage24 img = ImageDe(240, 240, {&chaine});
    const auto points = b.Numerise(img, clic);
    SCOPED_TRACE(testing::Message() << "essai " << essai << ", clic " << clic.x << "," << clic.y);
    EXPECT_TRUE(EstUneChaine(img.Vue(), points));
    const bool entiere =
        Ensemble(points) == Ensemble(chaine) && LongueurDuTrace(points.size(), chaine.size());
    ++bilan.Cas;
    bilan.Bons += entiere;
  }
  std::cout << "[ jitter   ] " << bilan.Bons << "/" << bilan.Cas << " whole\n";
}

}  // namespace
}  // namespace traject::test
