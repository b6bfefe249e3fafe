// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture files for the loading tests, written by the tests themselves: a
// small picture in several forms, and a table of broken files, each with the
// reason its refusal must give. Shared by the loader's, the command line's
// and the window's tests.
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/fabrique_bmp.h"

// GCC 12 warns about the members that designated initializers leave to
// their defaults, which is the point of them here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject::test {

// Builds PNG, JPEG and BMP bytes in memory from pictures with known pixels, and derives broken
// files by cutting, patching or overwriting them. CasCasses keeps the recipes as functions, so
// nothing is encoded until a case is used. PrepareCas then writes what Contenu returns and runs
// Preparation last, for what bytes cannot express: a folder, a pipe, a file mode. The JPEG cases
// find their offsets with Marque and DebutBalayage, while many BMP cases count on the fixed layout
// of Bmp24Valide.
constexpr QRgb Noir = 0x000000, Blanc = 0xFFFFFF, Rouge = 0xFF0000, Vert = 0x00FF00, Bleu = 0x0000FF,
               Jaune = 0xFFFF00;

using TPixels = std::vector<std::vector<QRgb>>;  // rows from the top

// The buffer writes straight into o, which is declared first so that it outlives the buffer.
inline QByteArray Png(const QImage& image) {
  QByteArray o;
  QBuffer b(&o);
  b.open(QIODevice::WriteOnly);
  image.save(&b, "PNG");
  return o;
}

// The six pixels all differ, so a swapped channel, a mirrored row or a reversed row order changes
// the result. A width of 3 also gives 9-byte rows in 24 bits, which need padding.
inline QImage PetiteImage() {
  QImage i(3, 2, QImage::Format_RGB32);
  const QRgb c[2][3] = {{Rouge, Vert, Bleu}, {Blanc, Noir, Jaune}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) i.setPixel(x, y, c[y][x]);
  return i;
}

// Valid indices are 0 to 2; the cases below that use 5, 7 or 9 count on this size.
inline const std::vector<QRgb> Palette3 = {Noir, Rouge, Vert};

// These values have a zero alpha byte, while QImage::pixel gives 0xFF there for an opaque format:
// mask the alpha before comparing the two.
inline const TPixels PixelsPetiteImage = {{Rouge, Vert, Bleu}, {Blanc, Noir, Jaune}};

// 24-bit rows of PixelsPetiteImage from the bottom, padded to 12 bytes.
inline QByteArray Lignes24PetiteImage(bool deHautEnBas) {
  // Each pixel is stored blue, green, red, so 0, 0, 255 is the red one. The last three zeros are
  // the padding from 9 to 12 bytes.
  QByteArray haut = OctetsBruts({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0});
  QByteArray bas = OctetsBruts({255, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0});
  return deHautEnBas ? haut + bas : bas + haut;
}

// A JPEG as Qt writes it (quality 75, colours at half resolution), with its
// tables and one scan, or ten when progressive.
inline QByteArray Jpeg(const QImage& image, bool progressif = false, int qualite = 75) {
  QByteArray o;
  QBuffer b(&o);
  b.open(QIODevice::WriteOnly);
  QImageWriter ecrivain(&b, "jpeg");
  ecrivain.setQuality(qualite);
  ecrivain.setProgressiveScanWrite(progressif);
  ecrivain.write(image);
  return o;
}

// 32 x 32, four flat 16 x 16 blocks of neutral greys: JPEG gives such
// pixels back exactly (no colour, one coefficient per block).
inline constexpr QRgb GrisBlocs[2][2] = {{0x000000, 0xFFFFFF}, {0x646464, 0xC8C8C8}};
inline QImage ImageBlocs() {
  QImage i(32, 32, QImage::Format_RGB888);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) i.setPixel(x, y, GrisBlocs[y / 16][x / 16]);
  return i;
}
// Computed from the same table as ImageBlocs rather than read back from a QImage, so the expected
// pixels do not depend on Qt's own reading.
inline TPixels PixelsBlocs() {
  TPixels p(32, std::vector<QRgb>(32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) p[y][x] = GrisBlocs[y / 16][x / 16];
  return p;
}

// Takes no argument, so the table can name it directly as a Contenu; Jpeg, with its parameters,
// would need a lambda.
inline QByteArray JpegValide() { return Jpeg(ImageBlocs()); }

// A picture with detail in every block, so that its scans are long.
inline QByteArray JpegDetaille(bool progressif = false) {
  // The factors keep red and green within a byte (63 * 4 = 252, 47 * 5 = 235); the product goes up
  // to 2961 and is masked, which makes blue wrap and adds detail.
  QImage i(64, 48, QImage::Format_RGB888);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) i.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
  return Jpeg(i, progressif);
}

