#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What traject-cli batch holds at its peak with and without --memoire: two
# lines at --jobs 2 on two large pictures, each a curve through every other
# row (the longest run a picture holds: its points, its JSON and its
# listing dwarf the picture). The peak resident size of each run, by
# /usr/bin/time, interleaved, medians of several, and the budget's
# estimate of one line for reference.
# Usage: bench/memoire_batch.sh [SIDE [BUDGET]]   (default: 4000 400M: at 4000,
# what one line takes before its output, 352 MB, and the other's picture
# kept; one line alone peaks at about 560 MiB, its output past the budget)
# Environment: TRAJECT_CLI (default build/src/cli/traject-cli), REPETITIONS
# (default 3), DOSSIER (where the pictures go, default a new folder in
# TMPDIR).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets time

CLI=$(realpath -m "${TRAJECT_CLI:-build/src/cli/traject-cli}")
REPETITIONS=${REPETITIONS:-3}
COTE=${1:-4000}
BUDGET=${2:-400M}
if [ ! -x "$CLI" ]; then
  echo "memoire_batch.sh : $CLI introuvable ; construisez d'abord traject-cli (cmake --build build)." >&2
  exit 1
fi
dossier=${DOSSIER:-$(mktemp -d)}
[ -n "${DOSSIER:-}" ] || trap 'rm -rf "$dossier"' EXIT
mkdir -p "$dossier"

# A 24-bit bitmap: yellow rows 1, 3, 5... joined at alternate ends.
/usr/bin/python3 - "$COTE" "$dossier/serpent.bmp" << 'EOF'
import struct, sys
n, nom = int(sys.argv[1]), sys.argv[2]
octets = (n * 3 + 3) // 4 * 4
noir = bytes(octets)
jaune = b"\0\0\0" + b"\0\xff\xff" * (n - 2) + b"\0\0\0" + bytes(octets - 3 * n)
def coin(x):
    r = bytearray(octets)
    r[3 * x:3 * x + 3] = b"\0\xff\xff"
    return bytes(r)
rangees = []
for y in range(n):
    if y % 2 == 1 and y + 1 < n:
        rangees.append(jaune)
    elif y % 2 == 0 and 2 <= y < n - 2:
        rangees.append(coin(n - 2 if (y // 2) % 2 == 1 else 1))
    else:
        rangees.append(noir)
with open(nom, "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 54 + octets * n, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, n, n, 1, 24, 0, octets * n, 2835, 2835, 0, 0))
    for r in reversed(rangees):
        f.write(r)
EOF
cp "$dossier/serpent.bmp" "$dossier/serpent2.bmp"
for i in 1 2; do
  nom="$dossier/serpent.bmp"
  [ "$i" = 2 ] && nom="$dossier/serpent2.bmp"
  printf '{"image": "%s", "x": 1, "y": 1, "listing": "%s/l%s.txt"}\n' "$nom" "$dossier" "$i"
done > "$dossier/liste.jsonl"
cat "$dossier/serpent.bmp" "$dossier/serpent2.bmp" > /dev/null

pic() {  # the peak resident size of one run, in KiB
  /usr/bin/time -f '%M' -o "$dossier/temps" "$CLI" batch "$dossier/liste.jsonl" --jobs 2 "$@" > /dev/null 2> "$dossier/err" ||
    { cat "$dossier/err" >&2; exit 1; }
  cat "$dossier/temps"
}
mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

echo "Deux lignes à --jobs 2, images de $COTE x $COTE (une courbe sur une rangée sur deux), $REPETITIONS fois :"
: > "$dossier/sans"
: > "$dossier/avec"
for _ in $(seq "$REPETITIONS"); do
  pic >> "$dossier/sans"
  pic --memoire "$BUDGET" >> "$dossier/avec"
done
sans=$(mediane < "$dossier/sans")
avec=$(mediane < "$dossier/avec")
echo "  sans --memoire      : pic de $((sans / 1024)) Mio"
echo "  --memoire $BUDGET : pic de $((avec / 1024)) Mio ($(awk -v a="$avec" -v s="$sans" 'BEGIN {printf "%.2f", a / s}') x)"
