// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/controle_format.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace traject {

namespace {

using std::to_string;

// Bounds-checked little- and big-endian reads; the caller checks the size.
uint32_t Lit32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
// Built byte by byte, so the result depends neither on the machine's byte order nor on alignment:
// 34 12 gives 0x1234.
uint16_t Lit16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The first byte is widened to unsigned before its shift, since a value of 0x80 or more would
// otherwise reach the sign bit of an int. 00 00 00 0D gives 13.
uint32_t Lit32Gros(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

const uint8_t* Debut(std::string_view o) { return reinterpret_cast<const uint8_t*>(o.data()); }

// CRC-32 of PNG chunks; checked here so that libpng sees no corrupt chunk.
uint32_t Crc32(const uint8_t* p, int64_t n) {
  // Built on the first call and kept for the later ones; C++ guarantees that the initialization of
  // a local static runs once, even with several threads.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  // Each byte is mixed into the low 8 bits, which choose the table entry, and the rest shifts
  // down. The all-ones start and the final inversion belong to the PNG definition; without them no
  // stored sum would match.
  for (int64_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool Refuse(std::string& raison, std::string texte) {
  raison = std::move(texte);
  return false;
}

bool DimensionsAdmises(int64_t largeur, int64_t hauteur, int64_t limitePixels, std::string& raison) {
  const std::string taille = to_string(largeur) + " x " + to_string(hauteur);
  if (largeur <= 0 || hauteur <= 0) return Refuse(raison, "dimensions invalides (" + taille + ")");
  if (largeur > limitePixels || hauteur > limitePixels || largeur * hauteur > limitePixels)
    return Refuse(raison,
                  "image trop grande (" + taille + " pixels, limite " + to_string(limitePixels) + " pixels)");
  return true;
}

std::string IndiceHorsPalette(uint32_t indice, uint32_t nbCouleurs) {
  return "indice de couleur " + to_string(indice) + " hors de la palette (" + to_string(nbCouleurs) +
         " couleurs)";
}

// Colour and alpha masks of BI_BITFIELDS: each a run of at most 8 bits inside the
// pixel, none sharing a bit, as the decoder can scale them.
bool MasquesAdmis(const uint32_t masques[4], int bits, std::string& raison) {
  uint32_t vus = 0;
  for (int i = 0; i < 4; ++i) {
    uint32_t m = masques[i];
    if (bits == 16 && (m >> 16) != 0) return Refuse(raison, "masque de couleur hors du pixel");
    if ((m & vus) != 0) return Refuse(raison, "masques de couleur qui se chevauchent");
    vus |= m;
    if (m == 0) continue;
    while ((m & 1) == 0) m >>= 1;
    if ((m & (m + 1)) != 0) return Refuse(raison, "masque de couleur non contigu");
    if (m > 0xFF) return Refuse(raison, "masque de couleur de plus de 8 bits");
  }
  return true;
}

// Walks RLE8 (bits 8) or RLE4 (bits 4) data as a decoder would.
bool ControleRle(std::string_view donnees, int bits, int64_t largeur, int64_t hauteur, uint32_t nbCouleurs,
                 std::string& raison) {
  const uint8_t* p = Debut(donnees);
  const auto n = static_cast<int64_t>(donnees.size());
  int64_t i = 0, x = 0, y = 0;
  auto indiceValide = [&](uint32_t c) { return c < nbCouleurs; };
  auto depasseLigne = [&] { return "données RLE qui dépassent leur ligne (ligne " + to_string(y + 1) + ")"; };
  auto tronquees = [&] {
    return "données RLE tronquées (ligne " + to_string(y + 1) + " sur " + to_string(hauteur) + ")";
  };
  const char* depasseImage = "données RLE qui dépassent l'image";
  while (true) {
    if (i + 2 > n) {
      if (y >= hauteur) return true;  // every row written, end marker left out
      return Refuse(raison, tronquees());
    }
    const uint8_t compte = p[i], valeur = p[i + 1];
    i += 2;
    if (compte > 0) {
      if (y >= hauteur) return Refuse(raison, depasseImage);
      if (x + compte > largeur) return Refuse(raison, depasseLigne());
      if (bits == 8) {
        if (!indiceValide(valeur)) return Refuse(raison, IndiceHorsPalette(valeur, nbCouleurs));
      } else {
        if (!indiceValide(valeur >> 4)) return Refuse(raison, IndiceHorsPalette(valeur >> 4, nbCouleurs));
        if (compte > 1 && !indiceValide(valeur & 15u))
          return Refuse(raison, IndiceHorsPalette(valeur & 15u, nbCouleurs));
      }
      x += compte;
    } else if (valeur == 0) {  // end of line
      x = 0;
      ++y;
    } else if (valeur == 1) {  // end of picture
      return true;
    } else if (valeur == 2) {  // move
      if (i + 2 > n) return Refuse(raison, "données RLE tronquées (déplacement)");
      x += p[i];
      y += p[i + 1];
      i += 2;
      if (x > largeur || y > hauteur || (y == hauteur && x > 0))
        return Refuse(raison, "déplacement RLE hors de l'image");
    } else {  // literal run of `valeur` pixels, padded to 16 bits
      if (y >= hauteur) return Refuse(raison, depasseImage);
      if (x + valeur > largeur) return Refuse(raison, depasseLigne());
      const int64_t octets = bits == 8 ? valeur : (valeur + 1) / 2;
      if (i + octets > n) return Refuse(raison, tronquees());
      for (int k = 0; k < valeur; ++k) {
        const uint32_t c = bits == 8 ? p[i + k] : (k % 2 == 0 ? p[i + k / 2] >> 4 : p[i + k / 2] & 15u);
        if (!indiceValide(c)) return Refuse(raison, IndiceHorsPalette(c, nbCouleurs));
      }
      i += octets + (octets & 1);
      x += valeur;
    }
  }
}

// Indexes of uncompressed rows, padding bits aside.
bool ControleIndices(const uint8_t* pixels, int bits, int64_t largeur, int64_t hauteur, int64_t octetsLigne,
                     uint32_t nbCouleurs, std::string& raison) {
  if (nbCouleurs >= (1u << bits)) return true;
  const int parOctet = 8 / bits;
  const uint8_t masque = static_cast<uint8_t>((1u << bits) - 1);
  for (int64_t y = 0; y < hauteur; ++y) {
    const uint8_t* ligne = pixels + y * octetsLigne;
    for (int64_t x = 0; x < largeur; ++x) {
      const int decalage = 8 - bits * static_cast<int>(x % parOctet + 1);
      const uint32_t c = (ligne[x / parOctet] >> decalage) & masque;
      if (c >= nbCouleurs) return Refuse(raison, IndiceHorsPalette(c, nbCouleurs));
    }
  }
  return true;
}

}  // namespace

namespace {

// ControleBmp for a file of taille bytes of which octets holds the first; all
// of them, but for the forms whose check reads nothing past the headers.
bool ControleBmpDe(std::string_view octets, int64_t taille, int64_t limitePixels, std::string& raison) {
  const uint8_t* p = Debut(octets);
  const char* tronque = "en-tête BMP tronqué";
  if (taille < 18) return Refuse(raison, tronque);
  const uint32_t debutPixels = Lit32(p + 10);
  const uint32_t tailleEntete = Lit32(p + 14);
  if (tailleEntete != 12 && tailleEntete != 40 && tailleEntete != 52 && tailleEntete != 56 &&
      tailleEntete != 108 && tailleEntete != 124)
    return Refuse(raison, "en-tête BMP de taille inconnue (" + to_string(tailleEntete) + " octets)");
  if (14 + int64_t{tailleEntete} > taille) return Refuse(raison, tronque);

  int64_t largeur, hauteur;
  uint16_t plans, bits;
  uint32_t compression = 0, couleursUtilisees = 0;
  int64_t finEntetes = 14 + int64_t{tailleEntete};
  if (tailleEntete == 12) {
    largeur = static_cast<int16_t>(Lit16(p + 18));
    hauteur = static_cast<int16_t>(Lit16(p + 20));
    plans = Lit16(p + 22);
    bits = Lit16(p + 24);
  } else {
    largeur = static_cast<int32_t>(Lit32(p + 18));
    hauteur = static_cast<int32_t>(Lit32(p + 22));
    plans = Lit16(p + 26);
    bits = Lit16(p + 28);
    compression = Lit32(p + 30);
    couleursUtilisees = Lit32(p + 46);
  }
  if (plans != 1) return Refuse(raison, "en-tête BMP invalide (" + to_string(plans) + " plans au lieu de 1)");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Refuse(raison, "profondeur de couleur non prise en charge (" + to_string(bits) + " bits)");
  const bool rle = compression == 1 || compression == 2;
  const bool compressionAdmise = compression == 0 || (compression == 1 && bits == 8) ||
                                 (compression == 2 && bits == 4) ||
                                 (compression == 3 && (bits == 16 || bits == 32));
  if (!compressionAdmise)
    return Refuse(raison, "compression BMP non prise en charge (type " + to_string(compression) + " sur " +
                              to_string(bits) + " bits)");
  const bool deHautEnBas = hauteur < 0;
  if (deHautEnBas) hauteur = -hauteur;
  if (rle && deHautEnBas)
    return Refuse(raison, "image compressée RLE rangée de haut en bas, ce qui est interdit");
  if (!DimensionsAdmises(largeur, hauteur, limitePixels, raison)) return false;

  if (compression == 3) {
    // Masks follow a 40-byte header, or lie inside a longer one.
    if (tailleEntete == 40) finEntetes += 12;
    if (finEntetes > taille) return Refuse(raison, "masques de couleur absents (fichier tronqué)");
    // Headers of 56 bytes and more carry an alpha mask too.
    const uint32_t masques[4] = {Lit32(p + 54), Lit32(p + 58), Lit32(p + 62),
                                 tailleEntete >= 56 ? Lit32(p + 66) : 0};
    if (!MasquesAdmis(masques, bits, raison)) return false;
  }

  uint32_t nbCouleurs = 0;
  if (bits <= 8) {
    const uint32_t maximum = 1u << bits;
    if (couleursUtilisees > maximum)
      return Refuse(raison, "palette de " + to_string(couleursUtilisees) + " couleurs pour " +
                                to_string(bits) + " bits par pixel");
    nbCouleurs = couleursUtilisees != 0 ? couleursUtilisees : maximum;
    const int64_t finPalette = finEntetes + int64_t{nbCouleurs} * (tailleEntete == 12 ? 3 : 4);
    if (finPalette > taille) return Refuse(raison, "palette tronquée");
    finEntetes = finPalette;
  }
  if (debutPixels < finEntetes)
    return Refuse(
        raison, "début des pixels annoncé à l'intérieur de l'en-tête (octet " + to_string(debutPixels) + ")");
  if (debutPixels >= taille)
    return Refuse(raison, "données de pixels absentes (début annoncé après la fin du fichier)");

  if (rle) return ControleRle(octets.substr(debutPixels), bits, largeur, hauteur, nbCouleurs, raison);
  const int64_t octetsLigne = ((largeur * bits + 31) / 32) * 4;
  const int64_t attendu = int64_t{debutPixels} + octetsLigne * hauteur;
  if (attendu > taille)
    return Refuse(raison, "données de pixels tronquées (" + to_string(attendu) + " octets attendus, " +
                              to_string(taille) + " présents)");
  if (bits <= 8)
    return ControleIndices(p + debutPixels, bits, largeur, hauteur, octetsLigne, nbCouleurs, raison);
  return true;
}

}  // namespace

bool ControleBmp(std::string_view octets, int64_t limitePixels, std::string& raison) {
  return ControleBmpDe(octets, static_cast<int64_t>(octets.size()), limitePixels, raison);
}

bool ControleBmp24(std::string_view debut, int64_t taille, int64_t limitePixels, std::string& raison) {
  const uint8_t* p = Debut(debut);
  const auto n = static_cast<int64_t>(debut.size());
  const uint32_t entete = n >= 18 ? Lit32(p + 14) : 0;
  const bool forme = (entete == 12 && n >= 26 && Lit16(p + 24) == 24) ||
                     (entete >= 40 && 14 + int64_t{entete} <= n && Lit16(p + 28) == 24 && Lit32(p + 30) == 0);
  if (!forme || n > taille) return Refuse(raison, "en-tête BMP tronqué");
  return ControleBmpDe(debut, taille, limitePixels, raison);
}

bool ControlePng(std::string_view octets, int64_t limitePixels, std::string& raison) {
  const uint8_t* p = Debut(octets);
  const auto taille = static_cast<int64_t>(octets.size());
  const char* tronque = "données PNG tronquées";
  if (taille < 8 + 8 + 13 + 4 || std::memcmp(p + 12, "IHDR", 4) != 0 || Lit32Gros(p + 8) != 13)
    return Refuse(raison, "en-tête PNG tronqué ou invalide");
  const uint32_t largeur = Lit32Gros(p + 16), hauteur = Lit32Gros(p + 20);
  if (largeur > 0x7FFFFFFFu || hauteur > 0x7FFFFFFFu)
    return Refuse(raison, "dimensions invalides (" + to_string(largeur) + " x " + to_string(hauteur) + ")");
  if (!DimensionsAdmises(largeur, hauteur, limitePixels, raison)) return false;
  int64_t i = 8;
  bool donnees = false;
  while (true) {
    if (i + 12 > taille) return Refuse(raison, tronque);
    const uint32_t longueur = Lit32Gros(p + i);
    if (longueur > 0x7FFFFFFFu) return Refuse(raison, "bloc PNG de longueur invalide");
    if (i + 12 + int64_t{longueur} > taille) return Refuse(raison, tronque);
    const uint8_t* type = p + i + 4;
    if (Crc32(type, 4 + int64_t{longueur}) != Lit32Gros(type + 4 + longueur))
      return Refuse(raison, "données PNG corrompues (somme de contrôle du bloc " +
                                std::string(reinterpret_cast<const char*>(type), 4) + " fausse)");
    if (std::memcmp(type, "IDAT", 4) == 0) donnees = true;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    i += 12 + int64_t{longueur};
  }
  if (!donnees) return Refuse(raison, "aucune donnée de pixels dans le fichier PNG");
  return true;
}

bool ControlePnm(std::string_view octets, int64_t limitePixels, std::string& raison) {
  const uint8_t* p = Debut(octets);
  const auto taille = static_cast<int64_t>(octets.size());
  const char* invalide = "en-tête PNM tronqué ou invalide";
  if (taille < 2) return Refuse(raison, invalide);
  const char sorte = static_cast<char>(p[1]);
  const bool binaire = sorte >= '4';
  const bool bitmap = sorte == '1' || sorte == '4';
  int64_t i = 2;
  auto blanc = [](uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  auto sauteBlancs = [&] {
    while (i < taille) {
      if (p[i] == '#') {
        while (i < taille && p[i] != '\n') ++i;  // a comment ends at a line feed only
      } else if (blanc(p[i])) {
        ++i;
      } else {
        break;
      }
    }
  };
  // A decimal field of the header; false when absent or too long.
  auto litNombre = [&](int64_t& v) {
    sauteBlancs();
    if (i >= taille || p[i] < '0' || p[i] > '9') return false;
    v = 0;
    while (i < taille && p[i] >= '0' && p[i] <= '9') {
      v = v * 10 + (p[i] - '0');
      if (v > 0x7FFFFFFF) return false;
      ++i;
    }
    return true;
  };
  int64_t largeur = 0, hauteur = 0, maximum = 1;
  if (!litNombre(largeur) || !litNombre(hauteur) || (!bitmap && !litNombre(maximum)))
    return Refuse(raison, invalide);
  if (!DimensionsAdmises(largeur, hauteur, limitePixels, raison)) return false;
  if (maximum < 1 || maximum > 65535)
    return Refuse(raison, "valeur maximale PNM invalide (" + to_string(maximum) + ")");
  const int64_t canaux = (sorte == '3' || sorte == '6') ? 3 : 1;
  if (binaire) {
    if (i >= taille || !blanc(p[i])) return Refuse(raison, invalide);
    ++i;  // exactly one blank before the samples
    const int64_t octetsLigne = bitmap ? (largeur + 7) / 8 : largeur * canaux * (maximum > 255 ? 2 : 1);
    const int64_t attendu = i + octetsLigne * hauteur;
    if (attendu > taille)
      return Refuse(raison, "données de pixels tronquées (" + to_string(attendu) + " octets attendus, " +
                                to_string(taille) + " présents)");
    return true;
  }
  // Text samples, separated numbers (digits that touch are one number).
  const int64_t attendus = largeur * hauteur * canaux;
  int64_t vus = 0;
  while (vus < attendus) {
    sauteBlancs();
    if (i >= taille) break;
    if (p[i] < '0' || p[i] > '9') return Refuse(raison, "caractère inattendu dans les pixels PNM");
    while (i < taille && p[i] >= '0' && p[i] <= '9') ++i;
    ++vus;
  }
  if (vus < attendus)
    return Refuse(raison, "données de pixels tronquées (" + to_string(attendus) + " valeurs attendues, " +
                              to_string(vus) + " présentes)");
  return true;
}

namespace {

// The frame a JPEG file describes and what its scans have covered so far.
struct TTrameJpeg {
  bool Presente = false;
  bool Progressive = false;
  int NbComposantes = 0;
  // Scan headers name components by these identifiers; a component has the same index here and in
  // Coefficients.
  uint8_t Identifiants[4] = {};
  uint64_t Coefficients[4] = {};  // bit k: coefficient k of the component has been sent
};

std::string Hex(uint8_t marque) {
  char t[8];
  std::snprintf(t, sizeof t, "0x%02X", marque);
  return t;
}

bool TrameJpeg(const uint8_t* s, int64_t n, uint8_t marque, int64_t limitePixels, TTrameJpeg& t,
               std::string& raison) {
  const char* invalide = "en-tête d'image JPEG invalide";
  if (t.Presente) return Refuse(raison, "plusieurs images dans un même fichier JPEG");
  if (n < 6) return Refuse(raison, invalide);
  if (s[0] != 8)
    return Refuse(raison, "JPEG de " + to_string(s[0]) + " bits par échantillon non pris en charge");
  const int64_t hauteur = (s[1] << 8) | s[2], largeur = (s[3] << 8) | s[4];
  if (hauteur == 0)
    return Refuse(raison, "hauteur JPEG donnée après les pixels (marque DNL), non prise en charge");
  if (!DimensionsAdmises(largeur, hauteur, limitePixels, raison)) return false;
  t.NbComposantes = s[5];
  if (t.NbComposantes < 1 || t.NbComposantes > 4 || n != 6 + 3 * int64_t{t.NbComposantes})
    return Refuse(raison, invalide);
  for (int c = 0; c < t.NbComposantes; ++c) {
    const uint8_t* d = s + 6 + 3 * c;
    const int h = d[1] >> 4, v = d[1] & 15;
    if (h < 1 || h > 4 || v < 1 || v > 4 || d[2] > 3) return Refuse(raison, invalide);
    for (int k = 0; k < c; ++k)
      if (t.Identifiants[k] == d[0]) return Refuse(raison, invalide);
    t.Identifiants[c] = d[0];
  }
  t.Presente = true;
  t.Progressive = marque == 0xC2;
  return true;
}

// The scan header: components of the frame, and the coefficients it sends.
bool EnteteBalayage(const uint8_t* s, int64_t n, TTrameJpeg& t, std::string& raison) {
  const char* invalide = "en-tête de balayage JPEG invalide";
  if (!t.Presente) return Refuse(raison, "balayage JPEG avant l'en-tête de l'image");
  if (n < 1) return Refuse(raison, invalide);
  const int ns = s[0];
  if (ns < 1 || ns > t.NbComposantes || n != 1 + 2 * int64_t{ns} + 3) return Refuse(raison, invalide);
  const int debut = s[1 + 2 * ns], fin = s[2 + 2 * ns], approximation = s[3 + 2 * ns] >> 4;
  if (t.Progressive) {
    // DC scans (0 to 0) may interleave; AC scans hold one component.
    if (debut > fin || fin > 63 || (debut == 0 && fin != 0) || (debut > 0 && ns != 1))
      return Refuse(raison, invalide);
  } else if (debut != 0 || fin != 63) {
    return Refuse(raison, invalide);
  }
  const uint64_t bandes =
      (fin == 63 ? ~uint64_t{0} : (uint64_t{1} << (fin + 1)) - 1) & ~((uint64_t{1} << debut) - 1);
  int vues = 0;
  for (int k = 0; k < ns; ++k) {
    int c = 0;
    while (c < t.NbComposantes && t.Identifiants[c] != s[1 + 2 * k]) ++c;
    if (c == t.NbComposantes || (vues & (1 << c)) != 0) return Refuse(raison, invalide);
    vues |= 1 << c;
    if (approximation == 0) t.Coefficients[c] |= bandes;  // a refinement adds bits, not coefficients
  }
  return true;
}

}  // namespace

bool ControleJpeg(std::string_view octets, int64_t limitePixels, std::string& raison) {
  const uint8_t* p = Debut(octets);
  const auto n = static_cast<int64_t>(octets.size());
  const char* tronque = "données JPEG tronquées (marque de fin absente)";
  if (n < 3 || p[0] != 0xFF || p[1] != 0xD8) return Refuse(raison, "en-tête JPEG tronqué ou invalide");
  TTrameJpeg trame;
  int balayages = 0;
  int64_t i = 2;
  while (true) {
    if (i >= n) return Refuse(raison, tronque);
    if (p[i] != 0xFF)
      return Refuse(raison, "données JPEG corrompues (pas de marque à l'octet " + to_string(i) + ")");
    while (i < n && p[i] == 0xFF) ++i;  // fill bytes before a marker
    if (i >= n) return Refuse(raison, tronque);
    const uint8_t marque = p[i++];
    if (marque == 0xD9) break;  // end of picture
    if (marque == 0x01) continue;
    if (marque == 0x00 || marque == 0xD8 || (marque >= 0xD0 && marque <= 0xD7))
      return Refuse(raison, "données JPEG corrompues (marque " + Hex(marque) + " inattendue à l'octet " +
                                to_string(i - 2) + ")");
    if (i + 2 > n) return Refuse(raison, tronque);
    const int64_t longueur = (p[i] << 8) | p[i + 1];
    if (longueur < 2)
      return Refuse(raison, "données JPEG corrompues (segment de longueur " + to_string(longueur) +
                                " à l'octet " + to_string(i - 2) + ")");
    if (i + longueur > n)
      return Refuse(raison, "données JPEG tronquées (segment " + Hex(marque) + " inachevé)");
    const uint8_t* s = p + i + 2;
    const int64_t ls = longueur - 2;
    i += longueur;
    if (marque == 0xC0 || marque == 0xC1 || marque == 0xC2) {
      if (!TrameJpeg(s, ls, marque, limitePixels, trame, raison)) return false;
    } else if (marque == 0xC3 || (marque >= 0xC5 && marque <= 0xC7) || (marque >= 0xC9 && marque <= 0xCB) ||
               (marque >= 0xCD && marque <= 0xCF)) {
      return Refuse(raison, "sorte de JPEG non prise en charge (" + Hex(marque) +
                                " : sans perte, hiérarchique ou à codage arithmétique)");
    } else if (marque == 0xDA) {
      if (!EnteteBalayage(s, ls, trame, raison)) return false;
      ++balayages;
      // The coded data runs to the next marker that is neither a stuffed
      // byte nor a restart.
      while (true) {
        while (i < n && p[i] != 0xFF) ++i;
        if (i + 1 >= n)
          return Refuse(raison, "données JPEG tronquées (balayage " + to_string(balayages) + " inachevé)");
        const uint8_t suivant = p[i + 1];
        if (suivant == 0x00 || (suivant >= 0xD0 && suivant <= 0xD7))
          i += 2;
        else if (suivant == 0xFF)
          ++i;
        else
          break;
      }
    }
  }
  if (!trame.Presente) return Refuse(raison, "aucun en-tête d'image dans le fichier JPEG");
  if (balayages == 0) return Refuse(raison, "aucune donnée de pixels dans le fichier JPEG");
  for (int c = 0; c < trame.NbComposantes; ++c)
    if (trame.Coefficients[c] != ~uint64_t{0})
      return Refuse(raison, "données JPEG incomplètes (balayages manquants pour la composante " +
                                to_string(c + 1) + ")");
  return true;
}

}  // namespace traject