// Where the n-th marker m (from 0) starts.
inline qsizetype Marque(const QByteArray& o, uint8_t m, int n = 0) {
  // Starting at -1 makes the first search begin at 0. Each later one begins a byte after the last
  // find, so the same marker is not found twice.
  qsizetype i = -1;
  // A plain search for the two bytes, without walking the segments. Inside coded data JPEG follows
  // an FF byte with 00, so pixels there do not pass for one of the markers sought here.
  for (int k = 0; k <= n; ++k) i = o.indexOf(QByteArray("\xFF", 1) + static_cast<char>(m), i + 1);
  return i;
}

// The first scan's coded data, after its header.
inline qsizetype DebutBalayage(const QByteArray& o) {
  const qsizetype sos = Marque(o, 0xDA);
  // The big-endian length counts its own two bytes but not the marker's two: a length of 12 puts
  // the data at sos + 14. The casts matter where char is signed, since a byte such as 0x80 would
  // otherwise spread its sign over the whole sum.
  return sos + 2 + ((static_cast<uint8_t>(o[sos + 2]) << 8) | static_cast<uint8_t>(o[sos + 3]));
}

// Rewrites the length of the first segment m, high byte first, and moves nothing else, so the
// length no longer agrees with the bytes that follow. The array is taken by value: the caller's
// copy stays whole.
inline QByteArray AvecLongueurSegment(QByteArray o, uint8_t m, int longueur) {
  const qsizetype i = Marque(o, m);
  o[i + 2] = static_cast<char>(longueur >> 8);
  o[i + 3] = static_cast<char>(longueur & 0xFF);
  return o;
}

// One row of the table: how to make the file and what its refusal must say. Contenu and
// Preparation may both be set, in which case the bytes are written first and Preparation then acts
// on the existing file.
struct TCasCasse {
  // PrepareCas recognises the unreadable file by this name, so renaming that case means changing
  // the comparison there too.
  const char* Nom;
  // The extension is part of the case: several files are sound but carry the name of another
  // format.
  const char* NomFichier;
  std::function<QByteArray()> Contenu;  // empty function: Preparation makes the entry
  const char* Raison;                   // part of the reason expected
  std::function<bool(const QString& chemin)> Preparation = {};
};
// GoogleTest finds this overload through the namespace and prints the case's name instead of the
// raw bytes of the struct.
inline void PrintTo(const TCasCasse& c, std::ostream* os) { *os << c.Nom; }

// The base of most header cases, 78 bytes long: 14 of file header, 40 of image header and two rows
// of 12. The offsets used below follow from this: pixel start at 10, header size at 14, width at
// 18, height at 22.
inline QByteArray Bmp24Valide() {
  return Octets({.Largeur = 3, .Hauteur = 2, .Pixels = Lignes24PetiteImage(false)});
}

// Overwrites four bytes, low byte first, and leaves the file's length alone. A negative number
// goes in as its two's complement: -3 is stored as FD FF FF FF. The position must leave room for
// all four bytes.
inline QByteArray AvecChamp32(QByteArray o, int position, uint32_t valeur) {
  for (int i = 0; i < 4; ++i) o[position + i] = static_cast<char>((valeur >> (8 * i)) & 0xFF);
  return o;
}

// A 4 x 2 picture in 8-bit run-length coding, with donnees as its whole stream. The stream is made
// of pairs: a count and an index, or 0 followed by 0 for end of line, 1 for end of picture, 2 for
// a move, and 3 or more for that many literal indices, padded to an even count.
inline TBmp Rle8(QByteArray donnees) {
  return {.Largeur = 4, .Hauteur = 2, .Bits = 8, .Compression = 1, .Palette = Palette3, .Pixels = donnees};
}

