// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Four marked cells: the centre and three neighbours, 56 patterns in six
// families, each table in the shape of its family. cas4.cpp turns them
// into rule rows.
#include "tracer/regles.h"

namespace traject::regles {

// A curve through two of the cells A-B; the third is a stray pixel.
// Arrival from A goes to B and back; Station takes the last column.
struct TChemin {
  TMasque Cellules;
  TDirection A, B;
  TDirection Station;
};

// clang-format off
inline constexpr TChemin Chemins[] = {
    // Marked cells  Path    Station
    {Cel(NO, O, S),  O,  S,  Sud},
    {Cel(NO, O, NE), O,  NE, NordEst},
    {Cel(NO, O, E),  O,  E,  Est},
    {Cel(NO, O, SE), O,  SE, Ouest},
    {Cel(NO, SO, S), NO, S,  NordOuest},
    {Cel(NO, N, S),  N,  S,  Nord},
    {Cel(NO, N, E),  N,  E,  Est},
    {Cel(NO, N, SE), N,  SE, Nord},
    {Cel(NO, S, SE), NO, S,  NordOuest},
    {Cel(NO, E, SE), NO, E,  Est},
    {Cel(O, SO, N),  O,  N,  Nord},
    {Cel(O, SO, NE), O,  NE, NordEst},
    {Cel(O, SO, E),  O,  E,  Ouest},
    {Cel(O, N, NE),  O,  N,  Nord},
    {Cel(O, S, SE),  O,  S,  Sud},
    {Cel(O, NE, E),  O,  E,  Est},
    {Cel(O, E, SE),  O,  E,  Ouest},
    {Cel(SO, N, S),  N,  S,  Nord},
    {Cel(SO, N, NE), SO, N,  Nord},
    {Cel(SO, S, NE), S,  NE, Sud},
    {Cel(SO, S, E),  S,  E,  Est},
    {Cel(SO, NE, E), SO, E,  Est},
    {Cel(SO, E, SE), SO, E,  SudOuest},
    {Cel(N, S, NE),  N,  S,  Sud},
    {Cel(N, S, SE),  N,  S,  Sud},
    {Cel(N, NE, SE), N,  SE, SudEst},
    {Cel(N, E, SE),  N,  E,  Est},
    {Cel(S, NE, E),  S,  E,  Sud},
};
// clang-format on

// Forks: two arrivals go on, one stops the trace.
struct TFourche {
  TMasque Cellules;
  TDirection Station;
  TPassage Suite1, Suite2;
  TDirection Arret;
};

// clang-format off
inline constexpr TFourche Fourches[] = {
    // Marked cells  Station    Continues                              Stops
    {Cel(NO, SO, E), NordOuest, {Ouest, NordOuest}, {NordEst, Est},    SudEst},
    {Cel(NO, S, NE), NordEst,   {Nord, NordEst},    {SudEst, Sud},     SudOuest},
    {Cel(O, NE, SE), SudEst,    {Est, SudEst},      {SudOuest, Ouest}, NordOuest},
    {Cel(N, SO, SE), SudEst,    {Sud, SudEst},      {NordOuest, Nord}, NordEst},
};
// clang-format on

// A corner with a diagonal stray pixel: one spur test, nothing recorded;
// when the test fails every DirPrec keeps DirSuiv.
struct TCoin {
  TMasque Cellules;
  TDirection Test;  // VideAu...
  TDirection Station;
  TPassage Suite1, Suite2;
};

// clang-format off
inline constexpr TCoin Coins[] = {
    // Marked cells  Test   Station DirPrec -> DirSuiv
    {Cel(NO, N, SO), Nord,  Nord,  {NordEst, Nord},    {Sud, SudOuest}},
    {Cel(O, SO, SE), Ouest, Ouest, {NordOuest, Ouest}, {Est, SudEst}},
    {Cel(NO, NE, E), Est,   Est,   {SudEst, Est},      {Ouest, NordOuest}},
    {Cel(S, NE, SE), Sud,   Sud,   {SudOuest, Sud},    {Nord, NordEst}},
};
// clang-format on

// T-junctions and right-angle tips: the ends of an arm are tested for a
// spur in order; a spur is recorded and the walk turns along the corner.
// Every DirPrec not listed shows the branch's message.
struct TEperon {
  TMasque Cellules;  // 0: the next branch of the pattern above
  TDirection Test;   // VideAu...; Station: else
  bool Enregistre;
  int8_t dx, dy;
  uint8_t Station;  // SansStation: Station shows the message
  TPassage Suite1, Suite2;
  TDirection Arret;  // this DirPrec stops the trace; Station: none
  std::string_view Message;
  uint8_t Ajout;
};

inline constexpr uint8_t SansStation = 0xFF;
inline constexpr TPassage SansSuite{Station, Station};

// clang-format off
inline constexpr TEperon Tes[] = {
    // Bar, stem   Case     Record         Station      DirPrec -> DirSuiv           Stop     Otherwise
    {Cel(O, E, S), Est,     true,  +1, 0,  Ouest,       {Nord, Ouest}, {Est, Sud},   Station, "T1.1",  SansAjout},
    {0,            Ouest,   true,  -1, 0,  Est,         {Nord, Est},   {Ouest, Sud}, Station, "T1.2 ", AvecNom},
    {0,            Station, false, 0,  0,  SansStation, SansSuite,     SansSuite,    Nord,    "T1.3",  AvecDump},
    {Cel(N, S, E), Sud,     true,  0,  +1, Nord,        {Ouest, Nord}, {Sud, Est},   Station, "T2.1 ", AvecNom},
    {0,            Nord,    true,  0,  -1, Est,         {Nord, Est},   {Ouest, Sud}, Station, "T2.2 ", AvecNom | AvecDump},
    {0,            Station, false, 0,  0,  SansStation, SansSuite,     SansSuite,    Ouest,   "T2.3",  AvecDump},
    {Cel(O, E, N), Est,     true,  +1, 0,  Ouest,       {Sud, Ouest},  {Est, Nord},  Station, "T3.1",  SansAjout},
    {0,            Ouest,   true,  -1, 0,  Nord,        {Ouest, Nord}, {Sud, Est},   Station, "T3.2 ", AvecNom},
    {0,            Station, false, 0,  0,  SansStation, SansSuite,     SansSuite,    Sud,     "T3.3",  AvecDump},
    {Cel(N, S, O), Nord,    true,  0,  -1, Ouest,       {Nord, Ouest}, {Est, Sud},   Station, "T4.1",  SansAjout},
    {0,            Sud,     true,  0,  +1, Ouest,       {Sud, Ouest},  {Est, Nord},  Station, "T4.2",  SansAjout},
    {0,            Station, false, 0,  0,  SansStation, SansSuite,     SansSuite,    Est,     "T4.3",  AvecDump},
};
// clang-format on

// clang-format off
inline constexpr TEperon PointesDroites[] = {
    // Marked cells Case     Record         Station      DirPrec -> DirSuiv                      Stop     Otherwise
    {Cel(N, E, SO), Est,     true,  +1, 0,  Nord,        {NordEst, Nord},    {Sud, SudOuest},    Station, "Pointes ~90° A", SansAjout},
    {0,             Station, false, 0,  0,  SansStation, SansSuite,          SansSuite,          Station, "Pointes ~90° B", SansAjout},
    {Cel(O, N, SE), Nord,    true,  0,  -1, Ouest,       {NordOuest, Ouest}, {Est, SudEst},      Station, "Pointes ~90° C", SansAjout},
    {0,             Station, false, 0,  0,  SansStation, SansSuite,          SansSuite,          Station, "Pointes ~90° D", SansAjout},
    {Cel(O, S, NE), Ouest,   true,  -1, 0,  Sud,         {SudOuest, Sud},    {Nord, NordEst},    Station, "Pointes ~90° D", SansAjout},
    {0,             Station, false, 0,  0,  SansStation, SansSuite,          SansSuite,          Station, "Pointes ~90° E", SansAjout},
    {Cel(S, E, NO), Sud,     true,  0,  +1, Est,         {SudEst, Est},      {Ouest, NordOuest}, Station, "Pointes ~90° E", SansAjout},
    {0,             Est,     true,  +1, 0,  Sud,         {SudEst, Sud},      {Nord, NordOuest},  Station, "Pointes ~90° F", SansAjout},
    {0,             Station, false, 0,  0,  SansStation, SansSuite,          SansSuite,          Station, "Pointes ~90° G", SansAjout},
};
// clang-format on

// Clusters left unresolved: a message and the dump for every DirPrec.
inline constexpr TMasque Amas[] = {
    Cel(NO, O, SO),  Cel(NO, N, NE),  Cel(NE, E, SE),  Cel(SO, S, SE),   // a whole side
    Cel(NO, O, N),   Cel(N, NE, E),   Cel(E, SE, S),   Cel(S, SO, O),    // a corner and its two neighbours
    Cel(NO, SO, NE), Cel(NO, SO, SE), Cel(NO, NE, SE), Cel(SO, NE, SE),  // three diagonal cells
};
inline constexpr std::string_view MessageAmas = "Mire.S=4 : cas non fait";

}  // namespace traject::regles
