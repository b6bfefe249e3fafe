// SPDX-License-Identifier: GPL-3.0-or-later
// One small picture per situation the extended following resolves, with
// the exact list it must record and the branches it must report.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "banc.h"
#include "generateur.h"

namespace traject::test {
namespace {

// Draws small pictures as text, runs the extended following from a click and compares the recorded
// chain and the reported branches with lists worked out by hand. A TCas holds the picture, the
// click and both lists, and Verifie runs it on a fresh TBancSuivi. Points are {x, y}, column then
// row, counted from zero at the top left, and '#' is a pixel of the followed colour. The tables go
// from corners to crossings, branches, cusps and closed curves; the remaining tests look at the
// texts shown to the user and at walks that stop early.
struct TCas {
  const char* Nom;
  std::vector<std::string> Image;
  TPoint Clic;
  std::vector<TPoint> Points;
  // Empty by default, which still counts as an expectation: a case that gives no branches fails if
  // one is reported.
  std::vector<TPoint> Branches = {};
};

void Verifie(const TCas& c) {
  SCOPED_TRACE(c.Nom);
  const TImage24 img = ImageAscii(c.Image);
  TBancSuivi b;
  const auto points = b.Numerise(img, c.Clic);
  EXPECT_EQ(points, c.Points);
  EXPECT_TRUE(EstUneChaine(img.Vue(), points));
  // The order counts as well: in the right-angle crossing clicked on the horizontal, {4, 4} must
  // come before {4, 2}.
  EXPECT_EQ(b.Branches(), c.Branches);
  // front and back need at least one point. A failure here leaves Verifie alone, and the caller's
  // loop goes on to the next case.
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(b.res.E1, points.front());
  EXPECT_EQ(b.res.E2, points.back());
  EXPECT_FALSE(b.res.Arret.has_value());
}

TEST(SuiviCas, CornersAreRecordedAsPlainSteps) {
  const std::vector<TCas> cas = {
      {"line clicked in its middle: from the west end",
       {"........", ".######.", "........"},
       {3, 1},
       Segment({1, 1}, {6, 1})},
      {"L-corners",
       {"......", ".###..", "...#..", "...###", "......"},
       {1, 1},
       {{5, 3}, {4, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 1}}},
      {"4-connected staircase clicked at its end",
       {"#.....", "##....", ".##...", "..##..", "...#.."},
       {0, 0},
       {{3, 4}, {3, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}}},
      // The block's two free pixels, visited on the way through it.
      {"2 x 2 block in a stroke",
       {"#.......", ".##.....", ".##.....", "...####."},
       {6, 3},
       Chaine({{{0, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}, Segment({3, 3}, {6, 3})})},
      {"one-pixel bump of a hand-drawn stroke",
       {"....#.....", "##########"},
       {1, 1},
       Chaine({Segment({0, 1}, {4, 1}), {{4, 0}}, Segment({5, 1}, {9, 1})})},
      {"along the picture's border, from its corner",
       {"#####", "....#", "....#"},
       {0, 0},
       {{4, 2}, {4, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
  };
  for (const TCas& c : cas) Verifie(c);
}

// The other stroke's arms are its branches: each arm five pixels or more,
// since a shorter dead end is a spur of the junction.
TEST(SuiviCas, CrossingsGoOnStraightAndLeaveTheOtherStrokeAsBranches) {
  std::vector<std::string> croix(13, "......#......");
  croix[6] = "#############";
  const auto diagonales = [](int n) {
    std::vector<std::string> v(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '.'));
    for (int i = 0; i < n; ++i)
      v[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] =
          v[static_cast<std::size_t>(i)][static_cast<std::size_t>(n - 1 - i)] = '#';
    return v;
  };
  const std::vector<TCas> cas = {
      {"right-angle crossing, clicked on the horizontal",
       croix,
       {1, 6},
       Segment({0, 6}, {12, 6}),
       {{6, 7}, {6, 5}}},
      {"right-angle crossing, clicked on the vertical",
       croix,
       {6, 1},
       Segment({6, 0}, {6, 12}),
       {{5, 6}, {7, 6}}},
      {"diagonals crossing on a pixel", diagonales(13), {0, 0}, Segment({12, 12}, {0, 0}), {{5, 7}, {7, 5}}},
      // The strokes share no pixel: their four centre pixels touch.
      {"diagonals crossing between pixels",
       diagonales(14),
       {0, 0},
       Segment({13, 13}, {0, 0}),
       {{5, 8}, {8, 5}}},
      // The strokes share a run and run side by side before and after it,
      // where the other one ends: read as two straight lines.
      {"3-degree crossing, clicked on the horizontal",
       {"..................######", "########################", "######.................."},
       {10, 1},
       Segment({0, 1}, {23, 1}),
       {{5, 2}, {18, 0}}},
  };
  for (const TCas& c : cas) Verifie(c);
}

// A line crossed by twenty others two pixels apart: their crossings touch
// and fold into one cluster of 42 arms, past what the pairing's search
// takes. The line goes straight through, each other one paired across it.
TEST(SuiviCas, AClusterOfManyArmsPairsThemAll) {
  std::vector<std::string> peigne(21, std::string(60, '.'));
  for (int x = 10; x < 50; x += 2)
    for (auto& ligne : peigne) ligne[static_cast<std::size_t>(x)] = '#';
  peigne[10] = std::string(60, '#');
  const TImage24 img = ImageAscii(peigne);
  TBancSuivi b;
  EXPECT_EQ(b.Numerise(img, {1, 10}), Segment({0, 10}, {59, 10}));
  std::vector<TPoint> branches = b.Branches();
  std::sort(branches.begin(), branches.end(),
            [](TPoint p, TPoint q) { return std::tie(p.x, p.y) < std::tie(q.x, q.y); });
  std::vector<TPoint> attendues;
  for (int32_t x = 10; x < 50; x += 2) attendues.insert(attendues.end(), {{x, 9}, {x, 11}});
  EXPECT_EQ(branches, attendues);
  // Clicked on a crossing line, the run goes through the line to its end.
  EXPECT_EQ(b.Numerise(img, {30, 0}), Segment({30, 20}, {30, 0}));
}

// Past the shared pixels the two strokes lie a pixel apart and both lead on
// about straight: their lines tell them apart.
TEST(SuiviCas, AnEighteenDegreeCrossingKeepsToTheClickedStroke) {
  std::vector<TPoint> a, b;
  AjouteLigne(a, {0, 5}, {40, 25});
  a.push_back({40, 25});
  AjouteLigne(b, {5, 0}, {30, 25});
  b.push_back({30, 25});
  const TImage24 img = ImageDe(42, 27, {&a, &b});
  for (const auto& [trait, autre] : {std::pair{&a, &b}, {&b, &a}}) {
    TBancSuivi banc;
    const auto points = banc.Numerise(img, trait->front());
    EXPECT_TRUE(EstUneChaine(img.Vue(), points));
    EXPECT_EQ(Ensemble(points), Ensemble(*trait));
    EXPECT_EQ(points.size(), trait->size());
    // The other stroke's two arms left, nothing of it taken.
    EXPECT_EQ(banc.Branches().size(), 2u);
    for (const TPoint p : banc.Branches()) EXPECT_TRUE(Ensemble(*autre).count(p)) << p.x << ", " << p.y;
  }
}

TEST(SuiviCas, BranchesAreLeftAndReported) {
  const std::vector<std::string> y = {"#.......#", ".#.....#.", "..#...#..", "...#.#...",
                                      "....#....", "....#....", "....#....", "....#....",
                                      "....#....", "....#....", "....#....", "....#...."};
  const std::vector<TCas> cas = {
      {"T: the bar goes on",
       {"#########", "....#....", "....#....", "....#....", "....#....", "....#...."},
       {1, 0},
       Segment({0, 0}, {8, 0}),
       {{4, 1}}},
      {"Y from its stem", y, {4, 11}, Chaine({Segment({0, 0}, {4, 4}), Segment({4, 5}, {4, 11})}), {{5, 3}}},
      {"Y from a branch", y, {0, 0}, Chaine({Segment({4, 11}, {4, 5}), Segment({4, 4}, {0, 0})}), {{5, 3}}},
      // A dead end of three pixels or fewer is a spur of the junction: a
      // mouse's flick, a cusp's short stem. It is walked out and back.
      {"two-pixel spur walked out and back",
       {"....#.....", "....#.....", "##########"},
       {1, 2},
       Chaine({Segment({0, 2}, {4, 2}), Segment({4, 1}, {4, 0}), {{4, 1}}, Segment({5, 2}, {9, 2})})},
  };
  for (const TCas& c : cas) Verifie(c);
}

// A shaky stroke's loop, where the hand crossed its own line, hangs on the
// line at two junctions a few pixels apart: it is part of the stroke,
// walked on the way, and no branch.
TEST(SuiviCas, AHandsLoopIsWalkedWithItsStroke) {
  const std::vector<std::string> image = {
      "........#.....", "........#.....", "........#.....", "........#.....", ".........#....",
      ".........#....", ".........#....", ".........#....", ".....#####....", "...##...#.....",
      "..#.....##....", "..#......#....", "...#.....#....", "...#...###....", "....###..#....",
      ".........#....", ".........#....", "........#.....", "........#.....", "........#.....",
      "........#.....", ".........#....",
  };
  const TImage24 img = ImageAscii(image);
  std::vector<TPoint> pixels;
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x)
      if (img.Pixel(x, y) == clJaune) pixels.push_back({x, y});
  for (const TPoint clic : {TPoint{8, 0}, TPoint{2, 11}, TPoint{9, 12}}) {
    SCOPED_TRACE(std::to_string(clic.x) + ", " + std::to_string(clic.y));
    TBancSuivi b;
    const auto points = b.Numerise(img, clic);
    EXPECT_TRUE(EstUneChaine(img.Vue(), points));
    EXPECT_EQ(Ensemble(points), Ensemble(pixels));
    EXPECT_TRUE(b.Branches().empty());
    const TPixels bouts{b.res.E1, b.res.E2};
    EXPECT_EQ(bouts, (TPixels{{8, 0}, {9, 21}}));
  }
}

TEST(SuiviCas, CuspsAreWalkedToTheirTipAndBack) {
  const std::vector<TCas> cas = {
      // The sides share the tip's first two pixels, then run side by side.
      {"sharp tip",
       {"......######", "..####......", "############"},
       {10, 2},
       Chaine(
           {Segment({11, 0}, {6, 0}), Segment({5, 1}, {2, 1}), {{1, 2}, {0, 2}}, Segment({1, 2}, {11, 2})})},
      {"cusp down a column, as the heart's",
       {"#.........#", ".#.......#.", "..#.....#..", "...#...#...", "....#.#....", ".....#.....",
        ".....#.....", ".....#....."},
       {0, 0},
       Chaine({Segment({10, 0}, {5, 5}), Segment({5, 6}, {5, 7}), Segment({5, 6}, {5, 5}),
               Segment({4, 4}, {0, 0})})},
  };
  for (const TCas& c : cas) Verifie(c);
}

// A closed curve ends on the pixel it started from, so the loop's 12 pixels give 13 points and
// both extremities are the clicked pixel.
TEST(SuiviCas, ClosedCurvesAreFollowedOnceAround) {
  const std::vector<TCas> cas = {
      {"loop",
       {".####.", "#....#", "#....#", ".####."},
       {2, 0},
       {{2, 0},
        {1, 0},
        {0, 1},
        {0, 2},
        {1, 3},
        {2, 3},
        {3, 3},
        {4, 3},
        {5, 2},
        {5, 1},
        {4, 0},
        {3, 0},
        {2, 0}}},
      // The crossing pixel is recorded once per passage.
      {"figure eight",
       {".###...###.", "#...#.#...#", "#....#....#", "#...#.#...#", ".###...###."},
       {2, 0},
       {{2, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4},  {2, 4},  {3, 4},  {4, 3},
        {5, 2}, {6, 1}, {7, 0}, {8, 0}, {9, 0}, {10, 1}, {10, 2}, {10, 3}, {9, 4},
        {8, 4}, {7, 4}, {6, 3}, {5, 2}, {4, 1}, {3, 0},  {2, 0}}},
  };
  for (const TCas& c : cas) {
    Verifie(c);
    // Verifie keeps its bench to itself, so the picture is followed again here to read the
    // information text.
    TBancSuivi b;
    b.Numerise(ImageAscii(c.Image), c.Clic);
    EXPECT_EQ(b.r.TexteInfo, "Traj en circuit fermé") << c.Nom;
  }
}

TEST(SuiviCas, ReportsAsTheExactFollowingDoes) {
  TBancSuivi b;
  // The stroke lies one row below the click. Of its pixels touching the clicked one, {2, 2}, {3,
  // 2} and {4, 2}, the westernmost becomes the new centre, yet the list still starts at the
  // stroke's end, {1, 2}.
  const TImage24 img = ImageAscii({"........", "........", ".######."});
  // Beside the curve: recentred on the first marked cell from the west.
  EXPECT_EQ(b.Numerise(img, {3, 1}), Segment({1, 2}, {6, 2}));
  EXPECT_EQ(b.r.Infos, (std::vector<std::string>{"Mire recentrée sur traj en x=2 y=2"}));
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labNBPoints], "Nb Points : 6");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labXE1], "xExt1 = 1");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labYE1], "yExt1 = 2");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labXE2], "xExt2 = 6");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labYE2], "yExt2 = 2");
  // After the walk the mire rests on the last recorded point, the same as the second extremity.
  EXPECT_TRUE(b.r.MirePositionnee);
  EXPECT_EQ((TPoint{b.r.xMire, b.r.yMire}), (TPoint{6, 2}));
  // The listing: its two header lines, then one line per point.
  const auto lignes = b.n.Trajectoire.Listing.Lignes();
  ASSERT_EQ(lignes.size(), 8u);
  EXPECT_EQ(lignes[2], "0  1  2");
  EXPECT_EQ(lignes[7], "5  6  2");
}

