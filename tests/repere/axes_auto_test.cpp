// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/axes_auto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace traject {
namespace {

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
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Texte);
    const auto v = ValeurEtiquette(c.Texte);
    ASSERT_EQ(v.has_value(), c.Valeur.has_value());
    if (v) {
      EXPECT_NEAR(*v, *c.Valeur, 1e-12 * std::abs(*c.Valeur));
    }
  }
}

// A plot drawn by hand: a black frame, ticks out of its bottom and left
// sides, and under each tick a "label", a block of ink as wide as its text.
// The reader gives the texts of the blocks, in the order they come in the
// line it is shown (x labels left to right, then y labels top to bottom).
struct TTrace {
  TImage24 Image{400, 300, clBlanc};
  std::vector<int> TicksX = {80, 160, 240, 320};  // columns
  std::vector<int> TicksY = {240, 180, 120, 60};  // rows
  int Gauche = 50, Droite = 380, Haut = 20, Bas = 260;

  // Digits of each x label (the y labels have three).
  explicit TTrace(std::vector<int> chiffresX = {3, 3, 3, 3}) {
    auto noir = [&](int x0, int y0, int x1, int y1) {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Image.Pixel(x, y, clNoir);
    };
    noir(Gauche, Haut, Droite, Haut);
    noir(Gauche, Bas, Droite, Bas);
    noir(Gauche, Haut, Gauche, Bas);
    noir(Droite, Haut, Droite, Bas);
    for (std::size_t i = 0; i < TicksX.size(); ++i) {
      const int x = TicksX[i], n = chiffresX[i];
      noir(x, Bas + 1, x, Bas + 5);
      // A digit's worth of ink: a block 8 px wide (10 high), 1 px apart,
      // centred under the tick.
      for (int k = 0; k < n; ++k) {
        const int g = x - (9 * n - 1) / 2 + 9 * k;
        noir(g, Bas + 10, g + 7, Bas + 19);
      }
    }
    for (int y : TicksY) {
      noir(Gauche - 5, y, Gauche - 1, y);
      for (int k = 0; k < 3; ++k) noir(Gauche - 36 + 9 * k, y - 5, Gauche - 36 + 9 * k + 7, y + 4);
    }
  }
};

class TLecteurScripte : public TLecteurTexte {
 public:
  explicit TLecteurScripte(std::vector<std::string> textes) : Textes_(std::move(textes)) {}
  bool Lit(const TImageGrise& image, std::vector<TMot>& mots, std::string&) override {
    // Items: runs of inked columns, 30 blank columns or more apart.
    std::vector<std::pair<int, int>> items;
    int blanc = 1000;
    for (int x = 0; x < image.Largeur; ++x) {
      bool encre = false;
      for (int y = 0; y < image.Hauteur; ++y)
        encre |= image.Pixels[static_cast<std::size_t>(y * image.Largeur + x)] < 128;
      if (!encre) {
        ++blanc;
        continue;
      }
      if (blanc >= 30) items.emplace_back(x, x);
      items.back().second = x;
      blanc = 0;
    }
    Vus = static_cast<int>(items.size());
    // Each text spread over its item, one character per slot.
    for (std::size_t i = 0; i < items.size() && i < Textes_.size(); ++i) {
      const std::string& t = Textes_[i];
      const double l =
          (items[i].second - items[i].first + 1.0) / static_cast<double>(std::max<std::size_t>(1, t.size()));
      for (std::size_t k = 0; k < t.size(); ++k) {
        const int g = items[i].first + static_cast<int>(l * static_cast<double>(k));
        mots.push_back({g, g + static_cast<int>(l) - 1, std::string(1, t[k])});
      }
    }
    return true;
  }
  int Vus = 0;

 private:
  std::vector<std::string> Textes_;
};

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
