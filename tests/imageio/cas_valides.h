// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of valid files (chargement_test.cpp): each file and the pixels
// it holds. The comparison with Qt's decoders reads it too.
#include <QByteArray>
#include <functional>
#include <ostream>
#include <vector>

#include "common/fichiers_casses.h"

namespace traject::test {

struct TCasValide {
  const char* Nom;
  std::function<QByteArray()> Fichier;
  TPixels Attendu;
};
inline void PrintTo(const TCasValide& c, std::ostream* os) { *os << c.Nom; }

const std::vector<TCasValide>& CasValides();

// Bitmaps from another encoder than ours, at each depth it writes, with the
// picture each holds.
std::vector<std::pair<QByteArray, QImage>> BitmapsEcritsParQt();

}  // namespace traject::test
