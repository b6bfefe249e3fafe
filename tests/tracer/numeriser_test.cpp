// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cas_commun.h"

namespace traject {
namespace {

using test::ImageAscii;

// One tracer living across runs, as in the window, in test mode.
using Banc = test::TBancCas;

std::vector<TPoint> Ligne(TPoint de, TPoint a) { return test::Segment(de, a); }

// Six marked pixels, x = 2 to 7 on row 1, clear of the borders. At namespace scope the array
// behind an initializer_list lives as long as the list, so it stays valid while the tests run.
const std::initializer_list<std::string_view> SegmentHorizontal = {
    "..........",
    "..######..",
    "..........",
};

// The click at (4, 1) leaves no trace in the order: the run first walks to one end, (7, 1), then
// records from there to the other, so E1 is the first recorded point and E2 the last.
TEST(Numeriser, SegmentClickedInItsMiddleRunsFromTheEastEnd) {
  Banc b;
  const auto img = ImageAscii(SegmentHorizontal);
  EXPECT_EQ(b.Numerise(img, 4, 1), Ligne({7, 1}, {2, 1}));
  EXPECT_EQ(b.E1(), (TPoint{7, 1}));
  EXPECT_EQ(b.E2(), (TPoint{2, 1}));
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labNBPoints], "Nb Points : 6");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labXE1], "xExt1 = 7");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labYE1], "yExt1 = 1");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labXE2], "xExt2 = 2");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labYE2], "yExt2 = 1");
  EXPECT_TRUE(b.r.MirePositionnee);
  EXPECT_EQ(b.r.xMire, 2);
  EXPECT_EQ(b.r.yMire, 1);
  EXPECT_EQ(b.r.TexteInfo, "*");  // nothing to report
  ASSERT_EQ(b.t.Listing.NbLignes(), 8u);
  EXPECT_EQ(b.t.Listing.Ligne(2), "0  7  1");
  EXPECT_EQ(b.t.Listing.Ligne(7), "5  2  1");
}

TEST(Numeriser, VerticalSegmentRunsFromTheTop) {
  Banc b;
  const auto img = ImageAscii({"...", ".#.", ".#.", ".#.", ".#.", "..."});
  EXPECT_EQ(b.Numerise(img, 1, 3), Ligne({1, 1}, {1, 4}));
}

// The clicked end comes last: clicking (2, 1) lists x = 7 down to 2, and clicking (7, 1) on the
// same bench gives the reverse order.
TEST(Numeriser, ClickOnAnEndRunsBackToIt) {
  Banc b;
  const auto img = ImageAscii(SegmentHorizontal);
  EXPECT_EQ(b.Numerise(img, 2, 1), Ligne({7, 1}, {2, 1}));
  EXPECT_EQ(b.E1(), (TPoint{7, 1}));
  EXPECT_EQ(b.E2(), (TPoint{2, 1}));
  EXPECT_EQ(b.Numerise(img, 7, 1), Ligne({2, 1}, {7, 1}));
}

