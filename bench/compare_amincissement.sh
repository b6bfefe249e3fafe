#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The preparation of a click against OpenCV's thinning, side by side in one
# run of bench_preparation: a long curve 5 pixels wide across a 4000 x 3000
# picture; the preparation alone (background, colour, stroke, thinning),
# the whole click (preparation and following), and cv::ximgproc::thinning
# (Zhang-Suen and Guo-Hall) on the same stroke's mask, over its bounding
# box and over the whole picture. All pinned to one core, interleaved at
# random, medians of several repetitions; the ratios are printed last.
# Usage: bench/compare_amincissement.sh
# Environment: REPETITIONS (default 10), COEUR (the core, default 2),
# DOSSIER (the build folder, default build-opencv).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets libopencv-contrib-dev python3

REPETITIONS=${REPETITIONS:-10}
COEUR=${COEUR:-2}
DOSSIER=${DOSSIER:-build-opencv}
cmake -S . -B "$DOSSIER" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAJECT_OPENCV=ON -DTRAJECT_TESTS=OFF >/dev/null
cmake --build "$DOSSIER" -j 6 --target bench_preparation >/dev/null

sortie=$(mktemp)
trap 'rm -f "$sortie"' EXIT
QT_QPA_PLATFORM=offscreen taskset -c "$COEUR" "$DOSSIER/bench/bench_preparation" \
  --benchmark_filter='GrandeImage|OpenCv' \
  --benchmark_repetitions="$REPETITIONS" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$sortie" --benchmark_out_format=json

/usr/bin/python3 - "$sortie" <<'PY'
import json, sys
mesures = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
reference = "BM_OpenCvAmincissement/boite_zhang_suen"
print()
print("Médianes, et rapport au temps de cv::ximgproc::thinning (Zhang-Suen) sur la boîte du trait :")
for nom, t in mesures.items():
    print(f"  {nom:45s} {t:9.2f} ms   {t / mesures[reference]:6.3f} x")
print("Objectif : le clic complet en 1,0 x au plus.")
PY
