#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The extended following on one-pixel curves from real pictures: writes the
# cases of each seed with bench/courbes_reelles.py (once, into the build
# folder), then scores them with build/bench/mesure_suivi three ways: as
# `traject-cli trace --etendu` clicks them (NumeriseEtendu, tolerance 0) on
# black and on white, and straight to the walk (--porte suivi).
# Seeds: tune on 1-9, report on 1001 and 1002.
# Usage: bench/courbes_reelles.sh [GRAINE...] [-- OPTIONS of mesure_suivi]
# Environment: DOSSIER (the build folder, default build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets python3-numpy python3-scipy python3-skimage python3-opencv python3-matplotlib

DOSSIER=${DOSSIER:-build}
graines=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do graines+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#graines[@]} -gt 0 ] || graines=(1)
[ -d "$DOSSIER" ] || scripts/setup.sh
cmake --build "$DOSSIER" --target mesure_suivi -j 8 >/dev/null
export QT_QPA_PLATFORM=offscreen
for g in "${graines[@]}"; do
  fichier="$DOSSIER/bench/courbes_reelles_$g.txt"
  if [ ! -s "$fichier" ]; then
    echo "Courbes réelles, graine $g : $(/usr/bin/python3 bench/courbes_reelles.py "$g" "$fichier.tmp")"
    mv "$fichier.tmp" "$fichier"
  fi
  for facon in "--fond noir" "--fond blanc" "--porte suivi"; do
    # shellcheck disable=SC2086  # two words each
    "$DOSSIER/bench/mesure_suivi" --reel "$fichier" $facon "$@"
  done
done
