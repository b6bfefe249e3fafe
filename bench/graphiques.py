# SPDX-License-Identifier: GPL-3.0-or-later
"""Plots of known functions with their ground truth, for measuring what
traject reads of a real plot (its curves, its axes).

    graphiques.py DOSSIER [--graines A:B] [--genres g1,g2,...] [--tous] [--contraste F]

writes, for each seed of A..B-1 (0:20 by default), one picture NAME.png or
NAME.jpg and NAME.json beside it, NAME = g{seed:04d}_{genre}. The kind of a
seed is genres[seed % len(genres)], or every kind of the list for each seed
with --tous. Same seed, same kind, same picture (on the same fonts: the
ground truth is read back from the plotting transform, so it holds whatever
font the machine has).

Kinds:
    propre        matplotlib, white, antialiased
    fond_gris     grey background and a white grid
    croisements   two curves of one colour that cross
    tirets        dashed and dotted curves
    marqueurs     lines with circles, squares, triangles or crosses on them
    jpeg          JPEG at quality 50 to 75
    scan          blur, noise, a rotation of half a degree, then JPEG
    crenele       aliased lines (antialiasing off)
    gnuplot       gnuplot's pngcairo, clean
    gnuplot_scan  the same, scanned as above
--contraste F moves every colour towards the background's, to F (0 to 1) of
its difference from it, before the scan look: a faded print.
Across seeds: lines 1 to 5 px wide, linear and log10 axes, negative values,
decimal tick labels, powers of ten on log axes.

The JSON (pixel coordinates: origin at the centre of the top-left pixel,
x to the right, y down; a pixel's centre at whole coordinates):
    graine, genre, outil ("matplotlib" or "gnuplot"), image, largeur, hauteur
    rotation      degrees the scan look turned the picture (0 when not)
    contraste     F of --contraste, null without it
    legende       the legend box's four corners as cadre's, null without one
    cadre         the axes frame's four corners [x, y]: top left, top right,
                  bottom right, bottom left
    transformation  [[a, b, c], [d, e, f]]: a plot point (X, Y) lies at
                  px = a u + b v + c, py = d u + e v + f in the picture, where
                  u = X (log10 X on a log axis) and v = Y likewise
    axes          {"x": A, "y": A}, A = {"echelle": "lineaire" or "log10",
                  "min", "max" (the limits), "graduations": [{"valeur",
                  "texte" (the label as drawn, "-" for a minus, "10^3" for a
                  power of ten, "" when unlabelled), "position": [x, y]
                  (where the tick meets the axis), "mineure": bool}]}
    courbes       [{"couleur": "#rrggbb", "largeur" (px), "tirets": null or
                  the on/off lengths in px, "marqueur": null or "o", "s",
                  "^", "x", "taille_marqueur" (px), "marques": [[x, y], ...]
                  (centres of the markers), "polyligne": [[x, y], ...] (the
                  true curve in picture pixels, at most 0.5 px apart, clipped
                  to the frame), "valeurs": [[X, Y], ...] (the same points in
                  plot units), "clic": [x, y] (a point of the curve far from
                  the others, to click)}]
"""
import argparse
import io
import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402
from PIL import Image, ImageFilter  # noqa: E402

GENRES = ['propre', 'fond_gris', 'croisements', 'tirets', 'marqueurs', 'jpeg', 'scan', 'crenele', 'gnuplot',
          'gnuplot_scan']
COULEURS = ['#1f77b4', '#ff7f0e', '#2ca02c', '#d62728', '#9467bd', '#8c564b', '#e377c2', '#000000', '#17becf']


# ---------------------------------------------------------------- the plot

