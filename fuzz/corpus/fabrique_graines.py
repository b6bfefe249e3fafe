#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed pictures of fuzz/corpus/chargement: each readable form,
small, with a one-pixel curve on it so that the tracer has work too."""
import os, struct, zlib

ICI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chargement")
W, H = 8, 6
# 1 marks the curve: an open stroke with a corner.
MOTIF = ["........",
         ".#####..",
         ".....#..",
         ".....#..",
         "..####..",
         "........"]
IDX = [[1 if c == "#" else 0 for c in ligne] for ligne in MOTIF]
JAUNE, NOIR = (0, 255, 255), (0, 0, 0)  # B, G, R


def bmp(bits, lignes_basses, palette=b"", compression=0, entete=40, masques=b"", hauteur=H, largeur=W,
        nb_couleurs=None):
    if entete == 12:
        info = struct.pack("<IHHHH", 12, largeur, hauteur & 0xFFFF, 1, bits)
    else:
        n = nb_couleurs if nb_couleurs is not None else len(palette) // 4
        info = struct.pack("<IiiHHIIiiII", entete, largeur, hauteur, 1, bits, compression, len(lignes_basses),
                           2835, 2835, n, 0)
        info += b"\0" * (entete - 40)
    debut = 14 + len(info) + len(masques) + len(palette)
    tete = b"BM" + struct.pack("<IHHI", debut + len(lignes_basses), 0, 0, debut)
    return tete + info + masques + palette + lignes_basses


def rangees(fonction, octets_par_pixel_bits):
    sortie = b""
    for y in reversed(range(H)):
        r = fonction(y)
        r += b"\0" * ((-len(r)) % 4)
        sortie += r
    return sortie


def pack_bits(valeurs, bits):
    o, acc, n = bytearray(), 0, 0
    for v in valeurs:
        acc = (acc << bits) | v
        n += bits
        if n == 8:
            o.append(acc)
            acc, n = 0, 0
    if n:
        o.append(acc << (8 - n))
    return bytes(o)


def ecrit(nom, octets):
    with open(os.path.join(ICI, nom), "wb") as f:
        f.write(octets)


os.makedirs(ICI, exist_ok=True)
pal2 = bytes([0, 0, 0, 0, 0, 255, 255, 0])
ecrit("bmp24.bmp", bmp(24, rangees(lambda y: b"".join(bytes(JAUNE if v else NOIR) for v in IDX[y]), 24)))
ecrit("bmp32.bmp", bmp(32, rangees(lambda y: b"".join(bytes(JAUNE if v else NOIR) + b"\0" for v in IDX[y]), 32)))
ecrit("bmp8.bmp", bmp(8, rangees(lambda y: bytes(IDX[y]), 8), palette=pal2))
ecrit("bmp4.bmp", bmp(4, rangees(lambda y: pack_bits(IDX[y], 4), 4), palette=pal2))
ecrit("bmp1.bmp", bmp(1, rangees(lambda y: pack_bits(IDX[y], 1), 1), palette=pal2))
ecrit("bmp16_565.bmp", bmp(16, rangees(lambda y: b"".join(struct.pack("<H", 0xFFE0 if v else 0) for v in IDX[y]), 16),
                           compression=3, masques=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
ecrit("os2_1.bmp", bmp(1, rangees(lambda y: pack_bits(IDX[y], 1), 1), palette=bytes([0, 0, 0, 0, 255, 255]), entete=12))
ecrit("bmp24_v5_haut_en_bas.bmp", bmp(24, b"".join(
    b"".join(bytes(JAUNE if v else NOIR) for v in IDX[y]) for y in range(H)), entete=124, hauteur=-H))
rle8 = b""
for y in reversed(range(H)):
    ligne = IDX[y]
    x = 0
    while x < W:
        n = 1
        while x + n < W and ligne[x + n] == ligne[x]:
            n += 1
        rle8 += bytes([n, ligne[x]])
        x += n
    rle8 += b"\0\0"
rle8 += b"\0\1"
ecrit("rle8.bmp", bmp(8, rle8, palette=pal2, compression=1))
rle4 = b""
for y in reversed(range(H)):
    rle4 += b"\0" + bytes([W]) + pack_bits(IDX[y], 4) + b"\0\0"
rle4 += b"\0\1"
ecrit("rle4.bmp", bmp(4, rle4, palette=pal2, compression=2))


def png():
    brut = b"".join(b"\0" + b"".join(bytes((255, 255, 0) if v else (0, 0, 0)) for v in IDX[y]) for y in range(H))
    def bloc(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
            bloc(b"IDAT", zlib.compress(brut)) + bloc(b"IEND", b""))


ecrit("rvb.png", png())
ecrit("p6.ppm", b"P6\n%d %d\n255\n" % (W, H) +
      b"".join(bytes((255, 255, 0) if v else (0, 0, 0)) for ligne in IDX for v in ligne))
ecrit("p3.ppm", b"P3\n%d %d\n255\n" % (W, H) +
      b"\n".join(b" ".join(b"255 255 0" if v else b"0 0 0" for v in ligne) for ligne in IDX) + b"\n")
ecrit("p1.pbm", b"P1\n# trait\n%d %d\n" % (W, H) + b"\n".join(b" ".join(b"0" if v else b"1" for v in ligne)
                                                            for ligne in IDX) + b"\n")
ecrit("p5.pgm", b"P5 %d %d 255\n" % (W, H) + bytes(200 if v else 0 for ligne in IDX for v in ligne))
