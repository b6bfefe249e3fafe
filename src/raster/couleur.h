// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the program passes them around: 0x00BBGGRR, red in the low byte.
#include <cstdint>

namespace traject {

using TCouleur = int32_t;

inline constexpr TCouleur clNoir = 0x00000000;
inline constexpr TCouleur clJaune = 0x0000FFFF;
inline constexpr TCouleur clVertCitron = 0x0000FF00;
inline constexpr TCouleur clBleuClair = 0x00FFFF00;
inline constexpr TCouleur clBlanc = 0x00FFFFFF;

// Not a colour: what CouleurPixel returns outside the picture.
inline constexpr TCouleur PasDeCouleur = -1;

constexpr uint8_t Rouge(TCouleur c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t Vert(TCouleur c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t Bleu(TCouleur c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
constexpr TCouleur RVB(uint8_t r, uint8_t v, uint8_t b) {
  return static_cast<TCouleur>(r | (v << 8) | (b << 16));
}

// A pixel of a 24-bit picture is three bytes, blue, green, red: the one
// place that knows their order.
inline TCouleur LitPixel(const uint8_t* p) { return RVB(p[2], p[1], p[0]); }
inline void EcritPixel(uint8_t* p, TCouleur c) {
  p[0] = Bleu(c);
  p[1] = Vert(c);
  p[2] = Rouge(c);
}

}  // namespace traject