class Axe:
    """One axis's scale and range, drawn at random."""

    def __init__(self, alea, log):
        self.log = log
        if log:
            a = int(alea.integers(-3, 3))
            b = a + int(alea.integers(1, 5))
            self.lo, self.hi = 10.0 ** a, 10.0 ** b
        else:
            # Negative values, decimals and large numbers across seeds.
            echelle = 10.0 ** int(alea.integers(-2, 4))
            centre = float(alea.choice([0.0, 0.0, 1.0, -1.0, 3.0])) * echelle
            demi = echelle * float(alea.uniform(0.6, 5.0))
            self.lo, self.hi = centre - demi, centre + demi
            if alea.random() < 0.3:
                self.lo = 0.0 if centre >= 0 else self.lo

    def valeur(self, t):
        """t in [0, 1] to a value of the axis."""
        if self.log:
            return 10.0 ** (math.log10(self.lo) + t * (math.log10(self.hi) - math.log10(self.lo)))
        return self.lo + t * (self.hi - self.lo)


def fonctions(alea, n, axe_y, croisements):
    """n functions of t in [0, 1] onto the y axis's range, as arrays."""
    t = np.linspace(0.0, 1.0, 1500)
    sorties = []
    for k in range(n):
        kind = int(alea.integers(0, 4))
        if croisements:
            # Two lines of opposite slopes, plus a little wave: they cross.
            s = 0.15 + 0.7 * (t if k == 0 else 1 - t) + 0.05 * np.sin(2 * math.pi * (k + 1) * t)
        elif kind == 0:
            s = 0.5 + 0.35 * np.sin(2 * math.pi * alea.uniform(0.5, 2.5) * t + alea.uniform(0, 6))
        elif kind == 1:
            s = 0.1 + 0.8 * np.exp(-alea.uniform(1, 5) * t)
        elif kind == 2:
            c = alea.uniform(0.2, 0.8)
            s = 0.15 + 0.7 * ((t - c) ** 2) / max(c, 1 - c) ** 2
        else:
            s = 0.1 + 0.8 * t ** alea.uniform(0.4, 2.5)
        s = np.clip(s + 0.03 * k, 0.02, 0.98)
        sorties.append(np.array([axe_y.valeur(v) for v in s]))
    return t, sorties


def plan(graine, genre):
    """Everything a picture is drawn from, decided by the seed."""
    alea = np.random.default_rng([graine, 24])
    gp = genre.startswith('gnuplot')
    p = {'graine': graine, 'genre': genre, 'outil': 'gnuplot' if gp else 'matplotlib'}
    p['largeur'], p['hauteur'] = [(640, 480), (800, 600), (720, 540), (900, 600), (600, 450)][int(alea.integers(0, 5))]
    ax, ay = Axe(alea, alea.random() < 0.3), Axe(alea, alea.random() < 0.3)
    p['x'], p['y'] = ax, ay
    croise = genre == 'croisements'
    n = 2 if croise else int(alea.integers(1, 4))
    t, ys = fonctions(alea, n, ay, croise)
    xs = np.array([ax.valeur(v) for v in t])
    couleurs = list(alea.permutation(COULEURS))
    courbes = []
    for k in range(n):
        c = {'X': xs, 'Y': ys[k], 'couleur': couleurs[0] if croise else couleurs[k],
             'largeur': float(alea.choice([1.0, 1.5, 2.0, 3.0, 4.0, 5.0])), 'tirets': None, 'marqueur': None}
        if genre == 'tirets':
            c['tirets'] = str(alea.choice(['--', ':', '-.']))
        if genre == 'marqueurs':
            c['marqueur'] = str(alea.choice(['o', 's', '^', 'x']))
        courbes.append(c)
    p['courbes'] = courbes
    p['grille'] = genre == 'fond_gris' or alea.random() < 0.4
    p['legende'] = alea.random() < 0.4 and not gp
    p['jpeg'] = int(alea.integers(50, 76)) if genre in ('jpeg', 'scan', 'gnuplot_scan') else None
    p['scan'] = genre in ('scan', 'gnuplot_scan')
    p['alea_scan'] = int(alea.integers(0, 2 ** 31))
    return p


# ---------------------------------------------------------------- matplotlib

