# SPDX-License-Identifier: GPL-3.0-or-later
"""How well traject-cli calibrates the plots of bench/graphiques.py.

    mesure_repere.py DOSSIER [--cli build/src/cli/traject-cli] [--jobs 6] [--detail]

For every NAME.json of DOSSIER (its picture beside it), two runs of
`traject-cli trace IMAGE X Y --tolerance 60` on the first curve's click:

  auto   with --repere auto. The calibration found ("repere"."coefficients")
         maps every point of every true curve to plot units, and the true
         transform maps those back to the picture: the plot is calibrated
         when they lie within 1 px of the true curves on average and 3 px at
         most. The click's own "donnees", mapped back the same way and held
         against its curve, are given too (they also measure the click).
  main   with --repere FILE, four ticks clicked by hand: the first and last
         labelled major ticks of each axis, at a pixel up to one off the
         true position (seeded), marked "graduation": true as the window's
         Repère mode marks a tick clicked, so that traject moves it onto
         the mark. Met when every true curve point's values
         through the calibration are within 0.1 % of each axis's range of
         the true values (in decades on a log axis).

Prints a table by kind and the plots missed with --detail.
"""
import argparse
import glob
import json
import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy as np
from scipy.spatial import cKDTree


def lance(cli, image, clic, repere):
    r = subprocess.run([cli, 'trace', image, str(clic[0]), str(clic[1]), '--tolerance', '60', '--repere', repere],
                       capture_output=True, text=True)
    try:
        j = json.loads(r.stdout) if r.stdout.strip() else {}
    except json.JSONDecodeError:
        j = {}
    return r.returncode, j, r.stderr.strip()


def vers_plan(coef, pts):
    m = np.array(coef)
    return pts @ m[:, :2].T + m[:, 2]


def vers_image(transfo, uv):
    m = np.array(transfo)
    return uv @ m[:, :2].T + m[:, 2]


def uv_de(v, axes):
    u = np.log10(v[:, 0]) if axes['x']['echelle'] == 'log10' else v[:, 0]
    w = np.log10(v[:, 1]) if axes['y']['echelle'] == 'log10' else v[:, 1]
    return np.column_stack([u, w])


def uv_de_repere(donnees, rep):
    d = np.array(donnees, dtype=float)
    u = np.log10(d[:, 0]) if rep['x']['echelle'] == 'log10' else d[:, 0]
    w = np.log10(d[:, 1]) if rep['y']['echelle'] == 'log10' else d[:, 1]
    return np.column_stack([u, w])


