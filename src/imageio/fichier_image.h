// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing picture files, with no library but libpng and
// libjpeg: the command line links nothing else. A file is known by its
// content, whatever its name, and checked against its own header before
// it is decoded, because decoders silently fill a file cut short, or a
// palette index past the palette, with black. Read: BMP (any depth, RLE
// included), PNG, PBM, PGM, PPM, JPEG; transparent pixels are laid over
// white. Every failure comes back as a French reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "imageio/dimensions_image.h"
#include "imageio/image_lue.h"
#include "raster/encre.h"
#include "raster/image.h"

namespace traject {

// Pictures larger than this many pixels are refused rather than allocated.
inline constexpr int64_t LimitePixels = int64_t{1} << 28;  // 268 435 456 pixels (768 MiB at 24 bits)

// Loads the file as a 24-bit picture. On failure returns false, leaves
// image untouched and sets raison (memory short included).
bool ChargeImage(const std::string& chemin, TImageLue& image, std::string& raison,
                 int64_t limitePixels = LimitePixels);
// The same, noting the picture's ink (raster/encre.h) as its rows are
// written, for a pass over every curve; encre is untouched on failure.
bool ChargeImage(const std::string& chemin, TImageLue& image, TEncre& encre, std::string& raison,
                 int64_t limitePixels = LimitePixels);

// The same from bytes already in memory.
bool ChargeImageMemoire(std::string_view octets, TImageLue& image, std::string& raison,
                        int64_t limitePixels = LimitePixels);

// A picture file opened once, for one who reads the size its header
// announces before deciding to load it (a batch under a memory budget):
// one open and one read of its head serve both. A file that cannot be
// opened says why when it is loaded.
class TFichierImage {
 public:
  explicit TFichierImage(const std::string& chemin);
  ~TFichierImage();
  TFichierImage(const TFichierImage&) = delete;
  TFichierImage& operator=(const TFichierImage&) = delete;

  // As DimensionsImage gives them.
  TDimensionsImage Dimensions() const;
  // ChargeImage's load, once: the file is closed after it. With encre, the
  // picture's ink is noted too.
  bool Charge(TImageLue& image, std::string& raison, int64_t limitePixels = LimitePixels,
              TEncre* encre = nullptr);

 private:
  std::string Chemin_;
  int Fd_;
  int ErreurOuverture_ = 0;
  unsigned Mode_ = 0;  // st_mode
  int64_t Taille_ = 0;
  // Enough for any bitmap's headers.
  uint8_t Tete_[4096];
  int64_t NTete_ = 0;
  bool TeteLue_ = false;
};

// Writes a 24-bit Windows bitmap, replacing any file of that name.
bool SauveBmp24(const TVueImage& image, const std::string& chemin, std::string& raison);

// "Impossible d'ouvrir « chemin » : raison" — the sentence shown to the user.
std::string MessageEchecLecture(const std::string& chemin, const std::string& raison);

}  // namespace traject
