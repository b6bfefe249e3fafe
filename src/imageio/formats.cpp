// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/formats.h"

#include "imageio/decodeurs.h"

namespace traject {

namespace {

// The magic bytes are disjoint, so the rows' order decides only the list.
bool EstBmp(std::string_view o) { return o.starts_with("BM"); }
bool EstPng(std::string_view o) { return o.starts_with("\x89PNG\r\n\x1a\n"); }
// The two magic characters alone make a PNM, then its header has to hold.
bool EstPnm(std::string_view o) { return o.size() >= 2 && o[0] == 'P' && o[1] >= '1' && o[1] <= '6'; }
// The start-of-picture marker alone.
bool EstJpeg(std::string_view o) { return o.starts_with("\xFF\xD8"); }

constexpr TFormatLu Formats[] = {
    {TFormatImage::Bmp, "BMP", "*.bmp", EstBmp, ControleBmp, decodage::DecodeBmp},
    {TFormatImage::Png, "PNG", "*.png", EstPng, ControlePng, decodage::DecodePng},
    {TFormatImage::Pnm, "PBM, PGM, PPM", "*.pbm *.pgm *.ppm", EstPnm, ControlePnm, decodage::DecodePnm},
    {TFormatImage::Jpeg, "JPEG", "*.jpg *.jpeg", EstJpeg, ControleJpeg, decodage::DecodeJpeg},
};

// Formats people try that are not read, named so that the refusal says
// what the file is.
struct TFormatNonLu {
  const char* Nom;
  bool (*Reconnait)(std::string_view octets);
};

constexpr TFormatNonLu NonLus[] = {
    {"gif", [](std::string_view o) { return o.starts_with("GIF87a") || o.starts_with("GIF89a"); }},
    {"tiff",
     [](std::string_view o) {
       return o.starts_with(std::string_view("II*\0", 4)) || o.starts_with(std::string_view("MM\0*", 4));
     }},
    {"webp",
     [](std::string_view o) { return o.size() >= 12 && o.starts_with("RIFF") && o.substr(8, 4) == "WEBP"; }},
    {"ico",
     [](std::string_view o) {
       return o.size() >= 6 &&
              (o.starts_with(std::string_view("\0\0\1\0", 4)) ||
               o.starts_with(std::string_view("\0\0\2\0", 4))) &&
              (o[4] != 0 || o[5] != 0);
     }},
    {"xpm", [](std::string_view o) { return o.starts_with("/* XPM */"); }},
};

std::string Joint(std::string_view TFormatLu::*champ, std::string_view separateur) {
  std::string r;
  for (const TFormatLu& f : Formats) {
    if (!r.empty()) r += separateur;
    r += f.*champ;
  }
  return r;
}

}  // namespace

std::span<const TFormatLu> FormatsLus() { return Formats; }

const TFormatLu* FormatDe(std::string_view octets) {
  for (const TFormatLu& f : Formats)
    if (f.Reconnait(octets)) return &f;
  return nullptr;
}

TFormatImage DetecteFormat(std::string_view octets) {
  const TFormatLu* f = FormatDe(octets);
  return f ? f->Format : TFormatImage::Inconnu;
}

std::string NomsFormatsLus() { return Joint(&TFormatLu::Noms, ", "); }
std::string ExtensionsFormatsLus() { return Joint(&TFormatLu::Extensions, " "); }

std::string RaisonFormatInconnu(std::string_view octets) {
  for (const TFormatNonLu& f : NonLus)
    if (f.Reconnait(octets))
      return std::string("format « ") + f.Nom + " » non pris en charge (formats lus : " + NomsFormatsLus() +
             ")";
  return "ce n'est pas une image (contenu non reconnu) ; formats lus : " + NomsFormatsLus();
}

}  // namespace traject
