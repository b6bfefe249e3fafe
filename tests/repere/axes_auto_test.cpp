// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/axes_auto.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "common/axes_dessines.h"

namespace traject {
namespace {

using test::TLecteurScripte;
using test::TTrace;

// Also where the C library's locale (which a window sets from the user's)
// writes decimal commas.
TEST(AxesAuto, LabelsReadAsNumbers) {
  const struct {
    const char* Texte;
    std::optional<double> Valeur;
  } cas[] = {
      {"-0.5", -0.5},
      {"\xE2\x88\x92"
       "2.5",
       -2.5},
      {"0,25", 0.25},
      {"1e3", 1000.0},
      {"10^-2", 0.01},
      {"10^3", 1000.0},
      {"2x10^-3", 0.002},
      {"2\xC3\x97"
       "10^4",
       20000.0},
      {"1O", 10.0},
      {"10^", std::nullopt},
      {"?", std::nullopt},
      {"", std::nullopt},
      {"3x", std::nullopt},
      {"10^1.5", std::nullopt},
  };
  const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* locale : {"C", "fr_FR.UTF-8", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, locale)) continue;
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(locale) + " " + c.Texte);
      const auto v = ValeurEtiquette(c.Texte);
      ASSERT_EQ(v.has_value(), c.Valeur.has_value());
      if (v) {
        EXPECT_NEAR(*v, *c.Valeur, 1e-12 * std::abs(*c.Valeur));
      }
    }
  }
  std::setlocale(LC_NUMERIC, avant.c_str());
}

TEST(AxesAuto, FindsTheFrameTicksAndLabelsAndFitsTheReading) {
  const TTrace t;
  TLecteurScripte lecteur({"100", "200", "300", "400", "600", "500", "400", "300"});
  const TAxesTrouves a = TrouveAxes(t.Image.Vue(), lecteur);
  ASSERT_TRUE(a.Repere) << a.Erreur;
  EXPECT_EQ(lecteur.Vus, 8);
  // Tick at column 80 is 100, one at row 240 is 300.
  EXPECT_NEAR(a.Repere->VersPlan({80, 200}).x, 100, 1e-6);
  EXPECT_NEAR(a.Repere->VersPlan({200, 200}).x, 250, 1e-6);
  EXPECT_NEAR(a.Repere->VersPlan({100, 240}).y, 300, 1e-6);
  EXPECT_NEAR(a.Repere->VersPlan({100, 30}).y, 650, 1e-6);
  EXPECT_EQ(a.Repere->EchelleX(), TEchelleAxe::Lineaire);
  // The outer edge of what is not background: a pixel out of a thin line.
  EXPECT_NEAR(a.Cadre[3].x, t.Gauche, 1.01);
  EXPECT_NEAR(a.Cadre[3].y, t.Bas, 1.01);
}

TEST(AxesAuto, ALabelMisreadIsLeftOutAndAReadingThatDoesNotHoldIsRefused) {
  struct TCas {
    const char* Nom;
    std::vector<std::string> Textes;
    const char* Erreur;  // empty: calibrated
    TEchelleAxe X = TEchelleAxe::Lineaire;
    std::vector<int> Chiffres = {3, 3, 3, 3};
  };
  const TCas cas[] = {
      {"one x label misread", {"100", "700", "300", "400", "600", "500", "400", "300"}, ""},
      {"powers of ten on x",
       {"1", "10", "100", "1000", "600", "500", "400", "300"},
       "",
       TEchelleAxe::Log10,
       {1, 2, 3, 4}},
      {"a label read shorter than its ink", {"100", "200", "30", "400", "600", "500", "400", "300"}, ""},
      {"x read right to left",
       {"400", "300", "200", "100", "600", "500", "400", "300"},
       "graduations illisibles : axe x"},
      {"nothing agrees on y",
       {"100", "200", "300", "400", "1", "7", "2", "9"},
       "graduations illisibles : axe y"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TTrace t(c.Chiffres);
    TLecteurScripte lecteur(c.Textes);
    const TAxesTrouves a = TrouveAxes(t.Image.Vue(), lecteur);
    if (*c.Erreur == 0) {
      ASSERT_TRUE(a.Repere) << a.Erreur;
      EXPECT_EQ(a.Repere->EchelleX(), c.X);
      EXPECT_NEAR(a.Repere->VersPlan({320, 200}).x, c.X == TEchelleAxe::Log10 ? 1000 : 400, 1e-6);
      // Two digits read where three stand: that label is unread, not 30.
      if (c.Textes[2] == "30") {
        ASSERT_GE(a.Graduations.size(), 3u);
        EXPECT_EQ(a.Graduations[2].Texte, "?");
        EXPECT_FALSE(a.Graduations[2].Gardee);
      }
    } else {
      EXPECT_FALSE(a.Repere);
      EXPECT_EQ(a.Erreur.rfind(c.Erreur, 0), 0u) << a.Erreur;
    }
  }
}

TEST(AxesAuto, APictureWithoutAxesCalibratesNothing) {
  TLecteurScripte lecteur({});
  const TImage24 blanc(300, 200, clBlanc);
  EXPECT_EQ(TrouveAxes(blanc.Vue(), lecteur).Erreur, "aucun axe trouvé");
  TImage24 courbe(300, 200, clBlanc);
  for (int x = 10; x < 290; ++x) courbe.Pixel(x, 100 + static_cast<int>(40 * std::sin(x / 30.0)), clNoir);
  const TAxesTrouves a = TrouveAxes(courbe.Vue(), lecteur);
  EXPECT_FALSE(a.Repere);
  EXPECT_EQ(a.Erreur.rfind("aucun axe trouvé", 0), 0u) << a.Erreur;
  EXPECT_EQ(lecteur.Vus, 0);  // nothing to read
}

}  // namespace
}  // namespace traject
