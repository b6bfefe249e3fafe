#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshots of the docs under Xvfb:
#   docs/fenetre.png       the examples page shown and the chain of crossings
#                          digitized (the README's)
#   docs/grande_image.png  an 8000 x 6000 picture loaded, its rectangle
#                          digitized, the view scrolled to its bottom left
#   docs/resultats.png     the result panel of that run, twice the size
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/paquets.sh
installe_paquets xvfb xauth x11-apps imagemagick xdotool

affichage=":$((90 + RANDOM % 100))"
Xvfb "$affichage" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
dossier=$(mktemp -d)
trap 'kill "$traject" "$xvfb" 2>/dev/null || true; rm -rf "$dossier"' EXIT
export DISPLAY="$affichage"
sleep 1
# The window saves its pages beside its executable: run a copy elsewhere.
cp build/src/app/traject "$dossier/"
(cd "$dossier" && ./traject >/dev/null 2>&1) &
traject=$!
for _ in $(seq 50); do xdotool search --name F_Contour >/dev/null 2>&1 && break; sleep 0.2; done
sleep 1
ecran() { xwd -root -silent | convert xwd:- "$@"; }
# Without a window manager the window covers the screen from (0, 0); the
# picture control starts at x = 109.
image() { xdotool mousemove $((109 + $1)) "$2"; }

# "Exemples de traj", then a release on the chain of crossings.
xdotool mousemove 54 41 click 1
sleep 1
image 10 385
xdotool click 1
sleep 1
ecran docs/fenetre.png
echo "docs/fenetre.png"

# A yellow rectangle 7800 x 5800 in an 8000 x 6000 picture, loaded through
# the open dialog, whose name box has the focus.
convert -size 8000x6000 xc:black +antialias -fill none -stroke '#FFFF00' -strokewidth 1 \
  -draw "rectangle 100,100 7900,5900" -type TrueColor "BMP3:$dossier/grande.bmp"
xdotool mousemove 54 18 click 1
sleep 1.5
xdotool type --delay 10 "$dossier/grande.bmp"
xdotool key Return
sleep 4
# A release on its left side, then the wheel down to the bottom and the
# cursor over the bottom side, where the caption gives picture pixels.
image 100 500
xdotool click 1
sleep 2
xdotool click --repeat 100 --delay 5 5
sleep 0.5
# Scrolled to the bottom, the view's last row is the picture's: the view is
# 800 - 51 - 14 (the bar) rows high, so row 5900 is at 5900 - (6000 - 735).
image 301 $((5900 - (6000 - 735)))
sleep 0.2
image 300 $((5900 - (6000 - 735)))
sleep 0.5
ecran docs/grande_image.png
echo "docs/grande_image.png"
ecran -crop 109x300+0+200 +repage -scale 200% docs/resultats.png
echo "docs/resultats.png"
