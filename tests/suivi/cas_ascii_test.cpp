// SPDX-License-Identifier: GPL-3.0-or-later
// One small picture per situation the extended following resolves, with
// the exact list it must record and the branches it must report.
#include <algorithm>
#include <string>
#include <vector>

#include "banc.h"

namespace traject::test {
namespace {

struct TCas {
  const char* Nom;
  std::vector<std::string> Image;
  TPoint Clic;
  std::vector<TPoint> Points;
  std::vector<TPoint> Branches = {};
};

void Verifie(const TCas& c) {
  SCOPED_TRACE(c.Nom);
  const TImage24 img = ImageAscii(c.Image);
  TBancSuivi b;
  const auto points = b.Numerise(img, c.Clic);
  EXPECT_EQ(points, c.Points);
  EXPECT_TRUE(EstUneChaine(img.Vue(), points));
  EXPECT_EQ(b.Branches(), c.Branches);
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
      {"2 x 2 block in a stroke",
       {"#.......", ".##.....", ".##.....", "...####."},
       {6, 3},
       Chaine({{{0, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}, Segment({3, 3}, {6, 3})})},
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

TEST(SuiviCas, CrossingsGoOnStraightAndLeaveTheOtherStrokeAsBranches) {
  const std::vector<std::string> croix = {"....#....", "....#....", "....#....", "#########",
                                          "....#....", "....#....", "....#...."};
  const std::vector<TCas> cas = {
      {"right-angle crossing, clicked on the horizontal",
       croix,
       {1, 3},
       Segment({0, 3}, {8, 3}),
       {{4, 4}, {4, 2}}},
      {"right-angle crossing, clicked on the vertical",
       croix,
       {4, 1},
       Segment({4, 0}, {4, 6}),
       {{3, 3}, {5, 3}}},
      {"diagonals crossing on a pixel",
       {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"},
       {0, 0},
       Segment({6, 6}, {0, 0}),
       {{2, 4}, {4, 2}}},
      // The strokes share no pixel: their four centre pixels touch.
      {"diagonals crossing between pixels",
       {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"},
       {0, 0},
       Segment({7, 7}, {0, 0}),
       {{3, 4}}},
      // The strokes share a run and run side by side before and after it.
      {"3-degree crossing, clicked on the horizontal",
       {"..................######", "########################", "######.................."},
       {10, 1},
       Segment({0, 1}, {23, 1}),
       {{5, 2}, {18, 0}}},
      // Past the shared pixel the arms lie a pixel apart and both lead on
      // about straight: the way in's line tells them apart.
      {"18-degree crossing, clicked far from it",
       {"#...#........................", ".##..#.......................", "...##.#......................",
        ".....###.....................", ".......##....................", ".........##..................",
        "..........###................", "...........#.##..............", "............#..##............",
        ".............#...##..........", "..............#....##........", "...............#.....##......",
        "................#......##....", ".................#.......##..", "..................#........##"},
       {27, 14},
       Chaine({{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {7, 4}, {8, 4}, {9, 5}},
               {{10, 5}, {11, 6}, {12, 6}, {13, 7}, {14, 7}, {15, 8}, {16, 8}, {17, 9}, {18, 9}, {19, 10}},
               {{20, 10}, {21, 11}, {22, 11}, {23, 12}, {24, 12}, {25, 13}, {26, 13}, {27, 14}, {28, 14}}}),
       {{12, 8}, {6, 2}}},
  };
  for (const TCas& c : cas) Verifie(c);
}

TEST(SuiviCas, BranchesAreLeftAndReported) {
  const std::vector<std::string> y = {"#.......#", ".#.....#.", "..#...#..", "...#.#...",
                                      "....#....", "....#....", "....#....", "....#....",
                                      "....#....", "....#....", "....#....", "....#...."};
  const std::vector<TCas> cas = {
      {"T: the bar goes on",
       {"#########", "....#....", "....#....", "....#...."},
       {1, 0},
       Segment({0, 0}, {8, 0}),
       {{4, 1}}},
      {"Y from its stem", y, {4, 11}, Chaine({Segment({0, 0}, {4, 4}), Segment({4, 5}, {4, 11})}), {{5, 3}}},
      {"Y from a branch", y, {0, 0}, Chaine({Segment({4, 11}, {4, 5}), Segment({4, 4}, {0, 0})}), {{5, 3}}},
      {"two-pixel spur",
       {"....#.....", "....#.....", "##########"},
       {1, 2},
       Segment({0, 2}, {9, 2}),
       {{4, 1}}},
  };
  for (const TCas& c : cas) Verifie(c);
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
       {"#.....#", ".#...#.", "..#.#..", "...#...", "...#...", "...#..."},
       {0, 0},
       Chaine({Segment({6, 0}, {3, 3}), Segment({3, 4}, {3, 5}), Segment({3, 4}, {3, 3}),
               Segment({2, 2}, {0, 0})})},
  };
  for (const TCas& c : cas) Verifie(c);
}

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
    TBancSuivi b;
    b.Numerise(ImageAscii(c.Image), c.Clic);
    EXPECT_EQ(b.r.TexteInfo, "Traj en circuit fermé") << c.Nom;
  }
}

TEST(SuiviCas, ReportsAsTheExactFollowingDoes) {
  TBancSuivi b;
  const TImage24 img = ImageAscii({"........", "........", ".######."});
  // Beside the curve: recentred on the first marked cell from the west.
  EXPECT_EQ(b.Numerise(img, {3, 1}), Segment({1, 2}, {6, 2}));
  EXPECT_EQ(b.r.Infos, (std::vector<std::string>{"Mire recentrée sur traj en x=2 y=2"}));
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labNBPoints], "Nb Points : 6");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labXE1], "xExt1 = 1");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labYE1], "yExt1 = 2");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labXE2], "xExt2 = 6");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labYE2], "yExt2 = 2");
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
  // The line names four branches at most, then "…": teeth up from a line.
  const std::string trait(36, '#');
  const std::string dents4 = "....#.....#.....#.....#.............",
                    dents5 = "....#.....#.....#.....#.....#.......";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cas = {
      {{"....#....", "....#....", "....#....", "#########", "....#....", "....#...."},
       "2 branches laissées : x=4, y=4 ; x=4, y=2"},
      {{dents4, dents4, dents4, trait}, "4 branches laissées : x=4, y=2 ; x=10, y=2 ; x=16, y=2 ; x=22, y=2"},
      {{dents5, dents5, dents5, trait},
       "5 branches laissées : x=4, y=2 ; x=10, y=2 ; x=16, y=2 ; x=22, y=2 ; …"},
  };
  for (const auto& [image, info] : cas) {
    b.Numerise(ImageAscii(image), {1, 3});
    EXPECT_EQ(b.r.TexteInfo, info);
  }
  // Test-mode messages only in test mode.
  const TImage24 pointe = ImageAscii({"......######", "..####......", "############"});
  b.Numerise(pointe, {10, 2});
  EXPECT_TRUE(b.r.Messages.empty());
  TBancSuivi t;
  t.Numerise(pointe, {10, 2});
  EXPECT_NE(std::find(t.r.Messages.begin(), t.r.Messages.end(), "Pointe : demi-tour en x=1, y=2"),
            t.r.Messages.end());
}

