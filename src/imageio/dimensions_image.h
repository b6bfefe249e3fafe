// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size a picture file announces in its header, read without decoding
// anything: what a batch needs to know before it lets the picture in.
#include <cstdint>
#include <string>

namespace traject {

struct TDimensionsImage {
  int64_t Largeur = 0, Hauteur = 0;  // 0 when the header does not say
  int64_t OctetsFichier = 0;
};

// BMP, PNG, PBM/PGM/PPM and JPEG (its first frame header, past any
// metadata). A file that cannot be opened or read, or of another form,
// gives zeros: the load that follows says why.
TDimensionsImage DimensionsImage(const std::string& chemin);

// The same from the file's first n bytes (n >= 512 when the file holds
// them), fd open on it for what lies further (a JPEG's frame header).
// Leaves d as it is when it does not say.
void DimensionsTete(const uint8_t* tete, int64_t n, int fd, int64_t taille, TDimensionsImage& d);

// All n bytes of fd at position into dest, through interruptions and short
// reads, or false.
bool LitA(int fd, uint8_t* dest, int64_t n, int64_t position);

}  // namespace traject
