#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What --repere auto adds to a click: traject-cli trace on an 800 x 600 scan
# of bench/graphiques.py, with and without it, interleaved, N times each;
# prints both medians and their difference (the OCR's start included, as
# each traject-cli run pays it; the window keeps it from click to click).
#   bench/temps_repere.sh [N] [CLI]    (COEUR=k pins both to core k)
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
n="${1:-30}"
cli="${2:-$ici/../build/src/cli/traject-cli}"
dossier="$(mktemp -d)"
trap 'rm -rf "$dossier"' EXIT
"$ici/graphiques.sh" "$dossier" --graines 26:27 --genres scan > /dev/null
image="$dossier/g0026_scan.jpg"
read -r x y < <(/usr/bin/python3 -c "import json; print(*json.load(open('$dossier/g0026_scan.json'))['courbes'][0]['clic'])")
epingle=()
[ -n "${COEUR:-}" ] && epingle=(taskset -c "$COEUR")
/usr/bin/python3 - "$n" "$cli" "$image" "$x" "$y" "${epingle[@]}" <<'PY'
import statistics, subprocess, sys, time
n, cli, image, x, y = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
pre = sys.argv[6:]
base = pre + [cli, 'trace', image, x, y, '--tolerance', '60']
temps = {'sans': [], 'auto': []}
for i in range(n):
    for nom, extra in (('sans', []), ('auto', ['--repere', 'auto'])):
        t = time.perf_counter()
        r = subprocess.run(base + extra, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        temps[nom].append(time.perf_counter() - t)
        if r.returncode != 0:
            sys.exit('%s : code %d' % (nom, r.returncode))
m = {k: statistics.median(v) * 1000 for k, v in temps.items()}
print('clic seul %.1f ms, avec --repere auto %.1f ms : %.1f ms de plus (médianes de %d, en alternance)' %
      (m['sans'], m['auto'], m['auto'] - m['sans'], n))
PY
