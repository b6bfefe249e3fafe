// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzzers share: a reader of their input, small pictures made of
// it, and the checks every output of a run must pass. A failed check is a
// trap, which libFuzzer reports with the input that made it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "raster/image.h"
#include "raster/trajectoire.h"

namespace traject::fuzz {

// Reads the input front to back; zeros once it is used up.
struct TLecteur {
  const uint8_t* p;
  std::size_t reste;
  uint8_t Octet() {
    if (reste == 0) return 0;
    --reste;
    return *p++;
  }
};

inline void Verifie(bool condition) {
  if (!condition) __builtin_trap();
}

// A picture of up to 32 x 32 pixels in four colours of its own, the first
// one mostly the background: enough for blends, fringes and inks that
// cross. Two bits a pixel.
inline TImage24 ImagePalette(TLecteur& l) {
  const int32_t largeur = 1 + l.Octet() % 32, hauteur = 1 + l.Octet() % 32;
  TCouleur palette[4];
  for (TCouleur& c : palette) c = l.Octet() | (l.Octet() << 8) | (l.Octet() << 16);
  TImage24 image(largeur, hauteur, palette[0]);
  for (int32_t y = 0; y < hauteur; ++y)
    for (int32_t x = 0; x < largeur; x += 4) {
      const uint8_t o = l.Octet();
      for (int32_t k = 0; k < 4 && x + k < largeur; ++k) image.Pixel(x + k, y, palette[(o >> (2 * k)) & 3]);
    }
  return image;
}

// The pixels of a prepared stroke, and the pinholes its thinning fills:
// groups of up to four pixels, by sides, that the stroke closes in.
class TTraitEtTrous {
 public:
  TTraitEtTrous(std::span<const TPoint> trait, int32_t largeur, int32_t hauteur)
      : Largeur_(largeur), Hauteur_(hauteur) {
    for (const TPoint p : trait) Trait_.insert(Cle(p));
  }
  bool Contient(TPoint p) const {
    if (Trait_.count(Cle(p)) != 0) return true;
    std::vector<TPoint> groupe{p};
    for (std::size_t i = 0; i < groupe.size(); ++i)
      for (const TPoint d : {TPoint{1, 0}, TPoint{-1, 0}, TPoint{0, 1}, TPoint{0, -1}}) {
        const TPoint q{groupe[i].x + d.x, groupe[i].y + d.y};
        if (q.x < 0 || q.y < 0 || q.x >= Largeur_ || q.y >= Hauteur_) return false;
        if (Trait_.count(Cle(q)) != 0 || std::find(groupe.begin(), groupe.end(), q) != groupe.end()) continue;
        groupe.push_back(q);
        if (groupe.size() > 4) return false;
      }
    return true;
  }

 private:
  int64_t Cle(TPoint p) const { return int64_t{p.y} * Largeur_ + p.x; }
  int32_t Largeur_, Hauteur_;
  std::unordered_set<int64_t> Trait_;
};

// A chain of points: inside the picture, each an 8-neighbour of the one
// before, never the same twice in a row; each on the stroke when given.
inline void VerifieChaine(std::span<const TPoint> points, int32_t largeur, int32_t hauteur,
                          const TTraitEtTrous* trait = nullptr) {
  for (std::size_t k = 0; k < points.size(); ++k) {
    const TPoint p = points[k];
    Verifie(p.x >= 0 && p.y >= 0 && p.x < largeur && p.y < hauteur);
    if (trait != nullptr) Verifie(trait->Contient(p));
    if (k > 0) {
      const TPoint q = points[k - 1];
      Verifie(!(p == q) && std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1);
    }
  }
}

// The exact following's points: its tables record a pixel alone twice,
// may end a pass one step beyond the curve, the picture's border included,
// and take up the second pass where the first one turned off (a step of
// more than one pixel at a junction). Within a frame one pixel wide around
// the picture.
inline void VerifiePasExacts(std::span<const TPoint> points, int32_t largeur, int32_t hauteur) {
  for (const TPoint p : points) Verifie(p.x >= -1 && p.y >= -1 && p.x <= largeur && p.y <= hauteur);
}

// The JSON text parses, and its "points" are the points given.
inline nlohmann::json VerifieJson(const std::string& texte) {
  nlohmann::json j = nlohmann::json::parse(texte, nullptr, false);
  Verifie(!j.is_discarded());
  return j;
}

inline void VerifiePointsJson(const nlohmann::json& j, std::span<const TPoint> points) {
  Verifie(j.contains("points") && j["points"].is_array() && j["points"].size() == points.size());
  Verifie(j["nb_points"] == points.size());
  for (std::size_t k = 0; k < points.size(); ++k)
    Verifie(j["points"][k][0] == points[k].x && j["points"][k][1] == points[k].y);
}

}  // namespace traject::fuzz
