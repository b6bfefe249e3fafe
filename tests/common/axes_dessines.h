// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plot whose axes can be found alone, and a reader standing in for the
// OCR: what the finder's tests and the window's share.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "raster/couleur.h"
#include "raster/image.h"
#include "repere/axes_auto.h"

namespace traject::test {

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

}  // namespace traject::test
