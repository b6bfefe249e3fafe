// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives a TrueType font a family name of its own, in memory, so that no
// installed font of its original name can ever stand in for it: Qt and
// fontconfig pick among fonts of one family by rules of their own (version,
// foundry, order of discovery), so two "Liberation Sans" are a coin toss.
#include <QByteArray>
#include <QString>

namespace traject::demos {

// The font in ttf (a single TrueType or OpenType font, not a collection,
// with a name table of format 0)
// with its family names (name IDs 1, 16 and 21) set to famille, which must
// be ASCII; records of those IDs in an encoding other than Unicode or Mac
// Roman are dropped. Glyphs, metrics and every other name stay as they are;
// the head table's checksum adjustment is brought up to date. Empty when
// ttf is not such a font or its tables do not lie within it.
QByteArray RenommePolice(const QByteArray& ttf, const QString& famille);

}  // namespace traject::demos