def dessine_matplotlib(p):
    """The picture as RGB array, and the truth read from the transform."""
    dpi = 100
    style = 'ggplot' if p['genre'] == 'fond_gris' else 'default'
    with plt.style.context(style):
        fig = plt.figure(figsize=(p['largeur'] / dpi, p['hauteur'] / dpi), dpi=dpi)
        ax = fig.add_subplot(1, 1, 1)
        aa = p['genre'] != 'crenele'
        lignes = []
        for c in p['courbes']:
            kw = {'color': c['couleur'], 'linewidth': c['largeur'] * 72 / dpi, 'antialiased': aa}
            if c['tirets']:
                kw['linestyle'] = c['tirets']
            if c['marqueur']:
                kw.update(marker=c['marqueur'], markevery=90, markersize=7, markeredgewidth=1.5)
            lignes.append(ax.plot(c['X'], c['Y'], label='courbe %d' % (len(lignes) + 1), **kw)[0])
        ax.set_xscale('log' if p['x'].log else 'linear')
        ax.set_yscale('log' if p['y'].log else 'linear')
        if p['grille']:
            ax.grid(True, color='white' if p['genre'] == 'fond_gris' else '#b0b0b0', linewidth=0.8)
        legende = ax.legend(loc='best') if p['legende'] else None
        ax.set_xlabel('x')
        ax.set_ylabel('y')
        fig.tight_layout()
        fig.canvas.draw()
        rgba = np.asarray(fig.canvas.buffer_rgba())
        rgb = rgba[:, :, :3].copy()
        h = rgb.shape[0]

        def px(points):
            d = ax.transData.transform(points)
            return np.column_stack([d[:, 0] - 0.5, h - d[:, 1] - 0.5])

        x0, x1 = ax.get_xlim()
        y0, y1 = ax.get_ylim()
        fx = (lambda v: math.log10(v)) if p['x'].log else (lambda v: v)
        fy = (lambda v: math.log10(v)) if p['y'].log else (lambda v: v)
        # The transform is affine in (u, v): three points give it.
        u0, u1, v0, v1 = fx(x0), fx(x1), fy(y0), fy(y1)
        q = px(np.array([[x0, y0], [x1, y0], [x0, y1]]))
        a = (q[1, 0] - q[0, 0]) / (u1 - u0)
        d_ = (q[1, 1] - q[0, 1]) / (u1 - u0)
        b = (q[2, 0] - q[0, 0]) / (v1 - v0)
        e = (q[2, 1] - q[0, 1]) / (v1 - v0)
        transfo = [[a, b, q[0, 0] - a * u0 - b * v0], [d_, e, q[0, 1] - d_ * u0 - e * v0]]
        cadre = px(np.array([[x0, y1], [x1, y1], [x1, y0], [x0, y0]])).tolist()
        boite = None
        if legende is not None:
            bb = legende.get_window_extent(fig.canvas.get_renderer())
            boite = [[bb.x0 - 0.5, h - bb.y1 - 0.5], [bb.x1 - 0.5, h - bb.y1 - 0.5], [bb.x1 - 0.5, h - bb.y0 - 0.5],
                     [bb.x0 - 0.5, h - bb.y0 - 0.5]]

        def graduations(nom):
            axis = ax.xaxis if nom == 'x' else ax.yaxis
            lo, hi = sorted(ax.get_xlim() if nom == 'x' else ax.get_ylim())
            sortie = []
            for mineure in (False, True):
                ticks = axis.get_minor_ticks() if mineure else axis.get_major_ticks()
                locs = axis.get_minorticklocs() if mineure else axis.get_majorticklocs()
                for tick, v in zip(ticks, locs):
                    if not (lo * (1 - 1e-9) - 1e-12 <= v <= hi * (1 + 1e-9) + 1e-12):
                        continue
                    texte = texte_matplotlib(tick.label1.get_text()) if tick.label1.get_visible() else ''
                    pos = px(np.array([[v, y0]]) if nom == 'x' else np.array([[x0, v]]))[0].tolist()
                    sortie.append({'valeur': float(v), 'texte': texte, 'position': pos, 'mineure': mineure})
            return sortie

        axes = {'x': {'echelle': 'log10' if p['x'].log else 'lineaire', 'min': x0, 'max': x1,
                      'graduations': graduations('x')},
                'y': {'echelle': 'log10' if p['y'].log else 'lineaire', 'min': y0, 'max': y1,
                      'graduations': graduations('y')}}
        courbes = []
        for c, ligne in zip(p['courbes'], lignes):
            e_ = {'couleur': c['couleur'], 'largeur': c['largeur'], 'tirets': None, 'marqueur': c['marqueur'],
                  'taille_marqueur': 7 * dpi / 72 if c['marqueur'] else None, 'marques': []}
            motif = getattr(ligne, '_dash_pattern', (None, None))[1]
            if c['tirets'] and motif:
                e_['tirets'] = [float(m) * dpi / 72 for m in motif]
            if c['marqueur']:
                e_['marques'] = px(np.column_stack([c['X'][::90], c['Y'][::90]])).tolist()
            e_['X'], e_['Y'] = c['X'], c['Y']
            courbes.append(e_)
        plt.close(fig)
    return rgb, {'transformation': transfo, 'cadre': cadre, 'axes': axes, 'courbes': courbes, 'legende': boite}


