// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a picture file promises against the bytes it has, before it is
// decoded: a decoder fills what is missing or out of range with black or
// grey and reports nothing. Each check returns false with a French reason.
#include <cstdint>
#include <string>
#include <string_view>

namespace traject {

enum class TFormatImage { Inconnu, Bmp, Png, Pnm, Jpeg };

// Header, palette, every palette index and the whole RLE walk; the picture
// may not exceed limitePixels.
bool ControleBmp(std::string_view octets, int64_t limitePixels, std::string& raison);
// The same for an uncompressed 24-bit bitmap of taille bytes, from its first
// bytes alone (all of its headers): that form's check reads nothing past
// them, so its pixels can be read straight into place.
bool ControleBmp24(std::string_view debut, int64_t taille, int64_t limitePixels, std::string& raison);
// Dimensions and the chunk chain up to IEND.
bool ControlePng(std::string_view octets, int64_t limitePixels, std::string& raison);
// PBM, PGM, PPM in both forms: dimensions and enough samples.
bool ControlePnm(std::string_view octets, int64_t limitePixels, std::string& raison);
// JPEG: the marker chain, every segment's length, one frame of a kind the
// decoder reads (baseline, extended, progressive; 8 bits) within the limit,
// its scans up to the end marker and the components they cover. libjpeg
// fills missing data with grey and only warns; what it may still warn about
// (bad codes inside a scan) is the loader's to catch.
bool ControleJpeg(std::string_view octets, int64_t limitePixels, std::string& raison);

}  // namespace traject
