#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# traject-cli against OpenCV's border following on square spirals of one-pixel
# curves (every pixel but the two ends has exactly two marked neighbours),
# side by side in one run: both pinned to one core, their runs interleaved,
# medians of several runs.
#   - following alone: traject-cli's elapsed_us against warm calls of
#     cv2.findContours(RETR_LIST, CHAIN_APPROX_NONE) on the same mask, in ns
#     per curve pixel;
#   - end to end: the wall time of `traject-cli trace` (load, trace,
#     measures, JSON to /dev/null) against a Python script doing cv2.imread,
#     threshold and findContours, import included;
#   - the peak resident memory of both (/usr/bin/time), and traject's goal:
#     the picture plus 40 bytes per point.
# Usage: bench/compare_opencv.sh [SIDE...]      (default: 1024 2048 4096 8192)
# Environment: TRAJECT_CLI (default build/src/cli/traject-cli), REPETITIONS
# (default 5), COEUR (the core both run on, default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets python3-opencv python3-numpy time

CLI=$(realpath -m "${TRAJECT_CLI:-build/src/cli/traject-cli}")
REPETITIONS=${REPETITIONS:-5}
COEUR=${COEUR:-2}
# Debian's interpreter, the one python3-opencv installs into, whatever is
# first on PATH.
PYTHON=/usr/bin/python3
[ $# -gt 0 ] && TAILLES=("$@") || TAILLES=(1024 2048 4096 8192)
if [ ! -x "$CLI" ]; then
  echo "compare_opencv.sh : $CLI introuvable ; construisez d'abord traject-cli (cmake --build build)." >&2
  exit 1
fi

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT

# The yardstick end to end, and nothing else: the import is part of its cost.
cat > "$dossier/cv2_bout_en_bout.py" <<'PY'
import sys
import cv2
image = cv2.imread(sys.argv[1], cv2.IMREAD_GRAYSCALE)
_, masque = cv2.threshold(image, 0, 255, cv2.THRESH_BINARY)
contours, _ = cv2.findContours(masque, cv2.RETR_LIST, cv2.CHAIN_APPROX_NONE)
PY

cat > "$dossier/outils.py" <<'PY'
import struct
import sys
import time
import numpy as np

def spirale(cote, marge=2, ecart=3):
    """Arms ecart pixels apart, corners cut by one diagonal step."""
    m = np.zeros((cote, cote), dtype=bool)
    g, h, d, b = marge, marge, cote - 1 - marge, cote - 1 - marge
    x, y = g, h
    while d - g >= 2 * ecart and b - h >= 2 * ecart:
        m[y, x:d] = True; x = d; y += 1                      # east, short of the corner
        m[y:b, x] = True; y = b; x -= 1                      # south
        m[y, g + 1:x + 1] = True; x = g; y -= 1              # west
        g += ecart
        m[h + ecart + 1:y + 1, x] = True; y = h + ecart; x += 1  # north, to the next turn
        h += ecart; d -= ecart; b -= ecart
    return m, (marge, marge)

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

def voisins_ok(m):
    """Every marked pixel but two has exactly two marked neighbours."""
    p = np.pad(m, 1).astype(np.uint8)
    v = sum(np.roll(np.roll(p, dy, 0), dx, 1) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if (dx, dy) != (0, 0))
    n = np.bincount(v[1:-1, 1:-1][m], minlength=9)
    return n[1] == 2 and n[2] == m.sum() - 2

if sys.argv[1] == 'spirale':
    m, (x, y) = spirale(int(sys.argv[2]))
    if not voisins_ok(m):
        sys.exit('spirale mal formée')
    ecrit_bmp(sys.argv[3], m)
    print(int(m.sum()), x, y)
elif sys.argv[1] == 'chaud':
    import cv2
    image = cv2.imread(sys.argv[2], cv2.IMREAD_GRAYSCALE)
    _, masque = cv2.threshold(image, 0, 255, cv2.THRESH_BINARY)
    cv2.findContours(masque, cv2.RETR_LIST, cv2.CHAIN_APPROX_NONE)
    durees = []
    for _ in range(int(sys.argv[3])):
        t = time.perf_counter_ns()
        cv2.findContours(masque, cv2.RETR_LIST, cv2.CHAIN_APPROX_NONE)
        durees.append(time.perf_counter_ns() - t)
    print(sorted(durees)[len(durees) // 2])
PY

mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Wall time in µs and peak resident memory in KiB of one command, pinned.
mesure() {
  local debut fin
  debut=${EPOCHREALTIME/[.,]/}
  /usr/bin/time -f %M -o "$dossier/memoire" taskset -c "$COEUR" "$@" > /dev/null
  fin=${EPOCHREALTIME/[.,]/}
  echo "$((fin - debut)) $(cat "$dossier/memoire")"
}

echo "traject-cli : $CLI"
echo "Cœur $COEUR, $REPETITIONS exécutions alternées par taille, médianes."
echo
echo "| Side | Curve pixels | traject elapsed_us (ns/px) | findContours warm (ns/px) | Ratio | traject-cli end to end (s) | cv2 script (s) | Ratio | traject peak RSS (MB) | cv2 peak RSS (MB) | RSS goal: picture + 40 B/pt (MB) |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for cote in "${TAILLES[@]}"; do
  image="$dossier/spirale_$cote.bmp"
  read -r n x y < <("$PYTHON" "$dossier/outils.py" spirale "$cote" "$image")
  : > "$dossier/t_mur"; : > "$dossier/t_mem"; : > "$dossier/c_mur"; : > "$dossier/c_mem"; : > "$dossier/t_suivi"
  for ((r = 0; r < REPETITIONS; ++r)); do
    read -r mur mem < <(mesure "$CLI" trace "$image" "$x" "$y")
    echo "$mur" >> "$dossier/t_mur"; echo "$mem" >> "$dossier/t_mem"
    read -r mur mem < <(mesure "$PYTHON" "$dossier/cv2_bout_en_bout.py" "$image")
    echo "$mur" >> "$dossier/c_mur"; echo "$mem" >> "$dossier/c_mem"
    # The following's own time, from a run whose JSON is read.
    sortie=$(taskset -c "$COEUR" "$CLI" trace "$image" "$x" "$y" | grep -ao '"nb_points":[0-9]*\|"elapsed_us":[0-9]*' | tr '\n' ' ')
    points=$(sed -n 's/.*"nb_points":\([0-9]*\).*/\1/p' <<< "$sortie")
    if [ "$points" != "$n" ]; then
      echo "compare_opencv.sh : traject-cli a relevé ${points:-0} points sur $n à $cote x $cote." >&2
      exit 1
    fi
    sed -n 's/.*"elapsed_us":\([0-9]*\).*/\1/p' <<< "$sortie" >> "$dossier/t_suivi"
  done
  chaud=$(taskset -c "$COEUR" "$PYTHON" "$dossier/outils.py" chaud "$image" "$REPETITIONS")
  t_suivi=$(mediane < "$dossier/t_suivi")
  t_mur=$(mediane < "$dossier/t_mur"); c_mur=$(mediane < "$dossier/c_mur")
  t_mem=$(mediane < "$dossier/t_mem"); c_mem=$(mediane < "$dossier/c_mem")
  awk -v c="$cote" -v n="$n" -v ts="$t_suivi" -v cs="$chaud" -v tm="$t_mur" -v cm="$c_mur" \
    -v tr="$t_mem" -v cr="$c_mem" 'BEGIN {
      image = int((c * 3 + 3) / 4) * 4 * c
      printf "| %d | %d | %.1f | %.1f | %.2f | %.3f | %.3f | %.2f | %.0f | %.0f | %.0f |\n",
        c, n, ts * 1000 / n, cs / n, ts * 1000 / cs, tm / 1e6, cm / 1e6, tm / cm,
        tr * 1024 / 1e6, cr * 1024 / 1e6, (image + 40 * n) / 1e6 }'
done
