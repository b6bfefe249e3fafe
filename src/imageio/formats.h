// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture formats the loader reads, in one table: how each is known by
// its first bytes, its names in the refusal's list, its patterns in the
// open dialog, its check and its decoder. Detection, the dispatch, the
// refusal's list and the dialog's filter are all read from it, so a new
// format is one row here plus its check (controle_format.h) and its
// decoder (decodeurs.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "imageio/controle_format.h"
#include "imageio/image_lue.h"

namespace traject {

struct TFormatLu {
  TFormatImage Format;
  std::string_view Noms;        // as the refusal lists them: "PBM, PGM, PPM"
  std::string_view Extensions;  // the dialog's patterns: "*.pbm *.pgm *.ppm"
  bool (*Reconnait)(std::string_view octets);
  bool (*Controle)(std::string_view octets, int64_t limitePixels, std::string& raison);
  bool (*Decode)(std::string_view octets, TImageLue& image, std::string& raison);
};

// Every format read, in the order the refusal names them.
std::span<const TFormatLu> FormatsLus();

// From the first bytes, whatever the file's name.
TFormatImage DetecteFormat(std::string_view octets);

// The row whose magic the first bytes carry, or nullptr.
const TFormatLu* FormatDe(std::string_view octets);

// "BMP, PNG, PBM, PGM, PPM, JPEG": every row's names.
std::string NomsFormatsLus();
// "*.bmp *.png ...": every row's patterns, for a dialog's filter.
std::string ExtensionsFormatsLus();

// Why bytes no row knows are refused: the name of a format people try
// that is not read (gif, tiff ...) or "not a picture", with the list read.
std::string RaisonFormatInconnu(std::string_view octets);

}  // namespace traject
