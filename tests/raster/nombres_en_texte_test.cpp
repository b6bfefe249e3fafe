// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/nombres_en_texte.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace traject {
namespace {

template <std::size_t N>
std::string Attendu(const std::array<int32_t, N>& v, const std::string& separateur) {
  std::string r;
  for (std::size_t i = 0; i < N; ++i) r += (i > 0 ? separateur : "") + std::to_string(v[i]);
  return r;
}

// Each call gives the text of its numbers, whatever came before: steps of
// one through every carry and borrow (9 and 10, 99 and 100, the last
// number of eight digits and the first of nine), through zero into the
// negatives, jumps, and the extremes; nothing is written past Place.
TEST(NombresEnTexte, EachCallIsTheTextOfItsNumbers) {
  const int32_t departs[] = {0, 7, 95, 995, 99999990, 100000005, -3, INT_MAX - 2, INT_MIN};
  std::mt19937 alea(11);
  TNombresEnTexte<3> ligne("  ");
  TNombresEnTexte<2> paire(",");
  for (const int32_t d : departs) {
    std::array<int32_t, 3> v{d, d, d == INT_MIN ? INT_MAX : -d};
    for (int pas = 0; pas < 400; ++pas) {
      for (int32_t& n : v) {
        const int32_t ecart = static_cast<int32_t>(alea() % 3) - 1;
        if (!((ecart > 0 && n == INT_MAX) || (ecart < 0 && n == INT_MIN))) n += ecart;
      }
      if (pas % 97 == 96) v[alea() % 3] = static_cast<int32_t>(alea());  // a jump
      char tampon[TNombresEnTexte<3>::Place + 1];
      tampon[TNombresEnTexte<3>::Place] = '!';
      char* fin = ligne.Ecrit(tampon, v);
      ASSERT_EQ(std::string(tampon, static_cast<std::size_t>(fin - tampon)), Attendu(v, "  "))
          << "from " << d << ", step " << pas;
      ASSERT_EQ(tampon[TNombresEnTexte<3>::Place], '!');
      const std::array<int32_t, 2> xy{v[1], v[2]};
      char t2[TNombresEnTexte<2>::Place];
      ASSERT_EQ(std::string(t2, static_cast<std::size_t>(paire.Ecrit(t2, xy) - t2)), Attendu(xy, ","));
    }
  }
}

}  // namespace
}  // namespace traject
