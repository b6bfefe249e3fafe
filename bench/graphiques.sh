#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plots of known functions with their ground truth (bench/graphiques.py):
# installs what it draws with, then runs it with Debian's interpreter.
#   bench/graphiques.sh DOSSIER [--graines A:B] [--genres g1,g2] [--tous]
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
. "$ici/../scripts/paquets.sh"
installe_paquets python3-matplotlib python3-numpy python3-pil gnuplot-nox fonts-dejavu-core
MPLBACKEND=Agg exec /usr/bin/python3 "$ici/graphiques.py" "$@"