def texte_matplotlib(t):
    """A label as drawn: mathtext's 10^{k} as 10^k, its minus as '-'."""
    t = t.replace('\u2212', '-').replace('$', '').replace('\\mathdefault', '')
    t = t.replace('{', '').replace('}', '').replace('\\times', 'x').replace('\\', '')
    return t.strip()


# ---------------------------------------------------------------- gnuplot

def nombre_gnuplot(v):
    return '%.10g' % v


def etiquette(v, log):
    if log:
        k = round(math.log10(v))
        return '10^%d' % k
    s = '%.6g' % v
    return '0' if s in ('-0', '0') else s


def graduations_lineaires(lo, hi):
    """Round ticks across [lo, hi], 4 to 10 of them."""
    etendue = hi - lo
    brut = etendue / 6
    p10 = 10 ** math.floor(math.log10(brut))
    pas = min((m * p10 for m in (1, 2, 2.5, 5, 10)), key=lambda s: abs(s - brut))
    k0 = math.ceil(lo / pas - 1e-9)
    vals = []
    k = k0
    while k * pas <= hi + 1e-9 * etendue:
        v = k * pas
        vals.append(0.0 if abs(v) < 1e-12 * etendue else v)
        k += 1
    return vals


def dessine_gnuplot(p):
    axx, axy = p['x'], p['y']
    with tempfile.TemporaryDirectory() as dossier:
        script = []
        sortie = os.path.join(dossier, 'p.png')
        valeurs = os.path.join(dossier, 'v.txt')
        script.append('set terminal pngcairo size %d,%d font "DejaVu Sans,10"' % (p['largeur'], p['hauteur']))
        script.append('set output "%s"' % sortie)
        script.append('set print "%s"' % valeurs)
        script.append('unset key')
        script.append('set xrange [%s:%s]' % (nombre_gnuplot(axx.lo), nombre_gnuplot(axx.hi)))
        script.append('set yrange [%s:%s]' % (nombre_gnuplot(axy.lo), nombre_gnuplot(axy.hi)))
        ticks = {}
        for nom, a in (('x', axx), ('y', axy)):
            if a.log:
                script.append('set logscale %s 10' % nom)
                vals = [10.0 ** k for k in range(round(math.log10(a.lo)), round(math.log10(a.hi)) + 1)]
                # Enhanced text draws 10^{k} as a power.
                script.append('set %stics (%s)' % (nom, ', '.join('"10^{%d}" %s' % (round(math.log10(v)),
                                                                                    nombre_gnuplot(v))
                                                                  for v in vals)))
            else:
                vals = graduations_lineaires(a.lo, a.hi)
                script.append('set %stics (%s)' % (nom, ', '.join('"%s" %s' % (etiquette(v, False),
                                                                              nombre_gnuplot(v)) for v in vals)))
            ticks[nom] = vals
        if p['grille']:
            script.append('set grid lc rgb "#c0c0c0" lw 1')
        fichiers = []
        for k, c in enumerate(p['courbes']):
            f = os.path.join(dossier, 'c%d.txt' % k)
            np.savetxt(f, np.column_stack([c['X'], c['Y']]))
            fichiers.append(f)
        plots = []
        for f, c in zip(fichiers, p['courbes']):
            plots.append('"%s" using 1:2 with lines lw %g lc rgb "%s"' % (f, c['largeur'], c['couleur']))
        script.append('plot ' + ', '.join(plots))
        script.append('print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX, '
                      'GPVAL_TERM_SCALE, GPVAL_X_MIN, GPVAL_X_MAX, GPVAL_Y_MIN, GPVAL_Y_MAX')
        script.append('set output')
        subprocess.run(['gnuplot'], input='\n'.join(script), text=True, check=True, capture_output=True)
        rgb = np.asarray(Image.open(sortie).convert('RGB')).copy()
        xmin, xmax, ymin, ymax, echelle, gx0, gx1, gy0, gy1 = [float(v) for v in open(valeurs).read().split()]
    h = rgb.shape[0]
    # GPVAL_TERM_* are in pixels, y up: the frame's lines lie on the pixel
    # centres (h - 1 - y) they give, and so does a data point's position.
    X0, X1 = xmin, xmax
    Y0, Y1 = h - 1 - ymin, h - 1 - ymax
    fx = (lambda v: math.log10(v)) if axx.log else (lambda v: v)
    fy = (lambda v: math.log10(v)) if axy.log else (lambda v: v)
    u0, u1, v0, v1 = fx(gx0), fx(gx1), fy(gy0), fy(gy1)
    a = (X1 - X0) / (u1 - u0)
    e = (Y1 - Y0) / (v1 - v0)
    transfo = [[a, 0.0, X0 - a * u0], [0.0, e, Y0 - e * v0]]
    cadre = [[X0, Y1], [X1, Y1], [X1, Y0], [X0, Y0]]

    def grads(nom, a_, log):
        out = []
        for v in ticks[nom]:
            if nom == 'x':
                pos = [transfo[0][0] * fx(v) + transfo[0][2], Y0]
            else:
                pos = [X0, transfo[1][1] * fy(v) + transfo[1][2]]
            out.append({'valeur': v, 'texte': etiquette(v, log), 'position': pos, 'mineure': False})
        return out

    axes = {'x': {'echelle': 'log10' if axx.log else 'lineaire', 'min': gx0, 'max': gx1,
                  'graduations': grads('x', axx, axx.log)},
            'y': {'echelle': 'log10' if axy.log else 'lineaire', 'min': gy0, 'max': gy1,
                  'graduations': grads('y', axy, axy.log)}}
    courbes = [{'couleur': c['couleur'], 'largeur': c['largeur'], 'tirets': None, 'marqueur': None,
                'taille_marqueur': None, 'marques': [], 'X': c['X'], 'Y': c['Y']} for c in p['courbes']]
    return rgb, {'transformation': transfo, 'cadre': cadre, 'axes': axes, 'courbes': courbes, 'legende': None}


