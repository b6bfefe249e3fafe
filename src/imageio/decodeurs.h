// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loader's decoders, one per format. Each takes bytes that its format's
// check (controle_format.h) admitted and fills the picture, or returns
// false with a French reason (memory short, data the check cannot see).
#include <cstdint>
#include <string>
#include <string_view>

#include "imageio/image_lue.h"

namespace traject::decodage {

inline constexpr const char* MemoireInsuffisante = "mémoire insuffisante pour lire l'image";

bool DecodeBmp(std::string_view octets, TImageLue& image, std::string& raison);
bool DecodePnm(std::string_view octets, TImageLue& image, std::string& raison);
bool DecodePng(std::string_view octets, TImageLue& image, std::string& raison);
bool DecodeJpeg(std::string_view octets, TImageLue& image, std::string& raison);

// A colour channel c of opacity a (0 to 255) laid over white, as a viewer
// shows it, rounded to the nearest.
inline uint8_t SurBlanc(uint32_t c, uint32_t a) {
  return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

}  // namespace traject::decodage
