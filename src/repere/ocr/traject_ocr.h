// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The OCR's door, in C: a library of its own (Tesseract behind it) that
// traject-cli and the window load only when they read tick labels, so that
// starting them costs nothing of it.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct TrajectOcr TrajectOcr;

// Version of this interface; a library of another version is not used.
#define TRAJECT_OCR_VERSION 1
int traject_ocr_version(void);

// An OCR ready to read, or NULL with a French message in *erreur (static
// text, valid for the process).
TrajectOcr* traject_ocr_ouvre(const char** erreur);

// Reads one grey picture (0 ink, 255 paper; rows of octetsParLigne bytes)
// holding one line of text. Writes, for each character found, a line
// "GAUCHE DROITE TEXTE\n" (its left and right pixel columns) into a buffer
// the caller frees with traject_ocr_libere. NULL on failure.
char* traject_ocr_lit(TrajectOcr* ocr, const unsigned char* gris, int largeur, int hauteur,
                      int octetsParLigne);

void traject_ocr_libere(char* texte);
void traject_ocr_ferme(TrajectOcr* ocr);

#ifdef __cplusplus
}
#endif
