#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One Google Benchmark program of two builds side by side: their runs
# interleaved on one core, each benchmark's median over the runs, and the
# ratio of the second build's to the first's, for a change measured against
# the build before it on a noisy machine.
# Usage: bench/compare_constructions.sh AVANT APRES PROGRAMME [FILTRE]
#   AVANT, APRES: build folders (build-avant, build); PROGRAMME: bench_sortie,
#   bench_toutes ...; FILTRE: --benchmark_filter's (all by default). A
#   benchmark is held against the one of the same name in the other build;
#   one that only a build has shows its median alone.
# Environment: REPETITIONS (default 9), COEUR (default 2), COMPTEUR (a
# counter to compare rather than the time, such as temps_par_point).
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage : bench/compare_constructions.sh AVANT APRES PROGRAMME [FILTRE]" >&2
  exit 2
fi
AVANT=$1/bench/$3
APRES=$2/bench/$3
FILTRE=${4:-.}
REPETITIONS=${REPETITIONS:-9}
COEUR=${COEUR:-2}
COMPTEUR=${COMPTEUR:-}
for p in "$AVANT" "$APRES"; do
  if [ ! -x "$p" ]; then
    echo "compare_constructions.sh : $p introuvable" >&2
    exit 1
  fi
done
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT

# name,value lines of one run: the real time, or the counter asked for.
une() {
  taskset -c "$COEUR" "$1" --benchmark_filter="$FILTRE" --benchmark_format=csv 2> /dev/null |
    awk -F, -v compteur="$COMPTEUR" '
      NR == 1 { for (i = 1; i <= NF; ++i) if ($i == compteur) k = i; next }
      $1 ~ /^"/ { gsub(/"/, "", $1); print $1 "," (k ? $k : $3) }'
}
for ((r = 0; r < REPETITIONS; ++r)); do
  une "$AVANT" >> "$dossier/avant"
  une "$APRES" >> "$dossier/apres"
done
mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "$3, $REPETITIONS exécutions alternées sur le cœur $COEUR, médianes ($([ -n "$COMPTEUR" ] && echo "$COMPTEUR" || echo "temps réel"))."
echo
echo "| Benchmark | $1 | $2 | Ratio |"
echo "|---|---:|---:|---:|"
for nom in $(cat "$dossier/avant" "$dossier/apres" | cut -d, -f1 | awk '!vu[$0]++'); do
  a=$(grep "^$nom," "$dossier/avant" | cut -d, -f2 | mediane || true)
  b=$(grep "^$nom," "$dossier/apres" | cut -d, -f2 | mediane || true)
  awk -v n="$nom" -v a="$a" -v b="$b" 'BEGIN {
    printf "| %s | %s | %s | %s |\n", n, a == "" ? "–" : sprintf("%.4g", a), b == "" ? "–" : sprintf("%.4g", b),
      a == "" || b == "" ? "" : sprintf("%.2f", b / a) }'
done
