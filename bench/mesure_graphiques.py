# SPDX-License-Identifier: GPL-3.0-or-later
"""What traject-cli reads of generated plots (bench/graphiques.py), against
their ground truth.

    mesure_graphiques.py DOSSIER [--cli traject-cli] [--tolerance T]
                         [--detail] [--dessine SORTIE] [--jobs N]

DOSSIER holds the plots and their JSON. Every curve is clicked at its
"clic" (trace, the extended following, with --tolerance T when given: a
number or auto), and every picture read whole (trace-all, with --tolerance
T, auto by default), all through one `traject-cli batch`.

A click is good when its points lie within 1 px of the clicked curve on
average and 3 px at most, cover at least 90 % of its visible length, and
none goes onto another curve (more than 3 px from its own and on another's
ink). Visible: not under a curve of another colour drawn after it, its
markers included, nor under the legend; a dashed curve's gaps count, as it
is to be read whole through them.

A trajectory of trace-all is a series when at least 80 % of its points lie
on one curve's ink (within half its width and 2 px); a series is whole
when one trajectory covers 90 % of its visible length.

--detail lists the clicks and series missed with why; --dessine draws each
missed click over its picture (its points in red, the truth in green) into
SORTIE.
"""
import argparse
import glob
import json
import math
import os
import subprocess
import sys
from collections import defaultdict

import numpy as np
from scipy.spatial import cKDTree

PAS = 0.2  # the truth resampled this finely, so a nearest point is nearly the nearest on the line


def densifie(points, pas=PAS):
    p = np.asarray(points, dtype=float).reshape(-1, 2)
    if len(p) < 2:
        return p
    d = np.hypot(*(p[1:] - p[:-1]).T)
    sortie = [p[:1]]
    for a, b, l in zip(p[:-1], p[1:], d):
        if l > 3:  # a cut where the curve leaves the frame: no segment across
            sortie.append(b[None, :])
            continue
        n = max(1, int(math.ceil(l / pas)))
        f = np.arange(1, n + 1)[:, None] / n
        sortie.append(a + (b - a) * f)
    return np.vstack(sortie)


class Verite:
    """One plot's curves, as trees of finely spaced points, and where each
    is visible."""

    def __init__(self, chemin_json):
        self.d = json.load(open(chemin_json))
        self.courbes = self.d['courbes']
        self.points = [densifie(c['polyligne']) for c in self.courbes]
        self.arbres = [cKDTree(p) if len(p) else None for p in self.points]
        self.visibles = [self._visible(k) for k in range(len(self.courbes))]

    def _visible(self, k):
        pts = self.points[k]
        vis = np.ones(len(pts), dtype=bool)
        if not len(pts):
            return vis
        c = self.courbes[k]
        for j in range(k + 1, len(self.courbes)):
            autre = self.courbes[j]
            if autre['couleur'].lower() == c['couleur'].lower() or self.arbres[j] is None:
                continue  # the same ink goes on
            d, _ = self.arbres[j].query(pts)
            vis &= d > autre['largeur'] / 2
            for m in autre['marques']:
                vis &= np.hypot(pts[:, 0] - m[0], pts[:, 1] - m[1]) > (autre['taille_marqueur'] or 0) / 2
        if self.d.get('legende'):
            b = np.array(self.d['legende'])
            x0, y0 = b.min(axis=0)
            x1, y1 = b.max(axis=0)
            vis &= ~((pts[:, 0] >= x0) & (pts[:, 0] <= x1) & (pts[:, 1] >= y0) & (pts[:, 1] <= y1))
        return vis

    def distance(self, k, pts):
        if self.arbres[k] is None or not len(pts):
            return np.full(len(pts), np.inf)
        return self.arbres[k].query(pts)[0]

    def couverture(self, k, pts, rayon=2.0):
        """The part of curve k's visible length within rayon of pts."""
        vis = self.points[k][self.visibles[k]]
        if not len(vis):
            return 1.0
        if not len(pts):
            return 0.0
        d, _ = cKDTree(pts).query(vis)
        return float(np.mean(d <= rayon))

    def sur_autre(self, k, pts):
        """Points more than 3 px from curve k and on another curve's ink."""
        propre = self.distance(k, pts)
        loin = propre > 3
        n = np.zeros(len(pts), dtype=bool)
        for j, c in enumerate(self.courbes):
            if j == k:
                continue
            n |= loin & (self.distance(j, pts) <= c['largeur'] / 2 + 1.5)
        return int(n.sum())