TEST(SuiviCas, BranchesAndTipsAreToldInTheInformationLine) {
  TBancSuivi b(false);
  // The line names four branches at most, then "…": a crossing's other
  // stroke, teeth up from a line (five pixels, longer than a spur).
  std::vector<std::string> croix(13, "......#......");
  croix[6] = "#############";
  const std::string trait(36, '#');
  const std::string dents4 = "....#.....#.....#.....#.............",
                    dents5 = "....#.....#.....#.....#.....#.......";
  const std::vector<std::tuple<std::vector<std::string>, TPoint, std::string>> cas = {
      {croix, {1, 6}, "2 branches laissées : x=6, y=7 ; x=6, y=5"},
      {{dents4, dents4, dents4, dents4, dents4, trait},
       {1, 5},
       "4 branches laissées : x=4, y=4 ; x=10, y=4 ; x=16, y=4 ; x=22, y=4"},
      {{dents5, dents5, dents5, dents5, dents5, trait},
       {1, 5},
       "5 branches laissées : x=4, y=4 ; x=10, y=4 ; x=16, y=4 ; x=22, y=4 ; …"},
  };
  for (const auto& [image, clic, info] : cas) {
    b.Numerise(ImageAscii(image), clic);
    EXPECT_EQ(b.r.TexteInfo, info);
  }
  // Test-mode messages only in test mode.
  const TImage24 pointe = ImageAscii({"......######", "..####......", "############"});
  b.Numerise(pointe, {10, 2});
  EXPECT_TRUE(b.r.Messages.empty());
  TBancSuivi t;
  t.Numerise(pointe, {10, 2});
  // At the vertex, where the walk turns.
  EXPECT_NE(std::find(t.r.Messages.begin(), t.r.Messages.end(), "Pointe : demi-tour en x=0, y=2"),
            t.r.Messages.end());
  // Each cluster's rule: the crossing's four arms paired.
  TBancSuivi x;
  x.Numerise(ImageAscii(croix), {1, 6});
  EXPECT_EQ(x.r.Messages, (std::vector<std::string>{"Croisement : 4 bras appariés en x=6, y=6"}));
}

