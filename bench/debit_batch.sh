#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# traject-cli batch's throughput on all the cores given against one core:
# many small pictures (bench/courbes.py), several clicks on each, in one
# list. Each setting runs pinned with taskset, the settings' runs
# interleaved, medians of several; the pictures are read once first, so all
# runs find them in the page cache.
#   ratio = lines per second on N cores / (N x lines per second on one)
# Usage: bench/debit_batch.sh [PICTURES CLICKS SIDE]   (default: 2000 4 128)
# Environment: TRAJECT_CLI (default build/src/cli/traject-cli), REPETITIONS
# (default 5), COEURS (the cores, a taskset list, default 0-$(nproc)-1: pick
# cores that others leave idle), DOSSIER (where the pictures go, default a
# new folder in TMPDIR; /dev/shm keeps a busy disk out of it),
# TRAJECT_CLI_AVANT (another traject-cli, measured in the same runs, for a
# before and after), TEMPS_REEL=1 (each run under chrt -f 10, as root: on
# a machine others keep busy, the cores given are then the runs' alone,
# as free cores would be).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets python3-numpy

CLI=$(realpath -m "${TRAJECT_CLI:-build/src/cli/traject-cli}")
REPETITIONS=${REPETITIONS:-5}
COEURS=${COEURS:-0-$(($(nproc) - 1))}
IMAGES=${1:-2000}
CLICS=${2:-4}
COTE=${3:-128}
PYTHON=/usr/bin/python3
CLIS=("$CLI")
[ -n "${TRAJECT_CLI_AVANT:-}" ] && CLIS+=("$(realpath -m "$TRAJECT_CLI_AVANT")")
for c in "${CLIS[@]}"; do
  if [ ! -x "$c" ]; then
    echo "debit_batch.sh : $c introuvable ; construisez d'abord traject-cli (cmake --build build)." >&2
    exit 1
  fi
done
PRIORITE=()
[ "${TEMPS_REEL:-0}" = 1 ] && PRIORITE=(chrt -f 10)

dossier=${DOSSIER:-$(mktemp -d)}
[ -n "${DOSSIER:-}" ] || trap 'rm -rf "$dossier"' EXIT
mkdir -p "$dossier"

# The cores of the list, one per line.
coeurs=$(taskset -c "$COEURS" "$PYTHON" -c 'import os; print("\n".join(map(str, sorted(os.sched_getaffinity(0)))))')
n=$(wc -l <<< "$coeurs")
premier=$(head -1 <<< "$coeurs")

echo "Images : $IMAGES de $COTE x $COTE, $CLICS clics chacune, dans $dossier"
"$PYTHON" bench/courbes.py lot "$COTE" "$CLICS" "$IMAGES" "$dossier"
lignes=$(wc -l < "$dossier/liste.jsonl")
"$CLI" batch "$dossier/liste.jsonl" > /dev/null 2>&1 || true  # into the page cache

mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Wall time in µs of a run of $3 on cores $1 with $2 threads; every line
# must succeed.
mesure() {
  local debut fin
  debut=${EPOCHREALTIME/[.,]/}
  if ! "${PRIORITE[@]}" taskset -c "$1" "$3" batch "$dossier/liste.jsonl" --jobs "$2" > /dev/null 2> "$dossier/erreur"; then
    echo "debit_batch.sh : $(cat "$dossier/erreur")" >&2
    exit 1
  fi
  fin=${EPOCHREALTIME/[.,]/}
  echo "$((fin - debut))"
}

# 1 thread on one core, then the powers of two up to n, and n.
reglages=(1)
for ((j = 2; j < n; j *= 2)); do reglages+=("$j"); done
[ "$n" -gt 1 ] && reglages+=("$n")
for k in "${!CLIS[@]}"; do
  for j in "${reglages[@]}"; do : > "$dossier/t_${k}_$j"; done
done
for ((r = 0; r < REPETITIONS; ++r)); do
  for j in "${reglages[@]}"; do
    liste_coeurs=$(head -"$j" <<< "$coeurs" | paste -sd, -)
    for k in "${!CLIS[@]}"; do mesure "$liste_coeurs" "$j" "${CLIS[$k]}" >> "$dossier/t_${k}_$j"; done
  done
done

echo "$lignes lignes ; cœurs $COEURS ($n) ; $REPETITIONS exécutions alternées par réglage, médianes${PRIORITE:+ ; chrt -f 10}."
for k in "${!CLIS[@]}"; do
  echo
  echo "traject-cli : ${CLIS[$k]}"
  echo
  echo "| Threads (cores) | Wall time (s) | Lines per second | Against N x one core |"
  echo "|---:|---:|---:|---:|"
  un=$(mediane < "$dossier/t_${k}_1")
  for j in "${reglages[@]}"; do
    t=$(mediane < "$dossier/t_${k}_$j")
    awk -v j="$j" -v t="$t" -v un="$un" -v l="$lignes" 'BEGIN {
      printf "| %d | %.3f | %.0f | %.2f |\n", j, t / 1e6, l * 1e6 / t, un / (j * t) }'
  done
done
