#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# trace-all's engine time (the "en X ms" it prints) on dense pictures, the
# exact way, --etendu and --tolerance 3, for this traject-cli and another
# (a before and after), runs interleaved, medians of REPETITIONS. The
# pictures: a checkerboard, noise (each pixel set with probability 1/2)
# and a checkerboard with 2 % of its squares gone, of seed GRAINE.
# Usage: bench/denses_avant_apres.sh [SIDE...]   (default: 256 512)
# Environment: TRAJECT_CLI (default build/src/cli/traject-cli),
# TRAJECT_CLI_AVANT (the other one; none: this one alone), REPETITIONS
# (default 3), GRAINE (default 1), DELAI (seconds a run may take, default
# 600).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets python3-numpy

CLI=$(realpath -m "${TRAJECT_CLI:-build/src/cli/traject-cli}")
CLIS=("$CLI")
[ -n "${TRAJECT_CLI_AVANT:-}" ] && CLIS=("$(realpath -m "$TRAJECT_CLI_AVANT")" "$CLI")
REPETITIONS=${REPETITIONS:-3}
GRAINE=${GRAINE:-1}
DELAI=${DELAI:-600}
COTES=("$@")
[ ${#COTES[@]} -eq 0 ] && COTES=(256 512)
DOSSIER=$(mktemp -d)
trap 'rm -rf "$DOSSIER"' EXIT

/usr/bin/python3 - "$DOSSIER" "$GRAINE" "${COTES[@]}" <<'PY'
import struct, sys
import numpy as np
dossier, graine, cotes = sys.argv[1], int(sys.argv[2]), [int(c) for c in sys.argv[3:]]
def bmp(chemin, masque):
    h, w = masque.shape
    a = np.zeros((h, w, 3), np.uint8)
    a[masque] = (0, 255, 255)
    pas = (w * 3 + 3) // 4 * 4
    with open(chemin, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 54 + pas * h, 0, 0, 54))
        f.write(struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, pas * h, 0, 0, 0, 0))
        for y in range(h - 1, -1, -1):
            f.write(a[y].tobytes() + b'\0' * (pas - w * 3))
for n in cotes:
    alea = np.random.default_rng(graine)
    y, x = np.mgrid[0:n, 0:n]
    damier = (x + y) % 2 == 0
    bmp(f'{dossier}/damier{n}.bmp', damier)
    bmp(f'{dossier}/bruit{n}.bmp', alea.random((n, n)) < 0.5)
    bmp(f'{dossier}/damier_troue{n}.bmp', damier & (alea.random((n, n)) < 0.98))
PY

temps() {  # CLI PICTURE OPTIONS...: the engine's ms, or "-" past DELAI
  local sortie
  sortie=$(timeout "$DELAI" "$1" trace-all "${@:2}" 2>&1 >/dev/null) || { echo -; return; }
  sed -n 's/.* en \([0-9]*\),\([0-9]\) ms.*/\1.\2/p' <<<"$sortie"
}
mediane() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "-"}'; }

for n in "${COTES[@]}"; do
  for image in damier bruit damier_troue; do
    for facon in "" "--etendu" "--tolerance 3"; do
      declare -A t=()
      for ((r = 0; r < REPETITIONS; ++r)); do
        for c in "${!CLIS[@]}"; do
          # shellcheck disable=SC2086
          t[$c]+=" $(temps "${CLIS[$c]}" "$DOSSIER/$image$n.bmp" $facon)"
        done
      done
      ligne="$image $n ${facon:-exact}:"
      for c in "${!CLIS[@]}"; do ligne+=" $(mediane <<<"${t[$c]}") ms"; done
      echo "$ligne"
      unset t
    done
  done
done
