#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the JPEG files of other encoders that the loader's tests read:
#   restarts.jpg            cjpeg (libjpeg-turbo-progs), a restart marker
#                           after every row of blocks: RST0 ... RST7, RST0
#   progressif_pil.jpg      PIL (python3-pil), progressive
#   progressif_im.jpg       ImageMagick (imagemagick), -interlace Plane
# The picture is 48 x 160, flat 16 x 16 blocks of neutral greys, which
# JPEG gives back exactly (one coefficient per block, no colour), so the
# tests compare every pixel: grey (7 * bx + 23 * by) * 9 mod 256 for the
# block at column bx, row by (chargement_test.cpp, GrisJpegAutres).
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp/blocs.ppm" <<'FIN'
import sys
w, h = 48, 160
rows = []
for y in range(h):
    for x in range(w):
        g = (7 * (x // 16) + 23 * (y // 16)) * 9 % 256
        rows.append(bytes((g, g, g)))
with open(sys.argv[1], "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (w, h) + b"".join(rows))
FIN
cjpeg -restart 1 -outfile restarts.jpg "$tmp/blocs.ppm"
/usr/bin/python3 -c "
import sys
from PIL import Image
Image.open(sys.argv[1]).save(sys.argv[2], 'JPEG', progressive=True, quality=75)
" "$tmp/blocs.ppm" progressif_pil.jpg
/usr/bin/convert "$tmp/blocs.ppm" -interlace Plane -quality 75 progressif_im.jpg