// The recorded list runs from the end reached by pass 1 to the end reached by pass 2, through the
// click. A stop in either pass must not lose the other's part: with the blob in the west, pass 1
// stops at {2, 2} and the list still goes on to {63, 2}.
TEST(SuiviCas, AStopKeepsWhatBothPassesWalked) {
  const std::string trait(60, '#'), vide(60, '.');
  // A type of its own, since Verifie requires that the walk did not stop.
  struct TArretCas {
    const char* Nom;
    std::vector<std::string> Image;
    TPoint Clic;
    std::vector<TPoint> Points;
    TPoint Arret;
  };
  // Each blob is a 3 x 3 square on the stroke's row, in columns 60 to 62 or 1 to 3. The expected
  // stop is its centre, not the first pixel met, and that centre is part of the list.
  const std::vector<TArretCas> cas = {
      {"pass 2 runs into a thick blob",
       {vide + "....", vide + "###.", trait + "###.", vide + "###."},
       {5, 2},
       Segment({0, 2}, {61, 2}),
       {61, 2}},
      {"pass 1 runs into a thick blob",
       {"...." + vide, ".###" + vide, ".###" + trait, ".###" + vide},
       {55, 2},
       Segment({2, 2}, {63, 2}),
       {2, 2}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBancSuivi b;
    const TImage24 img = ImageAscii(c.Image);
    EXPECT_EQ(b.Numerise(img, c.Clic), c.Points);
    // Arret is read just below, which needs a value. Unlike in Verifie, a failure here ends the
    // whole test, remaining cases included.
    ASSERT_TRUE(b.res.Arret.has_value());
    EXPECT_EQ(b.res.Arret->Position, c.Arret);
    EXPECT_EQ(b.res.Arret->Raison, "trait plus épais qu'un pixel");
    EXPECT_EQ(b.r.TexteInfo, "Arrêt en x=" + std::to_string(c.Arret.x) + ", y=" + std::to_string(c.Arret.y) +
                                 " : trait plus épais qu'un pixel");
  }
}

TEST(SuiviCas, AClickWithoutTheColourAroundRecordsNothing) {
  TBancSuivi b;
  // The nearest pixel of the colour, {4, 2}, is three columns from the click, so none of the
  // clicked pixel's neighbours has it.
  const TImage24 img = ImageAscii({"......", "......", "....##"});
  EXPECT_TRUE(b.Numerise(img, {1, 1}).empty());
  ASSERT_TRUE(b.res.Arret.has_value());
  // With nothing walked, the stop is placed on the click itself.
  EXPECT_EQ(b.res.Arret->Position, (TPoint{1, 1}));
  EXPECT_EQ(b.r.TexteInfo, "Arrêt en x=1, y=1 : aucun pixel de la couleur suivie autour du clic");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labNBPoints], "Nb Points : 0");
  // The digitizer's own trajectory must be empty too, not just the result handed back.
  EXPECT_EQ(b.n.Trajectoire.NbPoints, 0);
}

}  // namespace
}  // namespace traject::test
