// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --repere auto: the axes found in the picture and their labels read, the
// OCR loaded only then, from its own library.
#include <string>

#include "cli/donnees.h"
#include "raster/image.h"

namespace traject::cli {

// The calibration found in bmp, or none with Erreur saying why.
TCalibration RepereAuto(const TVueImage& bmp);

}  // namespace traject::cli