def jugement_clic(v, k, pts):
    pts = np.asarray(pts, dtype=float).reshape(-1, 2)
    if not len(pts):
        return {'bon': False, 'autre': False, 'pourquoi': 'aucun point'}
    d = v.distance(k, pts)
    moy, mx = float(d.mean()), float(d.max())
    couv = v.couverture(k, pts)
    autre = v.sur_autre(k, pts)
    raisons = []
    if moy > 1:
        raisons.append('moyenne %.2f' % moy)
    if mx > 3:
        raisons.append('max %.1f' % mx)
    if couv < 0.9:
        raisons.append('couverture %.0f %%' % (100 * couv))
    if autre:
        raisons.append('%d points sur une autre courbe' % autre)
    return {'bon': not raisons, 'autre': autre > 0, 'pourquoi': ', '.join(raisons), 'moyenne': moy, 'max': mx,
            'couverture': couv, 'n': len(pts)}


def jugement_toutes(v, trajectoires):
    """Per output trajectory its series (curve index) or None; per curve
    whether one trajectory covers it."""
    series = []
    for t in trajectoires:
        pts = np.asarray(t['points'], dtype=float).reshape(-1, 2)
        choix = None
        for k, c in enumerate(v.courbes):
            if len(pts) and np.mean(v.distance(k, pts) <= c['largeur'] / 2 + 2) >= 0.8:
                choix = k
                break
        series.append(choix)
    entieres = []
    for k in range(len(v.courbes)):
        meilleure = 0.0
        for t, s in zip(trajectoires, series):
            if s == k:
                meilleure = max(meilleure, v.couverture(k, np.asarray(t['points'], dtype=float).reshape(-1, 2)))
        entieres.append(meilleure)
    return series, entieres