# ---------------------------------------------------------------- the truth

def applique(transfo, u, v):
    m = np.array(transfo)
    return np.column_stack([m[0, 0] * u + m[0, 1] * v + m[0, 2], m[1, 0] * u + m[1, 1] * v + m[1, 2]])


def densifie(points, pas=0.5):
    """Points at most pas apart along the polyline."""
    sortie = [points[:1]]
    for a, b in zip(points[:-1], points[1:]):
        n = max(1, int(math.ceil(np.hypot(*(b - a)) / pas)))
        f = np.arange(1, n + 1)[:, None] / n
        sortie.append(a + (b - a) * f)
    return np.vstack(sortie)


def dans_cadre(points, cadre):
    c = np.array(cadre)
    xmin, ymin = c.min(axis=0)
    xmax, ymax = c.max(axis=0)
    return (points[:, 0] >= xmin) & (points[:, 0] <= xmax) & (points[:, 1] >= ymin) & (points[:, 1] <= ymax)


def tourne(points, angle, l, h):
    """Where PIL's rotate(angle) about the centre takes picture points."""
    r = math.radians(angle)
    cx, cy = l / 2 - 0.5, h / 2 - 0.5
    dx, dy = points[:, 0] - cx, points[:, 1] - cy
    return np.column_stack([cx + math.cos(r) * dx + math.sin(r) * dy, cy - math.sin(r) * dx + math.cos(r) * dy])


