// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libpng and libjpeg, loaded the first time a file needs one of them: a
// library a program names is mapped and bound at every start (-z now),
// and most runs of traject-cli read a bitmap, or print their help. Each
// table holds the functions its decoder calls, under their own names.
#include <png.h>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <string>

namespace traject::decodage {

struct TFonctionsPng {
#define TRAJECT_PNG(f) decltype(&::f) f = nullptr;
#include "imageio/fonctions_png.inc"
#undef TRAJECT_PNG
};

struct TFonctionsJpeg {
#define TRAJECT_JPEG(f) decltype(&::f) f = nullptr;
#include "imageio/fonctions_jpeg.inc"
#undef TRAJECT_JPEG
};

// The library's functions, or nullptr with the French reason when it
// cannot be loaded. Loaded once, from whichever thread asks first.
const TFonctionsPng* FonctionsPng(std::string& raison);
const TFonctionsJpeg* FonctionsJpeg(std::string& raison);

}  // namespace traject::decodage
