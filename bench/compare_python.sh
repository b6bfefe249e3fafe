#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# traject-cli against a Python pipeline (Lab mask, skeletonize, longest
# path) on generated 800 x 600 plots, side by side in one run
# (bench/compare_python.py). The plots are drawn once into the build folder.
#   bench/compare_python.sh [--graines A:B] [-- OPTIONS of compare_python.py]
# Environment: DOSSIER (the build folder, default build), COEUR (the core
# both run on, default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets python3-numpy python3-scipy python3-skimage
DOSSIER=${DOSSIER:-build}
COEUR=${COEUR:-2}
graines=9000:9040
if [ "${1:-}" = "--graines" ]; then graines=$2; shift 2; fi
[ "${1:-}" = "--" ] && shift
[ -x "$DOSSIER/src/cli/traject-cli" ] || cmake --build "$DOSSIER" --target traject-cli -j 8
plots="$DOSSIER/bench/graphiques_vitesse_${graines/:/_}"
if [ ! -s "$plots/.fait" ]; then
  bench/graphiques.sh "$plots" --graines "$graines" >/dev/null
  touch "$plots/.fait"
fi
exec taskset -c "$COEUR" /usr/bin/python3 bench/compare_python.py "$plots" --cli "$DOSSIER/src/cli/traject-cli" "$@"
