#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# traject-cli trace-all against OpenCV's border following on one picture of
# many one-pixel curves (bench/courbes.py: ellipses and arcs, no junction),
# side by side in one run: both pinned to one core, their runs interleaved,
# medians of several runs.
#   - the digitization alone: the time trace-all's summary gives (finding
#     the curves and running the tracer on each, its one call in a fresh
#     process) against cv2.findContours(RETR_LIST, CHAIN_APPROX_NONE) on the
#     same mask, its first call in a fresh process and its warm calls;
#   - warm against warm, when the benchmarks are built: bench_toutes's
#     engine, its object reused, on the same picture;
#   - end to end: the wall time of `traject-cli trace-all` (load, digitize,
#     JSON to /dev/null) against a Python script doing cv2.imread,
#     threshold and findContours, import included.
# Usage: bench/compare_opencv_toutes.sh [SIDE CURVES]   (default: 4096 2000)
# Environment: TRAJECT_CLI (default build/src/cli/traject-cli), BENCH_TOUTES
# (default build/bench/bench_toutes), REPETITIONS (default 7), COEUR (the
# core both run on, default 2), GRAINE (the curves drawn, see courbes.py),
# TRAJECT_CLI_AVANT (another build's traject-cli, run in turn with the
# others and held against TRAJECT_CLI, for a change measured against the
# build before it).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets python3-opencv python3-numpy time

CLI=$(realpath -m "${TRAJECT_CLI:-build/src/cli/traject-cli}")
AVANT=${TRAJECT_CLI_AVANT:+$(realpath -m "$TRAJECT_CLI_AVANT")}
BENCH=$(realpath -m "${BENCH_TOUTES:-build/bench/bench_toutes}")
REPETITIONS=${REPETITIONS:-7}
COEUR=${COEUR:-2}
COTE=${1:-4096}
NOMBRE=${2:-2000}
PYTHON=/usr/bin/python3
if [ ! -x "$CLI" ]; then
  echo "compare_opencv_toutes.sh : $CLI introuvable ; construisez d'abord traject-cli (cmake --build build)." >&2
  exit 1
fi

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT

cat > "$dossier/cv2_bout_en_bout.py" <<'PY'
import sys
import cv2
image = cv2.imread(sys.argv[1], cv2.IMREAD_GRAYSCALE)
_, masque = cv2.threshold(image, 0, 255, cv2.THRESH_BINARY)
contours, _ = cv2.findContours(masque, cv2.RETR_LIST, cv2.CHAIN_APPROX_NONE)
PY

# The first call, then the median of warm ones, in microseconds.
cat > "$dossier/cv2_suivi.py" <<'PY'
import sys
import time
import cv2
image = cv2.imread(sys.argv[1], cv2.IMREAD_GRAYSCALE)
_, masque = cv2.threshold(image, 0, 255, cv2.THRESH_BINARY)
t = time.perf_counter_ns()
cv2.findContours(masque, cv2.RETR_LIST, cv2.CHAIN_APPROX_NONE)
froid = time.perf_counter_ns() - t
durees = []
for _ in range(int(sys.argv[2])):
    t = time.perf_counter_ns()
    cv2.findContours(masque, cv2.RETR_LIST, cv2.CHAIN_APPROX_NONE)
    durees.append(time.perf_counter_ns() - t)
