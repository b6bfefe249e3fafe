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
// The common line (plain strings, booleans and integers) is read without
// building a JSON tree; any other goes through the general parser.
bool LitRequete(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi);

// The same through the general parser alone, which LitRequete must answer
// exactly like, and whether LitRequete reads the line without it: for the
// tests that hold the two ways against each other.
bool LitRequeteJson(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi);
bool LigneSimple(std::string_view ligne);

}  // namespace traject::cli