def dessine(dossier, v, k, pts, sortie, nom):
    from PIL import Image, ImageDraw
    im = Image.open(os.path.join(dossier, v.d['image'])).convert('RGB')
    dr = ImageDraw.Draw(im)
    for p in v.points[k][::5]:
        dr.point((float(p[0]), float(p[1])), fill=(0, 200, 0))
    for p in pts:
        dr.point((p[0], p[1]), fill=(255, 0, 0))
    c = v.courbes[k]['clic']
    dr.ellipse((c[0] - 4, c[1] - 4, c[0] + 4, c[1] + 4), outline=(255, 0, 255))
    im.save(os.path.join(sortie, nom + '.png'))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('dossier')
    ap.add_argument('--cli', default='build/src/cli/traject-cli')
    ap.add_argument('--tolerance', default=None, help='of the clicks (none: the default of --etendu)')
    ap.add_argument('--tolerance-toutes', default='auto', help='of trace-all')
    ap.add_argument('--detail', action='store_true')
    ap.add_argument('--dessine', default=None)
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--sans-toutes', action='store_true', help='clicks only')
    a = ap.parse_args()

    def tolerance(t):
        return t if t == 'auto' else int(t)

    fichiers = sorted(glob.glob(os.path.join(a.dossier, '*.json')))
    verites, lignes, quoi = [], [], []
    for f in fichiers:
        v = Verite(f)
        verites.append(v)
        image = os.path.join(a.dossier, v.d['image'])
        for k, c in enumerate(v.courbes):
            if c['clic'] is None:
                continue
            l = {'image': image, 'x': c['clic'][0], 'y': c['clic'][1], 'etendu': True}
            if a.tolerance is not None:
                l['tolerance'] = tolerance(a.tolerance)
            lignes.append(l)
            quoi.append(('clic', len(verites) - 1, k))
        if not a.sans_toutes:
            lignes.append({'image': image, 'all': True, 'tolerance': tolerance(a.tolerance_toutes)})
            quoi.append(('toutes', len(verites) - 1, None))
    entree = ''.join(json.dumps(l) + '\n' for l in lignes)
    p = subprocess.run([a.cli, 'batch', '-', '--jobs', str(a.jobs)], input=entree, capture_output=True, text=True)
    if p.returncode not in (0, 3, 4):
        sys.exit('traject-cli batch : code %d\n%s' % (p.returncode, p.stderr))
    sorties = {}
    for s in p.stdout.splitlines():
        o = json.loads(s)
        sorties[o['line']] = o

    par_genre = defaultdict(lambda: defaultdict(int))
    manques = []
    if a.dessine:
        os.makedirs(a.dessine, exist_ok=True)
    for i, (genre_ligne, iv, k) in enumerate(quoi):
        v = verites[iv]
        g = par_genre[v.d['genre']]
        o = sorties.get(i + 1, {})
        nom = os.path.splitext(v.d['image'])[0]
        if genre_ligne == 'clic':
            g['clics'] += 1
            if 'erreur' in o:
                manques.append('%s courbe %d : erreur %s' % (nom, k, o['erreur']))
                continue
            pts = o.get('points') or []
            j = jugement_clic(v, k, pts)
            g['bons'] += j['bon']
            g['autres'] += j['autre']
            if not j['bon']:
                c = v.courbes[k]
                manques.append('%s courbe %d (%s, %g px%s%s) : %s [%s]' % (
                    nom, k, c['couleur'], c['largeur'], ', tirets' if c['tirets'] else '',
                    ', marqueur ' + c['marqueur'] if c['marqueur'] else '', j['pourquoi'],
                    (o.get('labels') or {}).get('labInfos', '').replace('\n', ' / ')))
                if a.dessine:
                    dessine(a.dossier, v, k, np.asarray(pts, dtype=float).reshape(-1, 2), a.dessine,
                            '%s_c%d' % (nom, k))
        else:
            if 'erreur' in o:
                manques.append('%s trace-all : erreur %s' % (nom, o['erreur']))
                continue
            trajs = o.get('trajectoires') or []
            series, entieres = jugement_toutes(v, trajs)
            g['images'] += 1
            g['sorties'] += len(trajs)
            g['hors_series'] += sum(s is None for s in series)
            g['series'] += len(v.courbes)
            g['entieres'] += sum(e >= 0.9 for e in entieres)
            for k2, e in enumerate(entieres):
                if e < 0.9:
                    manques.append('%s trace-all courbe %d : %.0f %% en une trajectoire' % (nom, k2, 100 * e))
            if sum(s is None for s in series):
                manques.append('%s trace-all : %d trajectoires sur %d hors des séries' % (
                    nom, sum(s is None for s in series), len(trajs)))

    def pc(a_, b_):
        return '%5.1f %%' % (100.0 * a_ / b_) if b_ else '    -  '

    print('%-13s %6s %8s %8s | %6s %9s %9s %8s' % ('genre', 'clics', 'bons', 'autre', 'images', 'entières',
                                                  'hors-série', 'traj/im'))
    tot = defaultdict(int)
    for genre in sorted(par_genre):
        g = par_genre[genre]
        for c_, n_ in g.items():
            tot[c_] += n_
        print('%-13s %6d %8s %8s | %6d %9s %9s %8.1f' % (
            genre, g['clics'], pc(g['bons'], g['clics']), pc(g['autres'], g['clics']), g['images'],
            pc(g['entieres'], g['series']), pc(g['hors_series'], g['sorties']),
            g['sorties'] / g['images'] if g['images'] else 0))
    print('%-13s %6d %8s %8s | %6d %9s %9s %8.1f' % (
        'tout', tot['clics'], pc(tot['bons'], tot['clics']), pc(tot['autres'], tot['clics']), tot['images'],
        pc(tot['entieres'], tot['series']), pc(tot['hors_series'], tot['sorties']),
        tot['sorties'] / tot['images'] if tot['images'] else 0))
    if a.detail:
        print()
        for m in manques:
            print(m)


if __name__ == '__main__':
    main()