TEST(SuiviCas, AStopKeepsWhatBothPassesWalked) {
  const std::string trait(60, '#'), vide(60, '.');
  struct TArretCas {
    const char* Nom;
    std::vector<std::string> Image;
    TPoint Clic;
    std::vector<TPoint> Points;
    TPoint Arret;
  };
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
    ASSERT_TRUE(b.res.Arret.has_value());
    EXPECT_EQ(b.res.Arret->Position, c.Arret);
    EXPECT_EQ(b.res.Arret->Raison, "trait plus épais qu'un pixel");
    EXPECT_EQ(b.r.TexteInfo, "Arrêt en x=" + std::to_string(c.Arret.x) + ", y=" + std::to_string(c.Arret.y) +
                                 " : trait plus épais qu'un pixel");
  }
}

TEST(SuiviCas, AClickWithoutTheColourAroundRecordsNothing) {
  TBancSuivi b;
  const TImage24 img = ImageAscii({"......", "......", "....##"});
  EXPECT_TRUE(b.Numerise(img, {1, 1}).empty());
  ASSERT_TRUE(b.res.Arret.has_value());
  EXPECT_EQ(b.res.Arret->Position, (TPoint{1, 1}));
  EXPECT_EQ(b.r.TexteInfo, "Arrêt en x=1, y=1 : aucun pixel de la couleur suivie autour du clic");
  EXPECT_EQ(b.r.Etiquettes[TEtiquette::labNBPoints], "Nb Points : 0");
  EXPECT_EQ(b.n.Trajectoire.NbPoints, 0);
}

}  // namespace
}  // namespace traject::test
