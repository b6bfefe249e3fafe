// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/directions.h"

#include <gtest/gtest.h>

namespace traject {
namespace {

TEST(Deplace, StepsAndRemembersTheDirection) {
  struct Cas {
    uint8_t d;
    int x, y;
  };
  // y grows southward, so Nord takes (5, 5) to (5, 4). Code 9, past the eight directions, moves
  // nothing.
  const Cas cas[] = {{Station, 5, 5}, {Nord, 5, 4},   {NordOuest, 4, 4}, {Ouest, 4, 5},   {SudOuest, 4, 6},
                     {Sud, 5, 6},     {SudEst, 6, 6}, {Est, 6, 5},       {NordEst, 6, 4}, {9, 5, 5}};
  for (const Cas& c : cas) {
    int32_t x = 5, y = 5;
    // Starting from Nord shows that Station and 9 overwrite the remembered direction too, though
    // neither moves the point.
    TDirection prec = Nord;
    Deplace(c.d, x, y, prec);
    EXPECT_EQ(x, c.x) << int(c.d);
    EXPECT_EQ(y, c.y) << int(c.d);
    EXPECT_EQ(prec, c.d);
  }
  // From the origin a step may go negative: coordinates are not held at 0.
  int32_t x = 0, y = 0;
  TDirection prec = Station;
  Deplace(SudOuest, x, y, prec);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 1);
}

TEST(Deplace, OneMoveEachWayComesBack) {
  int32_t x = 3, y = -2;
  TDirection prec = Station;
  // Three of the eight moves add 1 to x and three take 1 away, likewise for y, so the sum is zero
  // in any order.
  for (uint8_t d : {Est, Nord, SudOuest, Ouest, NordEst, Sud, NordOuest, SudEst}) Deplace(d, x, y, prec);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -2);
}

TEST(Oppose, PairsAndOddCodes) {
  EXPECT_EQ(Oppose(Nord), Sud);
  EXPECT_EQ(Oppose(NordEst), SudOuest);
  EXPECT_EQ(Oppose(Ouest), Est);
  EXPECT_EQ(Oppose(SudEst), NordOuest);
  for (uint8_t d = 1; d <= 8; ++d) EXPECT_EQ(Oppose(Oppose(d)), d);
  EXPECT_EQ(Oppose(Station), Station);
  // Unlike Deplace, which remembers 9 as given, Oppose turns it into Station.
  EXPECT_EQ(Oppose(9), Station);
  EXPECT_EQ(Oppose(0x80 | Nord), Sud);  // only the low seven bits count
}

TEST(NomDirection, NamesAndEmptyBeyond) {
  EXPECT_EQ(NomDirection(SudEst), "SudEst");
  EXPECT_EQ(NomDirection(Station), "Station");
  EXPECT_EQ(NomDirection(NordOuest), "NordOuest");
  EXPECT_EQ(NomDirection(9), "");
}

}  // namespace
}  // namespace traject