def verite(p, rgb, v):
    h, l = rgb.shape[:2]
    log_x, log_y = p['x'].log, p['y'].log
    courbes = []
    for c in v['courbes']:
        u = np.log10(c['X']) if log_x else c['X']
        w = np.log10(c['Y']) if log_y else c['Y']
        poly = densifie(applique(v['transformation'], u, w))
        # Plot units of the dense points, back through the transform.
        m = np.array(v['transformation'])
        inv = np.linalg.inv(m[:, :2])
        uv = (poly - m[:, 2]) @ inv.T
        garde = dans_cadre(poly, v['cadre'])
        poly, uv = poly[garde], uv[garde]
        vals = np.column_stack([10 ** uv[:, 0] if log_x else uv[:, 0], 10 ** uv[:, 1] if log_y else uv[:, 1]])
        courbes.append({'couleur': c['couleur'], 'largeur': c['largeur'], 'tirets': c['tirets'],
                        'marqueur': c['marqueur'], 'taille_marqueur': c['taille_marqueur'],
                        'marques': c['marques'], 'polyligne': poly, 'valeurs': vals})
    return courbes


def choisit_clics(courbes, cadre):
    """A point of each curve far from the other curves and the frame."""
    c = np.array(cadre)
    xmin, ymin = c.min(axis=0)
    xmax, ymax = c.max(axis=0)
    for k, cb in enumerate(courbes):
        pts = cb['polyligne']
        if len(pts) == 0:
            cb['clic'] = None
            continue
        marge = np.minimum.reduce([pts[:, 0] - xmin, xmax - pts[:, 0], pts[:, 1] - ymin, ymax - pts[:, 1]])
        loin = np.minimum(marge, 40.0)
        for j, autre in enumerate(courbes):
            if j == k or len(autre['polyligne']) == 0:
                continue
            q = autre['polyligne'][::4]
            d = np.sqrt(((pts[::1, None, :] - q[None, :, :]) ** 2).sum(axis=2)).min(axis=1)
            loin = np.minimum(loin, d)
        for mq in cb['marques']:
            loin = np.minimum(loin, np.hypot(pts[:, 0] - mq[0], pts[:, 1] - mq[1]))
        i = int(np.argmax(loin))
        cb['clic'] = [int(round(pts[i, 0])), int(round(pts[i, 1]))]


def scanne(rgb, alea_graine):
    """Blur, noise, half a degree of rotation; the angle turned."""
    alea = np.random.default_rng(alea_graine)
    im = Image.fromarray(rgb).filter(ImageFilter.GaussianBlur(radius=float(alea.uniform(0.5, 0.9))))
    angle = float(alea.choice([-0.5, 0.5]))
    im = im.rotate(angle, resample=Image.BICUBIC, fillcolor=(255, 255, 255))
    a = np.asarray(im).astype(np.float32)
    a += alea.normal(0.0, float(alea.uniform(3, 7)), a.shape)
    return np.clip(a, 0, 255).astype(np.uint8), angle


