// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Integers read from the window's edit boxes, as typed by a user.
#include <QString>
#include <cstdint>

namespace traject::app {

// Leading blanks skipped, an optional sign and the digits after it; reading
// stops at the first other character; no digit gives 0. Saturates instead of
// overflowing, so no typed text can wrap around.
int32_t ValeurTexte(const QString& texte);

}  // namespace traject::app
