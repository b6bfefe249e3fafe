// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/formats.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <string_view>
#include <utility>

#include "imageio/cas_valides.h"

namespace traject::test {
namespace {

std::string_view Vue(const QByteArray& o) { return {o.constData(), static_cast<std::size_t>(o.size())}; }

// The format table dispatches on the first row whose magic matches, so two
// rows claiming the same file would hide the second: every valid file is
// known by exactly one row, the one whose patterns its kind's name has.
TEST(Formats, EachValidFileIsKnownByExactlyOneRow) {
  const std::pair<std::string_view, std::string_view> motifs[] = {
      {"bmp", "*.bmp"}, {"rle", "*.bmp"}, {"png", "*.png"},   {"pbm", "*.pbm"},
      {"pgm", "*.pgm"}, {"ppm", "*.ppm"}, {"jpeg", "*.jpeg"},
  };
  for (const TCasValide& c : CasValides()) {
    SCOPED_TRACE(c.Nom);
    const QByteArray fichier = c.Fichier();
    int lignes = 0;
    for (const TFormatLu& f : FormatsLus()) lignes += f.Reconnait(Vue(fichier));
    EXPECT_EQ(lignes, 1);
    const TFormatLu* format = FormatDe(Vue(fichier));
    ASSERT_NE(format, nullptr);
    const auto motif = std::find_if(std::begin(motifs), std::end(motifs), [&](const auto& m) {
      return std::string_view(c.Nom).starts_with(m.first);
    });
    ASSERT_NE(motif, std::end(motifs)) << "a valid case of a kind this test does not know";
    EXPECT_NE(format->Extensions.find(motif->second), std::string_view::npos) << format->Extensions;
  }
}

}  // namespace
}  // namespace traject::test