inline const std::vector<TCasCasse>& CasCasses() {
  static const std::vector<TCasCasse> cas = {
      {"vide", "vide.bmp", [] { return QByteArray(); }, "fichier vide"},
      {"entete_fichier_tronque", "court.bmp", [] { return Bmp24Valide().left(10); }, "en-tête BMP tronqué"},
      {"entete_image_tronque", "court2.bmp", [] { return Bmp24Valide().left(30); }, "en-tête BMP tronqué"},
      {"entete_inconnu", "entete.bmp", [] { return AvecChamp32(Bmp24Valide(), 14, 20); },
       "en-tête BMP de taille inconnue"},
      {"pixels_tronques", "tronque.bmp", [] { return Bmp24Valide().chopped(5); },
       "données de pixels tronquées"},
      {"largeur_nulle", "l0.bmp", [] { return AvecChamp32(Bmp24Valide(), 18, 0); },
       "dimensions invalides (0 x 2)"},
      {"largeur_negative", "lneg.bmp", [] { return AvecChamp32(Bmp24Valide(), 18, uint32_t(-3)); },
       "dimensions invalides (-3 x 2)"},
      {"hauteur_nulle", "h0.bmp", [] { return AvecChamp32(Bmp24Valide(), 22, 0); },
       "dimensions invalides (3 x 0)"},
      {"hauteur_enorme", "geant.bmp", [] { return AvecChamp32(Bmp24Valide(), 22, 0x7FFFFFFF); },
       "image trop grande (3 x 2147483647 pixels"},
      // Negative heights are top-down rows; the most negative one has no opposite.
      {"hauteur_negative_minimale", "hmin.bmp", [] { return AvecChamp32(Bmp24Valide(), 22, 0x80000000u); },
       "image trop grande (3 x 2147483648 pixels"},
      {"debut_pixels_apres_la_fin", "loin.bmp", [] { return AvecChamp32(Bmp24Valide(), 10, 100000); },
       "données de pixels absentes"},
      // Right at the end: not one byte of pixels.
      {"debut_pixels_a_la_fin", "fin.bmp",
       [] {
         const QByteArray o = Bmp24Valide();
         return AvecChamp32(o, 10, static_cast<uint32_t>(o.size()));
       },
       "données de pixels absentes"},
      {"debut_pixels_dans_l_entete", "dedans.bmp", [] { return AvecChamp32(Bmp24Valide(), 10, 20); },
       "à l'intérieur de l'en-tête"},
      {"plans", "plans.bmp", [] { return Octets({.Plans = 2, .Pixels = QByteArray(4, '\0')}); }, "2 plans"},
      {"profondeur_inconnue", "7bits.bmp", [] { return Octets({.Bits = 7, .Pixels = QByteArray(4, '\0')}); },
       "profondeur de couleur non prise en charge (7 bits)"},
      {"compression_jpeg", "jpeg.bmp",
       [] { return Octets({.Compression = 4, .Pixels = QByteArray(4, '\0')}); },
       "compression BMP non prise en charge"},
      {"masque_de_32_bits", "masque.bmp",
       [] {
         return Octets(
             {.Bits = 32, .Compression = 3, .Masques = {0xFFFFFFFF, 0, 0}, .Pixels = QByteArray(4, '\0')});
       },
       "masque de couleur de plus de 8 bits"},
      {"masque_alpha_sur_les_couleurs", "alpha.bmp",
       [] {
         return Octets({.TailleEntete = 108,
                        .Bits = 32,
                        .Compression = 3,
                        .Masques = {0xFF0000, 0xFF00, 0xFF, 0xFFFFFFFF},
                        .Pixels = QByteArray(4, '\0')});
       },
       "masques de couleur qui se chevauchent"},
      {"masques_absents", "sansmasque.bmp",
       [] { return Octets({.Bits = 16, .Compression = 3, .Pixels = QByteArray()}).left(56); },
       "masques de couleur absents"},
      {"palette_tronquee", "palette.bmp",
       [] { return Octets({.Bits = 8, .Palette = Palette3, .Pixels = QByteArray(4, '\0')}).left(60); },
       "palette tronquée"},
      {"palette_trop_grande", "palette2.bmp",
       [] {
         return Octets({.Bits = 4, .Palette = std::vector<QRgb>(17, Rouge), .Pixels = QByteArray(4, '\0')});
       },
       "palette de 17 couleurs pour 4 bits"},
      {"indice_hors_palette", "indice.bmp",
       [] {
         return Octets({.Largeur = 3, .Bits = 8, .Palette = Palette3, .Pixels = OctetsBruts({0, 1, 7, 0})});
       },
       "indice de couleur 7 hors de la palette (3 couleurs)"},
      {"indice_hors_palette_4_bits", "indice4.bmp",
       [] {
         return Octets(
             {.Largeur = 2, .Bits = 4, .Palette = Palette3, .Pixels = OctetsBruts({0x09, 0, 0, 0})});
       },
       "indice de couleur 9 hors de la palette"},
      {"rle8_indice_hors_palette", "rleindice.bmp",
       [] {
         return Octets(Rle8(OctetsBruts({4, 5, 0, 1})));
       },
       "indice de couleur 5 hors de la palette"},
      // Index 2 of a 2-colour palette: the first one past it.
      {"rle8_indice_egal_a_la_palette", "rleindice2.bmp",
       [] {
         TBmp b = Rle8(OctetsBruts({4, 1, 0, 0, 4, 2, 0, 1}));
         b.Palette = {Noir, Rouge};
         return Octets(b);
       },
       "indice de couleur 2 hors de la palette (2 couleurs)"},
      {"rle8_suite_hors_ligne", "rle1.bmp",
       [] {
         return Octets(Rle8(OctetsBruts({3, 1, 2, 1, 0, 1})));
       },
       "données RLE qui dépassent leur ligne (ligne 1)"},
      {"rle8_litteral_hors_ligne", "rle2.bmp",
       [] {
         return Octets(Rle8(OctetsBruts({4, 1, 0, 0, 0, 5, 1, 1, 1, 1, 1, 0, 0, 1})));
       },
       "données RLE qui dépassent leur ligne (ligne 2)"},
      {"rle8_hors_image", "rle3.bmp",
       [] {
         return Octets(Rle8(OctetsBruts({4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1})));
       },
       "données RLE qui dépassent l'image"},
      {"rle8_deplacement_hors_image", "rle4.bmp",
       [] {
         return Octets(Rle8(OctetsBruts({0, 2, 1, 9, 0, 1})));
       },
       "déplacement RLE hors de l'image"},
      {"rle8_tronque", "rle5.bmp",
       [] {
         return Octets(Rle8(OctetsBruts({4, 1, 0, 0, 2})));
       },
       "données RLE tronquées (ligne 2 sur 2)"},
      {"rle8_litteral_tronque", "rle6.bmp",
       [] {
         return Octets(Rle8(OctetsBruts({0, 4, 1, 1})));
       },
       "données RLE tronquées (ligne 1 sur 2)"},
      {"rle4_suite_hors_ligne", "rle7.bmp",
       [] {
         return Octets({.Largeur = 3,
                        .Bits = 4,
                        .Compression = 2,
                        .Palette = Palette3,
                        .Pixels = OctetsBruts({4, 0x11, 0, 1})});
       },
       "données RLE qui dépassent leur ligne"},
      {"rle_de_haut_en_bas", "rle8.bmp",
       [] {
         TBmp b = Rle8(OctetsBruts({4, 1, 0, 0, 4, 1, 0, 1}));
         b.Hauteur = -2;
         return Octets(b);
       },
       "rangée de haut en bas"},
      {"png_tronque", "tronque.png", [] { return Png(PetiteImage()).chopped(20); }, "données PNG tronquées"},
      {"png_enorme", "enorme.png",
       [] {
         QByteArray o = Png(PetiteImage());
         o[16] = 0x7F;  // width 2 130 706 435
         return o;
       },
       "image trop grande"},
      {"png_somme_de_controle", "crc.png",
       [] {
         QByteArray o = Png(PetiteImage());
         o[o.indexOf("IDAT") + 6] ^= 0x10;
         return o;
       },
       "somme de contrôle du bloc IDAT fausse"},
      {"pgm_entete_invalide", "entete.pgm", [] { return QByteArray("P5\nlargeur hauteur\n"); },
       "en-tête PNM tronqué ou invalide"},
      {"ppm_tronque", "tronque.ppm", [] { return QByteArray("P6\n4 4\n255\n") + QByteArray(40, '\x7F'); },
       "données de pixels tronquées (59 octets attendus, 51 présents)"},
      {"ppm_texte_tronque", "tronque2.ppm", [] { return QByteArray("P3\n2 2\n255\n1 2 3 4 5 6 7\n"); },
       "données de pixels tronquées (12 valeurs attendues, 7 présentes)"},
      // Samples past the header's maximum: what a decoder makes of them is
      // anyone's guess.
      {"pgm_valeur_au_dela_du_maximum", "max.pgm", [] { return QByteArray("P2\n2 1\n100\n50 200\n"); },
       "valeur de pixel PNM au-delà du maximum annoncé (200 > 100)"},
      {"ppm_binaire_valeur_au_dela_du_maximum", "max.ppm",
       [] {
         return QByteArray("P6\n1 1\n15\n") + OctetsBruts({15, 16, 0});
       },
       "valeur de pixel PNM au-delà du maximum annoncé (16 > 15)"},
      {"pbm_valeur_2", "deux.pbm", [] { return QByteArray("P1\n3 1\n0 2 1\n"); },
       "valeur de pixel PBM autre que 0 ou 1 (2)"},
      {"jpeg_tronque_dans_ses_tables", "tables.jpg", [] { return JpegDetaille().left(30); },
       "données JPEG tronquées (segment 0xDB inachevé)"},
      {"jpeg_tronque_dans_l_entete_d_image", "entete.jpg",
       [] {
         const QByteArray o = JpegDetaille();
         return o.left(Marque(o, 0xC0) + 6);
       },
       "données JPEG tronquées (segment 0xC0 inachevé)"},
      {"jpeg_tronque_dans_le_balayage", "moitie.jpg",
       [] {
         const QByteArray o = JpegDetaille();
         return o.left((DebutBalayage(o) + o.size()) / 2);
       },
       "données JPEG tronquées (balayage 1 inachevé)"},
      {"jpeg_sans_marque_de_fin", "sansfin.jpg", [] { return JpegDetaille().chopped(2); },
       "données JPEG tronquées (balayage 1 inachevé)"},
      // Cut between two scans, at the next one's marker: Qt would show the
      // first ones, blurred.
      {"jpeg_progressif_tronque", "progressif.jpeg",
       [] {
         const QByteArray o = JpegDetaille(true);
         return o.left(Marque(o, 0xDA, 4));
       },
       "données JPEG tronquées (marque de fin absente)"},
      // Its second scan, the first of the luma's low frequencies, taken
      // out: Qt would show the picture without them.
      {"jpeg_progressif_balayage_manquant", "manquant.jpeg",
       [] {
         const QByteArray o = JpegDetaille(true);
         const qsizetype debut = Marque(o, 0xDA, 1);
         qsizetype fin = debut + 2;
         while (fin + 1 < o.size() &&
                !(static_cast<uint8_t>(o[fin]) == 0xFF && o[fin + 1] != 0 &&
                  (static_cast<uint8_t>(o[fin + 1]) < 0xD0 || static_cast<uint8_t>(o[fin + 1]) > 0xD7)))
           ++fin;
         return o.left(debut) + o.mid(fin);
       },
       "données JPEG incomplètes (balayages manquants pour la composante 1)"},
      {"jpeg_longueur_de_segment_nulle", "longueur0.jpg",
       [] { return AvecLongueurSegment(JpegDetaille(), 0xDB, 0); },
       "données JPEG corrompues (segment de longueur 0"},
      {"jpeg_longueur_de_segment_fausse", "longueur.jpg",
       [] {
         const QByteArray o = JpegDetaille();
         const qsizetype i = Marque(o, 0xDB);
         return AvecLongueurSegment(
             o, 0xDB, ((static_cast<uint8_t>(o[i + 2]) << 8) | static_cast<uint8_t>(o[i + 3])) + 3);
       },
       "données JPEG corrompues (pas de marque à l'octet"},
      // The second half of the coded data zeroed: the decoder runs out of
      // data inside the scan and says so only as a warning.
      {"jpeg_balayage_corrompu", "corrompu.jpg",
       [] {
         QByteArray o = JpegDetaille();
         const qsizetype debut = (DebutBalayage(o) + o.size()) / 2;
         for (qsizetype i = debut; i < o.size() - 2; ++i) o[i] = 0;
         return o;
       },
       "données JPEG corrompues (le décodage a signalé des données invalides)"},
      {"jpeg_enorme", "enorme.jpg",
       [] {
         QByteArray o = JpegValide();
         const qsizetype i = Marque(o, 0xC0);
         for (int k = 5; k < 9; ++k) o[i + k] = static_cast<char>(0xFF);  // 65 535 x 65 535
         return o;
       },
       "image trop grande (65535 x 65535 pixels"},
      {"jpeg_douze_bits", "douze.jpg",
       [] {
         QByteArray o = JpegValide();
         o[Marque(o, 0xC0) + 4] = 12;
         return o;
       },
       "JPEG de 12 bits par échantillon non pris en charge"},
      {"jpeg_sans_perte", "sansperte.jpg",
       [] {
         QByteArray o = JpegValide();
         o[Marque(o, 0xC0) + 1] = static_cast<char>(0xC3);
         return o;
       },
       "sorte de JPEG non prise en charge (0xC3"},
      {"texte_nomme_jpg", "notes.jpg", [] { return QByteArray("Ceci n'est pas une photo.\n"); },
       "ce n'est pas une image (contenu non reconnu)"},
      {"texte", "notes.txt", [] { return QByteArray("Ceci est un fichier texte, pas une image.\n"); },
       "ce n'est pas une image"},
      {"texte_nomme_bmp", "notes.bmp", [] { return QByteArray("Trajectoire :\r\n"); },
       "ce n'est pas une image (contenu non reconnu)"},
      {"introuvable", "absent.bmp", {}, "fichier introuvable", [](const QString&) { return true; }},
      {"dossier", "dossier.bmp", {}, "c'est un dossier", [](const QString& c) { return QDir().mkdir(c); }},
      {"tube",
       "tube.bmp",
       {},
       "pas un fichier ordinaire",
       [](const QString& c) { return mkfifo(QFile::encodeName(c).constData(), 0600) == 0; }},
      {"sans_droit_de_lecture", "secret.bmp", Bmp24Valide, "lecture interdite",
       [](const QString& c) { return chmod(QFile::encodeName(c).constData(), 0) == 0; }},
  };
  return cas;
}

