// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of a batch list: {"image": ..., "x": ..., "y": ...} and the options
// of trace, or {"image": ..., "all": true} and those of trace-all.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace traject::cli {

struct TRequete {
  std::string Image;
  bool Toutes = false;
  int32_t x = 0, y = 0;
  std::string Hors;  // "(x, y)" as written, when either lies beyond int32: outside any picture
  TOptions Options;
};

// Reads the line over defauts, the options batch was given. False with
// the reason, in French, when it is not such an object.
bool LitRequete(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi);

}  // namespace traject::cli
