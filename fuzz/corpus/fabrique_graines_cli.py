#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seeds of the fuzzers that go through traject-cli's code:
etendu and toutes (a settings byte, then a picture of four colours),
lot (such a picture, then a batch line), lignes (batch lists) and jpeg
(the JPEG files of chargement)."""
import os, shutil

ICI = os.path.dirname(os.path.abspath(__file__))

# '.' background, '#' ink, '+' and '-' its blends: a thick stroke and a
# one-pixel one that cross, as a real picture holds them.
MOTIF = ["................",
         "..-+#+-.........",
         "...-+#+-.....#..",
         "....-+#+-...#...",
         ".....-+#+-.#....",
         "......-+##+-....",
         ".......##+-.....",
         "......#..-+#+-..",
         ".....#....-+#+-.",
         "................"]
CODES = {".": 0, "#": 1, "+": 2, "-": 3}


def image(motif, palette):
    """ImagePalette's bytes: width - 1, height - 1, four colours R G B, two bits a pixel."""
    h, w = len(motif), len(motif[0])
    o = bytearray([w - 1, h - 1])
    for c in palette:
        o += bytes(c)
    for ligne in motif:
        for x in range(0, w, 4):
            v = 0
            for k in range(4):
                if x + k < w:
                    v |= CODES[ligne[x + k]] << (2 * k)
            o.append(v)
    return bytes(o)


CLAIR = [(255, 255, 255), (20, 20, 120), (100, 100, 170), (190, 190, 220)]
NOIR = [(0, 0, 0), (255, 255, 0), (255, 255, 0), (0, 255, 0)]


def ecrit(dossier, nom, octets):
    os.makedirs(os.path.join(ICI, dossier), exist_ok=True)
    with open(os.path.join(ICI, dossier, nom), "wb") as f:
        f.write(octets)


# etendu: bit 0 a tolerance (the next byte), bit 1 test mode, bits 2-3 clicks - 1.
ecrit("etendu", "trait_clair", bytes([0b0101, 40]) + image(MOTIF, CLAIR) + bytes([6, 3, 13, 3]))
ecrit("etendu", "sans_tolerance", bytes([0b0110]) + image(MOTIF, NOIR) + bytes([6, 3, 12, 3]))
ecrit("etendu", "tolerance_haute", bytes([0b0001, 252]) + image(MOTIF, CLAIR) + bytes([6, 1]))
# toutes: settings % 3 the way, bit 6 --colour, bit 7 black background; a tolerance for the third.
ecrit("toutes", "exact", bytes([0x80]) + image(MOTIF, NOIR))
ecrit("toutes", "etendu", bytes([0x81]) + image(MOTIF, NOIR))
ecrit("toutes", "tolerance", bytes([0x02, 30]) + image(MOTIF, CLAIR))
ecrit("toutes", "couleur", bytes([0xC0]) + image(MOTIF, NOIR))
# lot: the picture, then the line.
for nom, ligne in [("trace", '{"image": "a.bmp", "x": 6, "y": 3}'),
                   ("test_listing", '{"image": "a.bmp", "x": 6, "y": 3, "test": true, "listing": "T.txt", "csv": "p.csv"}'),
                   ("etendu", '{"image": "a.bmp", "x": 6, "y": 3, "etendu": true}'),
                   ("tolerance", '{"image": "a.bmp", "x": 6, "y": 3, "tolerance": 40}'),
                   ("toutes", '{"image": "a.bmp", "all": true}'),
                   ("toutes_tolerance", '{"image": "a.bmp", "all": true, "tolerance": 30, "colour": "0x781414"}'),
                   ("hors", '{"image": "a.bmp", "x": -2147483648, "y": 1e400}')]:
    ecrit("lot", nom, image(MOTIF, CLAIR if "tolerance" in nom else NOIR) + ligne.encode())
# lignes: lists as batch reads them.
ecrit("lignes", "liste", b'\xef\xbb\xbf{"image": "a.bmp", "x": 1, "y": 2}\r\n\n{"image": "b.png", "all": true}\n'
                         b'pas du JSON\n{"image": "a.bmp", "x": 1, "y": 2, "tolerance": 300}')
ecrit("lignes", "longue", b'{"image": "' + b"x" * 80 + b'"}\n{"x": 1e400, "y": 0}\n\r\n')
for f in os.listdir(os.path.join(ICI, "chargement")):
    if f.endswith(".jpg"):
        os.makedirs(os.path.join(ICI, "jpeg"), exist_ok=True)
        shutil.copy(os.path.join(ICI, "chargement", f), os.path.join(ICI, "jpeg", f))