// Files whose name promises another format than their content: the content
// decides, and each loads as what it is.
struct TCasDeguise {
  const char* Nom;
  const char* NomFichier;
  std::function<QByteArray()> Contenu;
  TPixels Attendu;
};

inline const std::vector<TCasDeguise>& CasDeguises() {
  static const std::vector<TCasDeguise> cas = {
      {"png_nomme_bmp", "deguise.bmp", [] { return Png(PetiteImage()); }, PixelsPetiteImage},
      {"png_nomme_jpg", "deguise.jpg", [] { return Png(PetiteImage()); }, PixelsPetiteImage},
      {"bmp_nomme_jpeg", "deguise.jpeg", Bmp24Valide, PixelsPetiteImage},
      {"jpeg_nomme_bmp", "photo.bmp", JpegValide, PixelsBlocs()},
      {"ppm_nomme_png",
       "image.png",
       [] { return QByteArray("P3 3 1 255\n255 0 0 0 255 0 0 0 255\n"); },
       {{Rouge, Vert, Bleu}}},
  };
  return cas;
}

// Makes the case's file (or folder, pipe ...) at chemin. False when it
// could not be made. Read it through AvecDroitsStricts
// (common/droits_stricts.h), or root reads the file without read permission.
inline bool PrepareCas(const TCasCasse& c, const QString& chemin) {
  if (c.Contenu) {
    QFile f(chemin);
    const QByteArray o = c.Contenu();
    if (!f.open(QIODevice::WriteOnly) || f.write(o) != o.size()) return false;
  }
  return !c.Preparation || c.Preparation(chemin);
}

}  // namespace traject::test

#pragma GCC diagnostic pop
