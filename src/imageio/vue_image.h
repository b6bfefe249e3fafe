// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's view of a QImage in Format_BGR888, read without detaching:
// the one bridge between Qt's pictures and the engine.
#include <QImage>

#include "raster/image.h"

namespace traject {

inline TVueImage VueDe(const QImage& image) {
  if (image.isNull() || image.format() != QImage::Format_BGR888) return {};
  return {image.constBits(), image.width(), image.height(),
          static_cast<std::ptrdiff_t>(image.bytesPerLine())};
}

}  // namespace traject