TEST(Numeriser, StaircaseOfDiagonalSteps) {
  Banc b;
  const auto img = ImageAscii({
      "#....",
      ".#...",
      "..#..",
      "...##",
  });
  // Clicked at (4, 3): no border row fits, pass 1 walks to (0, 0), where the
  // top-left corner row starts pass 2 towards SudEst.
  const std::vector<TPoint> attendu{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
  EXPECT_EQ(b.Numerise(img, 4, 3), attendu);
  EXPECT_EQ(b.E1(), (TPoint{0, 0}));
}

// Unlike an end inside the picture, a clicked end at x = 0 comes first in the list, and the run
// leaves one message about it.
TEST(Numeriser, EndOnTheLeftBorderStartsTheListThere) {
  Banc b;
  const auto img = ImageAscii({"......", "####..", "......"});
  EXPECT_EQ(b.Numerise(img, 0, 1), Ligne({0, 1}, {3, 1}));
  EXPECT_EQ(b.r.Messages, std::vector<std::string>{"Deb/bord gauche"});
  EXPECT_EQ(b.E1(), (TPoint{0, 1}));
  EXPECT_EQ(b.E2(), (TPoint{3, 1}));
}

TEST(Numeriser, EndInACornerStartsTheListThere) {
  Banc b;
  const auto img = ImageAscii({"....", ".#..", "..#.", "...#"});
  const std::vector<TPoint> attendu{{3, 3}, {2, 2}, {1, 1}};
  EXPECT_EQ(b.Numerise(img, 3, 3), attendu);
  EXPECT_TRUE(b.r.Messages.empty());  // only the left border says so
  const auto haut = ImageAscii({"#...", ".#..", "..#."});
  const std::vector<TPoint> depuisLeCoin{{0, 0}, {1, 1}, {2, 2}};
  EXPECT_EQ(b.Numerise(haut, 0, 0), depuisLeCoin);
}

TEST(Numeriser, ClosedRingStartsAndEndsOnTheClickedPixel) {
  Banc b;
  const auto img = ImageAscii({
      ".......",
      "..###..",
      ".#...#.",
      ".#...#.",
      "..###..",
      ".......",
  });
  // Ten pixels, the start twice; O+E from a standing start goes east.
  const std::vector<TPoint> attendu{{3, 1}, {4, 1}, {5, 2}, {5, 3}, {4, 4}, {3, 4},
                                    {2, 4}, {1, 3}, {1, 2}, {2, 1}, {3, 1}};
  EXPECT_EQ(b.Numerise(img, 3, 1), attendu);
  // With no free end to find, both extremities equal the clicked pixel and the run reports a
  // closed circuit.
  EXPECT_EQ(b.E1(), (TPoint{3, 1}));
  EXPECT_EQ(b.E2(), (TPoint{3, 1}));
  EXPECT_EQ(b.r.TexteInfo, "Traj en circuit fermé");
}

TEST(Numeriser, ClickBesideTheCurveRecentresOnTheFirstMarkedNeighbour) {
  Banc b;
  const auto img = ImageAscii(SegmentHorizontal);
  // Below the segment: NO (3,1) comes first.
  EXPECT_EQ(b.Numerise(img, 4, 2), Ligne({7, 1}, {2, 1}));
  // (4, 2) is unmarked but touches (3, 1), (4, 1) and (5, 1); the message shows which one was
  // picked. The record is still the whole segment, as for a direct click.
  EXPECT_EQ(b.r.Infos, std::vector<std::string>{"Mire recentrée sur traj en x=3 y=1"});
  EXPECT_EQ(b.t.NbPoints, 6);
}

TEST(Numeriser, ClickOnNothingRecordsOneUnmarkedPixel) {
  Banc b;
  const auto img = ImageAscii(SegmentHorizontal);
  // The picture has three rows, so y = 10 lies below it. With no marked neighbour the position
  // ends one step right and down, at (6, 11), and that single pixel is the whole record.
  EXPECT_EQ(b.Numerise(img, 5, 0 + 10), (std::vector<TPoint>{{6, 11}}));  // outside the picture too
  EXPECT_EQ(b.r.TexteInfo, "Mire recentrée sur traj en x=6 y=11");
  EXPECT_EQ(b.E1(), (TPoint{-1, -1}));
  EXPECT_EQ(b.E2(), (TPoint{6, 11}));
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labXE1], "xExt1 = -1");
}

// First and last points coincide, so one pixel listed twice is reported as a closed circuit, like
// a ring. This holds on a new bench; a direction inherited from an earlier run changes the
// outcome.
TEST(Numeriser, IsolatedPixelAtStartIsRecordedTwice) {
  Banc b;
  const auto img = ImageAscii({"...", ".#.", "..."});
  EXPECT_EQ(b.Numerise(img, 1, 1), (std::vector<TPoint>{{1, 1}, {1, 1}}));
  EXPECT_EQ(b.E1(), (TPoint{1, 1}));
  EXPECT_EQ(b.E2(), (TPoint{1, 1}));
  EXPECT_EQ(b.r.TexteInfo, "Traj en circuit fermé");
}

TEST(Numeriser, NextRunInheritsTheLastDirection) {
  Banc b;
  const auto segment = ImageAscii(SegmentHorizontal);
  b.Numerise(segment, 4, 1);  // ends walking west
  // DirSuiv outlives the run, so the order of the two runs matters: on a new bench an isolated
  // pixel is recorded twice instead.
  EXPECT_EQ(b.traceur.DirSuiv, Ouest);
  // An isolated pixel keeps that direction and walks off at once: pass 1
  // ends on the unmarked pixel to its west, pass 2 has no iteration.
  const auto isole = ImageAscii({".....", "..#..", "....."});
  EXPECT_EQ(b.Numerise(isole, 2, 1), (std::vector<TPoint>{{1, 1}}));
  EXPECT_EQ(b.E1(), (TPoint{-1, -1}));
  EXPECT_EQ(b.E2(), (TPoint{1, 1}));
}

