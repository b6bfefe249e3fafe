// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the case-analysis tests: a tracer in test mode that records
// everything, pictures drawn from point lists, and the eight orientations
// of a square picture.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "common/image_ascii.h"
#include "common/impression.h"
#include "common/segments.h"
#include "numerisation/numerise.h"
#include "raster/rapports_enregistres.h"

namespace traject::test {

struct TBancCas {
  TRapportsEnregistres r;
  TNumeriseur n{r};
  TTrajectoire& t = n.Trajectoire;
  TTraceur& traceur = n.Traceur;

  TBancCas() { r.Test = true; }

  // A run in the colour traceur.CouleurTraj (yellow unless a test sets it).
  std::vector<TPoint> Numerise(const TVueImage& vue, int32_t x, int32_t y) {
    r.Messages.clear();
    r.Infos.clear();
    const TResultat res = n.Numerise(vue, traceur.CouleurTraj, x, y);
    return {res.Points.begin(), res.Points.end()};
  }
  std::vector<TPoint> Numerise(const TImage24& img, int32_t x, int32_t y) {
    return Numerise(img.Vue(), x, y);
  }
  TPoint E1() const { return {traceur.xE1, traceur.yE1}; }
  TPoint E2() const { return {traceur.xE2, traceur.yE2}; }
};

// The listing is the two headers and one line per recorded point, numbered
// from 0, whichever way the run recorded it.
inline testing::AssertionResult ListingDesPoints(const TTrajectoire& t) {
  const std::size_t n = static_cast<std::size_t>(t.NbPoints);
  if (t.Listing.NbLignes() != n + 2)
    return testing::AssertionFailure() << t.Listing.NbLignes() << " lignes pour " << n << " points";
  for (std::size_t i = 0; i < n; ++i) {
    const std::string attendue =
        std::to_string(i) + "  " + std::to_string(t.Traj[i].x) + "  " + std::to_string(t.Traj[i].y);
    if (t.Listing.Ligne(i + 2) != attendue)
      return testing::AssertionFailure()
             << "ligne " << i + 2 << " : " << t.Listing.Ligne(i + 2) << " au lieu de " << attendue;
  }
  return testing::AssertionSuccess();
}

inline TImage24 Dessine(int32_t largeur, int32_t hauteur, const std::vector<TPoint>& pixels) {
  TImage24 img(largeur, hauteur);
  for (TPoint p : pixels) img.Pixel(p.x, p.y, clJaune);
  return img;
}

// The dump the tracer shows for pixel (x, y) of a picture.
inline std::string DumpDe(const TImage24& img, int32_t x, int32_t y) {
  TMire m;
  LitMire(img.Vue(), x, y, clJaune, m);
  return TexteMireTest(m, x, y);
}

// Expected messages: a text, or the dump of a pixel.
struct TDump {
  int32_t x, y;
};
using TMessages = std::vector<std::variant<std::string, TDump>>;

// One walk on a picture: the exact list and the exact test-mode messages.
// DirSuiv is what the run before left, Station for the first run.
struct TCas {
  const char* Nom;
  TImage24 Image;
  TPoint Clic;
  std::vector<TPoint> Points;
  TMessages Messages;
  TDirection DirSuivAvant = Station;
};

inline void Verifie(const TCas& c) {
  SCOPED_TRACE(c.Nom);
  TBancCas b;
  b.traceur.DirSuiv = c.DirSuivAvant;
  EXPECT_EQ(b.Numerise(c.Image, c.Clic.x, c.Clic.y), c.Points);
  std::vector<std::string> attendus;
  for (const auto& m : c.Messages) {
    if (const auto* t = std::get_if<std::string>(&m))
      attendus.push_back(*t);
    else
      attendus.push_back(DumpDe(c.Image, std::get<TDump>(m).x, std::get<TDump>(m).y));
  }
  EXPECT_EQ(b.r.Messages, attendus);
  EXPECT_TRUE(ListingDesPoints(b.t));
}

// The eight symmetries of an n x n square: 0 is the identity, 1 to 3 the
// mirrors and the half turn, 4 to 7 the transposes and the quarter turns.
inline TPoint Oriente(TPoint p, int orientation, int32_t n) {
  const int32_t x = p.x, y = p.y, X = n - 1 - p.x, Y = n - 1 - p.y;
  switch (orientation) {
    case 1: return {X, y};
    case 2: return {x, Y};
    case 3: return {X, Y};
    case 4: return {y, x};
    case 5: return {Y, x};
    case 6: return {y, X};
    case 7: return {Y, X};
    default: return p;
  }
}

inline std::vector<TPoint> Oriente(const std::vector<TPoint>& v, int orientation, int32_t n) {
  std::vector<TPoint> r;
  for (TPoint p : v) r.push_back(Oriente(p, orientation, n));
  return r;
}

}  // namespace traject::test
