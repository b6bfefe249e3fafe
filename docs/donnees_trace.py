#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A plot's curve back as data: traject-cli clicks it, finds the axes
(--repere auto, or a NAME.repere.json), and this redraws "donnees" with
matplotlib.

    docs/donnees_trace.py IMAGE X Y [--repere FICHIER|auto] [--sortie courbe.png]

Needs Debian's python3-matplotlib (run it with /usr/bin/python3).
"""
import argparse
import json
import subprocess
import sys

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('image')
    ap.add_argument('x', type=int)
    ap.add_argument('y', type=int)
    ap.add_argument('--repere', default='auto')
    ap.add_argument('--tolerance', default='60')
    ap.add_argument('--cli', default='traject-cli')
    ap.add_argument('--sortie', default='courbe.png')
    a = ap.parse_args()
    r = subprocess.run([a.cli, 'trace', a.image, str(a.x), str(a.y), '--tolerance', a.tolerance, '--repere',
                        a.repere], capture_output=True, text=True)
    if not r.stdout.strip():
        sys.exit(r.stderr.strip())
    j = json.loads(r.stdout)
    if not j.get('donnees'):
        sys.exit(j.get('erreur') or r.stderr.strip() or 'aucune donnée')
    rep = j['repere']
    xs, ys = zip(*j['donnees'])
    fig, ax = plt.subplots()
    ax.plot(xs, ys, '.-', markersize=2)
    ax.set_xscale('log' if rep and rep['x']['echelle'] == 'log10' else 'linear')
    ax.set_yscale('log' if rep and rep['y']['echelle'] == 'log10' else 'linear')
    ax.set_title('%d points, repère %s, résidu max %.2f px' % (len(xs), rep['source'] if rep else 'aucun',
                                                                 rep['residu_max'] if rep else 0))
    fig.savefig(a.sortie)
    print('%s écrit : %d points' % (a.sortie, len(xs)))


if __name__ == '__main__':
    main()
