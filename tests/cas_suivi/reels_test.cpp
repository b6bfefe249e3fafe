// SPDX-License-Identifier: GPL-3.0-or-later
// The real curves' file: read as bench/courbes_reelles.py writes it, and a
// bad line named with its number rather than read as something else.
#include "common/cas_suivi/reels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace traject::test {
namespace {

std::string Fichier(const std::string& texte) {
  const std::string chemin =
      testing::TempDir() + "reels_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  std::ofstream(chemin) << texte;
  return chemin;
}

TEST(CasReels, ACaseIsItsStrokesDrawnOnBlack) {
  std::string erreur;
  const auto cas = LitCasReels(Fichier("# two cases\n"
                                       "cas croisements 6 5 courbes essai\n"
                                       "trait 3 1 1 2 1 3 1\n"
                                       "trait 2 2 1 2 2\n"
                                       "cas embranchements 5 5 squelette\n"
                                       "trait 3 1 2 2 2 3 2\n"),
                               erreur);
  ASSERT_EQ(cas.size(), 2u) << erreur;
  EXPECT_EQ(cas[0].Genre, TGenreCas::CroisementsReels);
  EXPECT_EQ(cas[0].Nom, "reel 0 : courbes essai");
  EXPECT_EQ(cas[0].Image.Largeur(), 6);
  ASSERT_EQ(cas[0].Traits.size(), 2u);
  EXPECT_EQ(cas[0].Membre({2, 1}), 3u);  // both strokes
  EXPECT_EQ(cas[0].Image.Pixel(2, 2), clJaune);
  EXPECT_EQ(cas[0].Image.Pixel(4, 1), clNoir);
  EXPECT_TRUE(cas[0].Bouts.empty());
  // Only branchings are given their ends.
  EXPECT_EQ(cas[1].Bouts, (std::vector<TPoint>{{1, 2}, {2, 2}, {3, 2}}));
}

TEST(CasReels, ABadLineIsNamed) {
  const struct {
    const char* Texte;
    const char* Message;
  } cas[] = {
      {"trait 1 0 0\n", "ligne 1 : trait avant tout cas"},
      {"cas coins 4 4 a\ntrait 1 4 0\n", "ligne 2 : point hors de l'image"},
      {"cas coins 4 4 a\ntrait 3 1 1 2 2\n", "ligne 2 : trait illisible"},
      {"cas pointe 4 4 a\n", "ligne 1 : genre ou taille illisible"},
      {"cas coins 0 4 a\n", "ligne 1 : taille hors limites"},
      {"cas coins 4 4 a\ncas coins 4 4 b\ntrait 1 0 0\n", "ligne 2 : cas sans trait"},
      {"cas coins 4 4 a\n", "cas sans trait"},
      {"cas coins 4 4 a\npoint 1 1\n", "ligne 2 : ligne inconnue"},
  };
  for (const auto& c : cas) {
    std::string erreur;
    EXPECT_TRUE(LitCasReels(Fichier(c.Texte), erreur).empty()) << c.Texte;
    EXPECT_NE(erreur.find(c.Message), std::string::npos) << c.Texte << " : " << erreur;
  }
  std::string erreur;
  EXPECT_TRUE(LitCasReels(testing::TempDir() + "absent.txt", erreur).empty());
  EXPECT_NE(erreur.find("impossible de lire"), std::string::npos);
}

}  // namespace
}  // namespace traject::test
