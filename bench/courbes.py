# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of many one-pixel curves for the benchmark scripts, as
tests/common/courbes.h draws them: ellipses and arcs of ellipses of random
sizes and angles, one per cell of a grid, kept only if every pixel has two
neighbours on the curve (an arc's ends, one), so no curve holds a junction
or touches another.

    courbes.py image COTE NOMBRE FICHIER.bmp     one picture; prints its curve pixels
    courbes.py lot COTE PAR_IMAGE NOMBRE DOSSIER  NOMBRE pictures and a list of one
                                                   click per curve (liste.jsonl)

GRAINE in the environment draws other curves (20261224 by default).
"""
import json
import math
import os
import random
import struct
import sys

import numpy as np


def ellipse(cx, cy, a, b, phi, t0, t1, fermee):
    """The chain of pixels along the ellipse, each a neighbour of the one
    before, with no 4-connected corner left."""
    v = []
    pas = 0.25 / max(a, b)
    t = t0
    c, s = math.cos(phi), math.sin(phi)
    while t <= t1:
        x, y = a * math.cos(t), b * math.sin(t)
        p = (round(cx + x * c - y * s), round(cy + x * s + y * c))
        if not v or p != v[-1]:
            v.append(p)
        t += pas
    if fermee:
        while len(v) > 1 and v[0] == v[-1]:
            v.pop()

    def voisins(p, q):
        return abs(p[0] - q[0]) <= 1 and abs(p[1] - q[1]) <= 1

    change = True
    while change and len(v) > 3:
        change = False
        i = 0 if fermee else 1
        while i + (0 if fermee else 1) < len(v) and len(v) > 3:
            n = len(v)
            if voisins(v[(i - 1) % n], v[(i + 1) % n]):
                del v[i]
                change = True
            else:
                i += 1
    return v


def propre(v, fermee, l, h):
    if len(v) <= 4:
        return False
    ens = set(v)
    if len(ens) != len(v):
        return False
    for i, (x, y) in enumerate(v):
        if not (0 <= x < l and 0 <= y < h):
            return False
        n = sum((x + dx, y + dy) in ens for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)
        bout = not fermee and i in (0, len(v) - 1)
        if n != (1 if bout else 2):
            return False
    return True


def courbes(cote_l, cote_h, nombre, alea):
    """A mask of nombre curves in a grid, and one pixel of each."""
    colonnes = math.ceil(math.sqrt(nombre))
    lignes = (nombre + colonnes - 1) // colonnes
    l, h = cote_l // colonnes - 2, cote_h // lignes - 2
    m = np.zeros((cote_h, cote_l), dtype=bool)
    clics = []
    k = 0
    while k < nombre:
        fermee = alea.random() < 0.5
        a, b = alea.uniform(8, l / 2 - 3), alea.uniform(8, h / 2 - 3)
        phi = alea.uniform(0, math.pi)
        t0 = alea.uniform(0, 2 * math.pi)
        t1 = t0 + 2 * math.pi if fermee else t0 + alea.uniform(1, 5.2)
        v = ellipse(l / 2, h / 2, a, b, phi, t0, t1, fermee)
        if not propre(v, fermee, l, h):
            continue
        ox, oy = (k % colonnes) * (l + 2) + 1, (k // colonnes) * (h + 2) + 1
        for x, y in v:
            m[oy + y, ox + x] = True
        clics.append((ox + v[len(v) // 2][0], oy + v[len(v) // 2][1]))
        k += 1
    return m, clics


def ecrit_bmp(chemin, m):
    """24-bit Windows bitmap, rows from the bottom: yellow on black."""
    h, w = m.shape
    pas = (w * 3 + 3) // 4 * 4
    donnees = np.zeros((h, pas), dtype=np.uint8)
    pixels = np.zeros((h, w, 3), dtype=np.uint8)
    pixels[m] = (0, 255, 255)  # blue, green, red
    donnees[:, :w * 3] = pixels[::-1].reshape(h, w * 3)
    with open(chemin, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 54 + donnees.size, 0, 0, 54))
        f.write(struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, donnees.size, 2835, 2835, 0, 0))
        f.write(donnees.tobytes())


if __name__ == '__main__':
    alea = random.Random(int(os.environ.get('GRAINE', '20261224')))
    if sys.argv[1] == 'image':
        cote, nombre = int(sys.argv[2]), int(sys.argv[3])
        m, _ = courbes(cote, cote, nombre, alea)
        ecrit_bmp(sys.argv[4], m)
        print(int(m.sum()))
    elif sys.argv[1] == 'lot':
        cote, par_image, nombre, dossier = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
        with open(os.path.join(dossier, 'liste.jsonl'), 'w') as liste:
            for i in range(nombre):
                m, clics = courbes(cote, cote, par_image, alea)
                chemin = os.path.join(dossier, 'image_%05d.bmp' % i)
                ecrit_bmp(chemin, m)
                for x, y in clics:
                    liste.write(json.dumps({'image': chemin, 'x': x, 'y': y}) + '\n')
