// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimals for the summaries on standard error, in French.
#include <charconv>
#include <string>

namespace traject::cli {

// v with n decimals (at most 20) and a decimal comma ("3,8"), whatever
// LC_NUMERIC says: a process with a Qt application has it set from the
// environment, and printf would then write the comma itself.
inline std::string DecimalesFrancaises(double v, int n) {
  char t[340];  // DBL_MAX in fixed notation, with the decimals
  const auto fin = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, n).ptr;
  std::string r(t, fin);
  if (const auto point = r.find('.'); point != std::string::npos) r[point] = ',';
  return r;
}

}  // namespace traject::cli
