# SPDX-License-Identifier: GPL-3.0-or-later
"""traject-cli against the Python pipeline people write for a plot's curve
(Lab colour mask, skeletonize, longest path), side by side in one run, on
the 800 x 600 plots of bench/graphiques.py.

    compare_python.py DOSSIER [--cli traject-cli] [--repetitions N]

For each 800 x 600 plot of DOSSIER and each of its curves, in turn:
  - a click: `traject-cli trace IMAGE X Y --etendu` (automatic tolerance),
    its wall time as a process (load, preparation, walk, measures, JSON);
    and the pipeline in this process, warm (imports done): read the
    picture, Lab, the mask of pixels near the clicked colour, its component
    under the click, skeletonize, the longest path of the skeleton;
  - the whole picture: `traject-cli trace-all IMAGE --tolerance auto`
    against the pipeline on every ink at once (mask of what is not
    background, skeletonize, a longest path per component).
Runs are interleaved, medians of N repetitions. The pipeline's cold time
(a fresh interpreter, imports included) is given once, for reference.
"""
import argparse
import glob
import json
import os
import statistics
import subprocess
import sys
import time
from collections import deque

import numpy as np
from scipy import ndimage
from skimage import color, io, morphology

HUIT = np.ones((3, 3), dtype=bool)


def chemin_le_plus_long(squelette):
    """The longest shortest path of an 8-connected skeleton: from any pixel
    to the farthest, then from there to the farthest again."""
    ys, xs = np.nonzero(squelette)
    if len(ys) == 0:
        return []
    indice = {(y, x): i for i, (y, x) in enumerate(zip(ys.tolist(), xs.tolist()))}
    voisins = [[] for _ in indice]
    for (y, x), i in indice.items():
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                j = indice.get((y + dy, x + dx))
                if j is not None and j != i:
                    voisins[i].append(j)

    def bfs(depart):
        avant = [-1] * len(indice)
        avant[depart] = depart
        file = deque([depart])
        dernier = depart
        while file:
            dernier = file.popleft()
            for j in voisins[dernier]:
                if avant[j] < 0:
                    avant[j] = dernier
                    file.append(j)
        return dernier, avant

    a, _ = bfs(0)
    b, avant = bfs(a)
    chemin = [b]
    while chemin[-1] != a:
        chemin.append(avant[chemin[-1]])
    return [(int(xs[i]), int(ys[i])) for i in chemin]


def fond_de(lab):
    """The commonest colour of a sample every 8 pixels, rounded Lab."""
    q = np.round(lab[::8, ::8].reshape(-1, 3) / 4).astype(np.int32)
    valeurs, comptes = np.unique(q, axis=0, return_counts=True)
    return valeurs[np.argmax(comptes)] * 4.0


def pipeline_clic(chemin, x, y):
    rgb = io.imread(chemin)[..., :3]
    lab = color.rgb2lab(rgb)
    fond = fond_de(lab)
    encre = lab[y, x]
    # Half the way from the background to the ink: the usual choice.
    seuil = 0.5 * np.linalg.norm(encre - fond)
    masque = np.linalg.norm(lab - encre, axis=2) < seuil
    etiquettes, _ = ndimage.label(masque, structure=HUIT)
    k = etiquettes[y, x]
    if k == 0:
        return []
    trait = etiquettes == k
    ys, xs = np.nonzero(trait)
    y0, y1, x0, x1 = ys.min(), ys.max() + 1, xs.min(), xs.max() + 1
    squelette = morphology.skeletonize(trait[y0:y1, x0:x1])
    return [(px + x0, py + y0) for px, py in chemin_le_plus_long(squelette)]


def pipeline_toutes(chemin):
    rgb = io.imread(chemin)[..., :3]
    lab = color.rgb2lab(rgb)
    fond = fond_de(lab)
    masque = np.linalg.norm(lab - fond, axis=2) > 10
    squelette = morphology.skeletonize(masque)
    etiquettes, n = ndimage.label(squelette, structure=HUIT)
    chemins = []
    for k, tranche in enumerate(ndimage.find_objects(etiquettes), start=1):
        morceau = etiquettes[tranche] == k
        if morceau.sum() >= 9:
            chemins.append(chemin_le_plus_long(morceau))
    return chemins


def mur(commande):
    debut = time.perf_counter()
    p = subprocess.run(commande, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    duree = time.perf_counter() - debut
    if p.returncode not in (0, 3):
        sys.exit('%s : code %d' % (' '.join(commande), p.returncode))
    return duree, p.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('dossier')
    ap.add_argument('--cli', default='build/src/cli/traject-cli')
    ap.add_argument('--repetitions', type=int, default=5)
    a = ap.parse_args()

    cas = []
    for f in sorted(glob.glob(os.path.join(a.dossier, '*.json'))):
        d = json.load(open(f))
        if (d['largeur'], d['hauteur']) != (800, 600):
            continue
        image = os.path.join(a.dossier, d['image'])
        cas.append((image, [c['clic'] for c in d['courbes']]))
    if not cas:
        sys.exit('aucun graphique de 800 x 600 dans ' + a.dossier)

    t_clic, p_clic, t_toutes, p_toutes = [], [], [], []
    for image, clics in cas:
        for x, y in clics:
            t, p = [], []
            for _ in range(a.repetitions):
                t.append(mur([a.cli, 'trace', image, str(x), str(y), '--etendu'])[0])
                debut = time.perf_counter()
                pipeline_clic(image, x, y)
                p.append(time.perf_counter() - debut)
            t_clic.append(statistics.median(t))
            p_clic.append(statistics.median(p))
        t, p = [], []
        for _ in range(a.repetitions):
            t.append(mur([a.cli, 'trace-all', image, '--tolerance', 'auto'])[0])
            debut = time.perf_counter()
            pipeline_toutes(image)
            p.append(time.perf_counter() - debut)
        t_toutes.append(statistics.median(t))
        p_toutes.append(statistics.median(p))

    image, clics = cas[0]
    froid = mur([sys.executable, __file__, '--un-clic', image, str(clics[0][0]), str(clics[0][1])])[0]

    ms = lambda v: 1e3 * statistics.median(v)  # noqa: E731
    pire = lambda v: 1e3 * max(v)  # noqa: E731
    print('%d graphiques de 800 x 600, %d clics, %d répétitions' % (len(cas), len(t_clic), a.repetitions))
    print('clic, de bout en bout   traject %6.1f ms (pire %6.1f)   Python %6.1f ms (pire %6.1f)   x %.1f' %
          (ms(t_clic), pire(t_clic), ms(p_clic), pire(p_clic), ms(p_clic) / ms(t_clic)))
    print('image entière           traject %6.1f ms (pire %6.1f)   Python %6.1f ms (pire %6.1f)   x %.1f' %
          (ms(t_toutes), pire(t_toutes), ms(p_toutes), pire(p_toutes), ms(p_toutes) / ms(t_toutes)))
    print('Python à froid (un clic, interpréteur et imports compris) : %.0f ms' % (1e3 * froid))


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == '--un-clic':
        pipeline_clic(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        main()