TEST(Numeriser, ListingHoldsTheHeadersAndOneLinePerPoint) {
  Banc b;
  const auto img = ImageAscii({"#######"});
  b.Numerise(img, 3, 0);
  ASSERT_EQ(b.t.Listing.NbLignes(), static_cast<std::size_t>(b.t.NbPoints) + 2);
  EXPECT_EQ(b.t.Listing.Ligne(0), "Trajectoire :");
  EXPECT_EQ(b.t.Listing.Ligne(1), "n\u00B0  X   Y");
  for (int32_t i = 0; i < b.t.NbPoints; ++i) {
    const TPoint p = b.t.Traj[i];
    EXPECT_EQ(b.t.Listing.Ligne(i + 2),
              std::to_string(i) + "  " + std::to_string(p.x) + "  " + std::to_string(p.y));
  }
}

// Traj grows by a thousand entries from the length installed, however the
// run records; runs on a kept Traj never shorten it.
TEST(Numeriser, TrajGrowsByAThousandFromTheInstalledLength) {
  struct TCasLongueur {
    std::size_t Installee;
    int32_t Cote;  // a ring of that side: 4 * (Cote - 1) + 1 points
    // Installee plus the fewest thousands that hold the points. Side 252 gives 4 * 251 + 1 = 1005
    // points, so 10 grows once to 1010. Side 251 gives 1001, which fits 1001 exactly but takes
    // 1000 to 2000.
    std::size_t Attendue;
  };
  const std::vector<TCasLongueur> cas = {
      {0, 3, 1000},      {0, 250, 1000},    {0, 251, 2000},   {10, 3, 10},     {10, 252, 1010},
      {1001, 251, 1001}, {1000, 251, 2000}, {999, 252, 1999}, {0, 1500, 6000}, {5, 1500, 6005},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Installee << " installés, côté " << c.Cote);
    // The top row has Cote pixels; the right, bottom and left sides skip corners already placed
    // and add Cote - 1, Cote - 1 and Cote - 2, so no pixel repeats.
    std::vector<TPoint> anneau = test::Segment({0, 0}, {c.Cote - 1, 0});
    for (auto [de, a] : {std::pair<TPoint, TPoint>{{c.Cote - 1, 1}, {c.Cote - 1, c.Cote - 1}},
                         {{c.Cote - 2, c.Cote - 1}, {0, c.Cote - 1}},
                         {{0, c.Cote - 2}, {0, 1}}}) {
      const auto cote = test::Segment(de, a);
      anneau.insert(anneau.end(), cote.begin(), cote.end());
    }
    const TImage24 img = test::Dessine(c.Cote, c.Cote, anneau);
    Banc b;
    // Must precede the run, since growth is counted from this length.
    b.t.FixeCapacite(c.Installee);
    b.Numerise(img, 0, 0);
    ASSERT_EQ(b.t.NbPoints, 4 * (c.Cote - 1) + 1);
    EXPECT_EQ(b.t.Traj.size(), c.Attendue);
    EXPECT_TRUE(test::ListingDesPoints(b.t));
    b.Numerise(img, c.Cote / 2, 0);  // the same ring again, from elsewhere
    EXPECT_EQ(b.t.Traj.size(), c.Attendue);
    EXPECT_TRUE(test::ListingDesPoints(b.t));
  }
}

TEST(EtatsVus, RepeatIsSeenAndClearingForgets) {
  TEtatsVus vus;
  vus.Efface();
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(vus.Insere(i, -i, 0x050607u));
  EXPECT_FALSE(vus.Insere(1234, -1234, 0x050607u));
  EXPECT_TRUE(vus.Insere(1234, -1234, 0x050608u));  // same place, other directions
  // The 5000 first entries plus the one with other directions; the refused repeat adds nothing.
  EXPECT_EQ(vus.Taille(), 5001u);
  vus.Efface();
  EXPECT_EQ(vus.Taille(), 0u);
  EXPECT_TRUE(vus.Insere(1234, -1234, 0x050607u));
}

}  // namespace
}  // namespace traject