print(froid // 1000, sorted(durees)[len(durees) // 2] // 1000)
PY

mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Wall time in µs of one command, pinned.
mur() {
  local debut fin
  debut=${EPOCHREALTIME/[.,]/}
  taskset -c "$COEUR" "$@" > /dev/null 2> "$dossier/erreur"
  fin=${EPOCHREALTIME/[.,]/}
  echo "$((fin - debut))"
}

image="$dossier/courbes.bmp"
pixels=$("$PYTHON" bench/courbes.py image "$COTE" "$NOMBRE" "$image")
: > "$dossier/t_num"; : > "$dossier/t_chaud"; : > "$dossier/t_mur"; : > "$dossier/c_froid"; : > "$dossier/c_chaud"; : > "$dossier/c_mur"
# One run of trace-all: its wall time to $2_mur, its digitization's to $2_num.
toutes() {
  echo "$(mur "$1" trace-all "$image")" >> "$dossier/$2_mur"
  # "…, 123456 pixels, en 21,4 ms." from the run just made.
  bilan=$(tail -1 "$dossier/erreur")
  if ! grep -q "^traject-cli trace-all : $NOMBRE trajectoires sur $NOMBRE courbes (.*), $pixels pixels" <<< "$bilan"; then
    echo "compare_opencv_toutes.sh : bilan inattendu : $bilan" >&2
    exit 1
  fi
  sed 's/.* en \([0-9]*\),\([0-9]\) ms\./\1\2/' <<< "$bilan" | awk '{print $1 * 100}' >> "$dossier/$2_num"
}
for ((r = 0; r < REPETITIONS; ++r)); do
  # The first run after the others' pays for what they left (memory to
  # gather again): the two builds take turns at it.
  if [ -n "$AVANT" ] && ((r % 2)); then toutes "$AVANT" a; fi
  toutes "$CLI" t
  if [ -n "$AVANT" ] && ! ((r % 2)); then toutes "$AVANT" a; fi
  echo "$(mur "$PYTHON" "$dossier/cv2_bout_en_bout.py" "$image")" >> "$dossier/c_mur"
  read -r froid chaud < <(taskset -c "$COEUR" "$PYTHON" "$dossier/cv2_suivi.py" "$image" 5)
  echo "$froid" >> "$dossier/c_froid"; echo "$chaud" >> "$dossier/c_chaud"
  if [ -x "$BENCH" ]; then
    # The mean of its iterations, in ms.
    TRAJECT_COURBES="$image" taskset -c "$COEUR" "$BENCH" --benchmark_filter=reutilise --benchmark_format=csv \
      2> /dev/null | awk -F, '/reutilise/ {print $3 * 1000}' >> "$dossier/t_chaud"
  fi
done
t_num=$(mediane < "$dossier/t_num"); t_mur=$(mediane < "$dossier/t_mur")
c_froid=$(mediane < "$dossier/c_froid"); c_chaud=$(mediane < "$dossier/c_chaud"); c_mur=$(mediane < "$dossier/c_mur")

echo "traject-cli : $CLI"
echo "$COTE x $COTE, $NOMBRE courbes, $pixels pixels ; cœur $COEUR, $REPETITIONS exécutions alternées, médianes."
echo
echo "| What | traject-cli trace-all | cv2.findContours | Ratio |"
echo "|---|---:|---:|---:|"
awk -v tn="$t_num" -v cf="$c_froid" -v cc="$c_chaud" -v tm="$t_mur" -v cm="$c_mur" 'BEGIN {
  printf "| Digitization, first call in a fresh process (ms) | %.1f | %.1f | %.2f |\n", tn / 1000, cf / 1000, tn / cf
  printf "| Digitization against findContours warm (ms) | %.1f | %.1f | %.2f |\n", tn / 1000, cc / 1000, tn / cc
  printf "| End to end: load, digitize, output (s) | %.3f | %.3f | %.2f |\n", tm / 1e6, cm / 1e6, tm / cm }'
if [ -s "$dossier/t_chaud" ]; then
  t_chaud=$(mediane < "$dossier/t_chaud")
  awk -v tc="$t_chaud" -v cc="$c_chaud" 'BEGIN {
    printf "| Digitization warm against warm (bench_toutes, ms) | %.1f | %.1f | %.2f |\n", tc / 1000, cc / 1000, tc / cc }'
fi
if [ -n "$AVANT" ]; then
  a_num=$(mediane < "$dossier/a_num"); a_mur=$(mediane < "$dossier/a_mur")
  echo
  echo "Against $AVANT:"
  echo
  echo "| What | traject-cli trace-all | before | Ratio |"
  echo "|---|---:|---:|---:|"
  awk -v tn="$t_num" -v an="$a_num" -v tm="$t_mur" -v am="$a_mur" 'BEGIN {
    printf "| Digitization (ms) | %.1f | %.1f | %.2f |\n", tn / 1000, an / 1000, tn / an
    printf "| End to end: load, digitize, output (s) | %.3f | %.3f | %.2f |\n", tm / 1e6, am / 1e6, tm / am }'
fi
