// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the tracer shows what it does: test-mode messages, the information
// line, the nine-cell panel and the captions of the result labels. The window
// implements it with widgets; tests and the command line record
// (rapports_enregistres.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "raster/pixels.h"

namespace traject {

enum class TEtiquette : uint8_t { labNBPoints, labXE1, labYE1, labXE2, labYE2 };
std::string_view NomEtiquette(TEtiquette e);

class TRapports {
 public:
  virtual ~TRapports() = default;
  virtual bool ModeTest() const = 0;
  // A test-mode message; called only while ModeTest() holds.
  virtual void MontreMessage(std::string_view texte) = 0;
  virtual void Info(std::string_view texte) = 0;
  virtual void PositionneMire(int32_t x, int32_t y) = 0;
  virtual void Etiquette(TEtiquette e, std::string_view texte) = 0;
};

// The information line of a run that has nothing to tell.
inline constexpr std::string_view InfoVide = "*";

inline void MessageTest(TRapports& r, std::string_view texte) {
  if (r.ModeTest()) r.MontreMessage(texte);
}

// The six-line dump: position, the three rows of flags as they lie on the
// screen, and the count.
std::string TexteMireTest(const TMire& m, int32_t x, int32_t y);

inline void AfficheMireTest(TRapports& r, const TMire& m, int32_t x, int32_t y) {
  if (r.ModeTest()) r.MontreMessage(TexteMireTest(m, x, y));
}

}  // namespace traject
