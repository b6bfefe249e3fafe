// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress bar of a batch, on standard error when it is a terminal:
// lines done, lines per second and the time left, redrawn ten times a
// second at most on one line, and wiped at the end.
#include <chrono>
#include <cstdint>
#include <string>

namespace traject::cli {

// The line drawn after faits lines in secondes, of total (-1: not known,
// the list comes from a pipe), in at most largeur columns.
std::string TexteProgression(int64_t faits, int64_t total, double secondes, int largeur);

class TProgression {
 public:
  TProgression(bool active, int64_t total);
  void Avance(int64_t faits);
  void Efface();  // leaves the line as it was before the first draw

 private:
  bool Active_;
  int64_t Total_;
  std::chrono::steady_clock::time_point Debut_, Dernier_;
  bool Dessinee_ = false;
};

}  // namespace traject::cli