def estompe(rgb, contraste):
    """Every colour moved towards the background's, to contraste of its
    difference from it: a faded print or a washed-out screenshot."""
    couleurs, comptes = np.unique(rgb.reshape(-1, 3), axis=0, return_counts=True)
    fond = couleurs[int(np.argmax(comptes))].astype(np.float32)
    a = fond + contraste * (rgb.astype(np.float32) - fond)
    return np.clip(np.round(a), 0, 255).astype(np.uint8)


def genere(p, dossier, contraste=None):
    if p['outil'] == 'gnuplot':
        rgb, v = dessine_gnuplot(p)
    else:
        rgb, v = dessine_matplotlib(p)
    h, l = rgb.shape[:2]
    courbes = verite(p, rgb, v)
    if contraste is not None:
        rgb = estompe(rgb, contraste)
    angle = 0.0
    if p['scan']:
        rgb, angle = scanne(rgb, p['alea_scan'])
        tr = lambda pts: tourne(np.asarray(pts, dtype=float).reshape(-1, 2), angle, l, h)  # noqa: E731
        m = np.array(v['transformation'])
        # The rotation is linear: it composes with the transform.
        r = math.radians(angle)
        rot = np.array([[math.cos(r), math.sin(r)], [-math.sin(r), math.cos(r)]])
        cxy = np.array([l / 2 - 0.5, h / 2 - 0.5])
        lin = rot @ m[:, :2]
        dep = rot @ (m[:, 2] - cxy) + cxy
        v['transformation'] = [[lin[0, 0], lin[0, 1], dep[0]], [lin[1, 0], lin[1, 1], dep[1]]]
        v['cadre'] = tr(v['cadre']).tolist()
        if v['legende'] is not None:
            v['legende'] = tr(v['legende']).tolist()
        for nom in ('x', 'y'):
            for g in v['axes'][nom]['graduations']:
                g['position'] = tr(g['position'])[0].tolist()
        for cb in courbes:
            cb['polyligne'] = tr(cb['polyligne'])
            cb['marques'] = tr(cb['marques']).tolist() if len(cb['marques']) else []
    choisit_clics(courbes, v['cadre'])
    nom = 'g%04d_%s' % (p['graine'], p['genre'])
    image = nom + ('.jpg' if p['jpeg'] else '.png')
    im = Image.fromarray(rgb)
    if p['jpeg']:
        im.save(os.path.join(dossier, image), quality=p['jpeg'])
    else:
        im.save(os.path.join(dossier, image))
    sortie = {'graine': p['graine'], 'genre': p['genre'], 'outil': p['outil'], 'image': image, 'largeur': l,
              'hauteur': h, 'rotation': angle, 'jpeg': p['jpeg'], 'cadre': v['cadre'],
              'transformation': v['transformation'], 'axes': v['axes'], 'courbes': [], 'legende': v['legende'],
              'contraste': contraste}
    for cb in courbes:
        cb = dict(cb)
        cb['polyligne'] = np.round(cb['polyligne'], 3).tolist()
        cb['valeurs'] = [[float('%.7g' % a), float('%.7g' % b)] for a, b in cb['valeurs']]
        sortie['courbes'].append(cb)
    with open(os.path.join(dossier, nom + '.json'), 'w') as f:
        json.dump(sortie, f, separators=(',', ':'))
    return nom


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('dossier')
    ap.add_argument('--graines', default='0:20')
    ap.add_argument('--genres', default=','.join(GENRES))
    ap.add_argument('--tous', action='store_true')
    ap.add_argument('--contraste', type=float, default=None)
    a = ap.parse_args()
    debut, fin = (int(s) for s in a.graines.split(':'))
    genres = a.genres.split(',')
    for g in genres:
        if g not in GENRES:
            sys.exit('genre inconnu : %s (genres : %s)' % (g, ', '.join(GENRES)))
    os.makedirs(a.dossier, exist_ok=True)
    for graine in range(debut, fin):
        for g in (genres if a.tous else [genres[graine % len(genres)]]):
            print(genere(plan(graine, g), a.dossier, a.contraste))


if __name__ == '__main__':
    main()