def mesure(cli, chemin):
    v = json.load(open(chemin))
    dossier = os.path.dirname(chemin)
    image = os.path.join(dossier, v['image'])
    courbes = [c for c in v['courbes'] if c['clic'] and len(c['polyligne']) > 1]
    res = {'nom': os.path.basename(chemin)[:-5], 'genre': v['genre'], 'x': v['axes']['x']['echelle'],
           'y': v['axes']['y']['echelle']}
    if not courbes:
        return res
    tous = np.vstack([np.array(c['polyligne']) for c in courbes])
    arbre = cKDTree(tous)
    clic = courbes[0]['clic']
    # Same scale on the found calibration: a log axis read as linear fails.
    rc, j, err = lance(cli, image, clic, 'auto')
    rep = j.get('repere')
    res['auto_erreur'] = err.splitlines()[-1] if err else ''
    if rep and rep.get('coefficients'):
        uv = vers_plan(rep['coefficients'], tous)
        # The found scales may differ from the truth's: go through values.
        val = np.column_stack([10 ** uv[:, 0] if rep['x']['echelle'] == 'log10' else uv[:, 0],
                               10 ** uv[:, 1] if rep['y']['echelle'] == 'log10' else uv[:, 1]])
        with np.errstate(invalid='ignore', divide='ignore'):
            retour = vers_image(v['transformation'], uv_de(val, v['axes']))
        d, _ = arbre.query(np.nan_to_num(retour, nan=1e9))
        res['auto_moy'], res['auto_max'] = float(d.mean()), float(d.max())
        if j.get('donnees'):
            with np.errstate(invalid='ignore', divide='ignore'):
                q = vers_image(v['transformation'], uv_de(np.array(j['donnees'], dtype=float), v['axes']))
            dc, _ = cKDTree(np.array(courbes[0]['polyligne'])).query(np.nan_to_num(q, nan=1e9))
            res['clic_moy'], res['clic_max'] = float(dc.mean()), float(dc.max())
    # Four ticks by hand.
    points = []
    for nom in ('x', 'y'):
        majeures = [g for g in v['axes'][nom]['graduations'] if not g['mineure'] and g['texte']]
        if len(majeures) < 2:
            majeures = [g for g in v['axes'][nom]['graduations'] if g['texte']]
        if len(majeures) < 2:
            return res
        alea = np.random.default_rng([v['graine'], 7 if nom == 'x' else 11])
        for g in (majeures[0], majeures[-1]):
            dx, dy = alea.integers(-1, 2, 2)
            points.append({'px': int(round(g['position'][0]) + dx), 'py': int(round(g['position'][1]) + dy),
                           nom: g['valeur'], 'graduation': True})
    fichier = tempfile.NamedTemporaryFile('w', suffix='.repere.json', delete=False)
    json.dump({'x': {'echelle': v['axes']['x']['echelle']}, 'y': {'echelle': v['axes']['y']['echelle']},
               'points': points}, fichier)
    fichier.close()
    rc, j, err = lance(cli, image, clic, fichier.name)
    os.unlink(fichier.name)
    rep = j.get('repere')
    if rep:
        uv = vers_plan(rep['coefficients'], tous)
        vrai = uv_de(np.vstack([np.array(c['valeurs'], dtype=float) for c in courbes]), v['axes'])
        etendue = []
        for k, nom in enumerate(('x', 'y')):
            a = v['axes'][nom]
            lo, hi = (math.log10(a['min']), math.log10(a['max'])) if a['echelle'] == 'log10' else (a['min'], a['max'])
            etendue.append(abs(hi - lo))
        e = np.abs(uv - vrai) / np.array(etendue)
        res['main'] = float(e.max()) * 100
    return res


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('dossier')
    ap.add_argument('--cli', default='build/src/cli/traject-cli')
    ap.add_argument('--jobs', type=int, default=6)
    ap.add_argument('--detail', action='store_true')
    a = ap.parse_args()
    fichiers = sorted(glob.glob(os.path.join(a.dossier, '*.json')))
    with ThreadPoolExecutor(a.jobs) as ex:
        resultats = list(ex.map(lambda f: mesure(a.cli, f), fichiers))
    genres = {}
    for r in resultats:
        genres.setdefault(r['genre'], []).append(r)
        genres.setdefault('(log)' if 'log10' in (r['x'], r['y']) else '(linéaire)', []).append(r)
        genres.setdefault('TOUT', []).append(r)

    def calibre(r):
        return 'auto_moy' in r and r['auto_moy'] <= 1 and r['auto_max'] <= 3

    def bon_clic(r):
        return 'clic_moy' in r and r['clic_moy'] <= 1 and r['clic_max'] <= 3

    print('%-14s %5s %18s %18s %22s' % ('genre', 'n', 'auto calibré', 'main <= 0,1 %', 'clic+auto <=1/<=3 px'))
    for g in sorted(genres, key=lambda k: (k == 'TOUT', k.startswith('('), k)):
        rs = genres[g]
        n = len(rs)
        ca = sum(calibre(r) for r in rs)
        m = sum(1 for r in rs if r.get('main', 1e9) <= 0.1)
        c = sum(bon_clic(r) for r in rs)
        print('%-14s %5d %12d (%3.0f%%) %12d (%3.0f%%) %16d (%3.0f%%)' % (g, n, ca, 100 * ca / n, m, 100 * m / n, c,
                                                                           100 * c / n))
    mains = sorted(r['main'] for r in resultats if 'main' in r)
    if mains:
        print('main : erreur relative médiane %.3f %%, 90e centile %.3f %%, pire %.3f %% (%d tracés)' %
              (mains[len(mains) // 2], mains[int(0.9 * (len(mains) - 1))], mains[-1], len(mains)))
    if a.detail:
        for r in resultats:
            if not calibre(r):
                print('auto manqué', r['nom'], r['x'], r['y'], r.get('auto_moy'), r.get('auto_max'),
                      r.get('auto_erreur', ''))
        for r in resultats:
            if r.get('main', 1e9) > 0.1:
                print('main manqué', r['nom'], r.get('main'))


if __name__ == '__main__':
    main()
