// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lecture_entier.h"

#include <limits>

namespace traject::app {

// Accumulates the digits in 64 bits and applies the sign last, so both ends of the 32-bit range
// can be reached.
int32_t ValeurTexte(const QString& texte) {
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n && texte[i] == u' ') ++i;
  bool negatif = false;
  if (i < n && (texte[i] == u'-' || texte[i] == u'+')) negatif = texte[i++] == u'-';
  int64_t v = 0;
  constexpr int64_t Borne = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < n && texte[i] >= u'0' && texte[i] <= u'9'; ++i) {
    v = v * 10 + (texte[i].unicode() - u'0');
    // Capping on each digit keeps v * 10 from overflowing; 2^31 itself must survive for
    // -2147483648.
    if (v > Borne) v = Borne;
  }
  if (negatif) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

}  // namespace traject::app
