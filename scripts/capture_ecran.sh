#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshots of the docs under Xvfb:
#   docs/fenetre.png       the examples page shown and the chain of crossings
#                          digitized (the README's)
#   docs/grande_image.png  an 8000 x 6000 picture loaded, its rectangle
#                          digitized, the view scrolled to its bottom left
#   docs/resultats.png     the result panel of that run, twice the size
#   docs/trace_reel_apres.png  docs/trace_reel.jpg loaded, "Suivi étendu"
#                          checked, tolerance 60, a release on the red curve
# Arguments name the ones to make (fenetre, grande_image, trace_reel_apres;
# resultats comes with grande_image); none makes them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/paquets.sh
installe_paquets xvfb xauth x11-apps imagemagick xdotool

dossier=$(mktemp -d)
xvfb=""
traject=""
trap 'kill $traject $xvfb 2>/dev/null || true; rm -rf "$dossier"' EXIT
# The window saves its pages beside its executable: run a copy elsewhere.
cp build/src/app/traject "$dossier/"

# A fresh X server of the size given and the window on it. Without a window
# manager the window covers the screen from (0, 0); the picture control
# starts at x = 109 and the bottom panel, 51 high, ends the screen.
lance() {
  arrete
  affichage=":$((90 + RANDOM % 100))"
  Xvfb "$affichage" -screen 0 "$1x$2x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY="$affichage"
  hauteur=$2
  sleep 1
  (cd "$dossier" && exec ./traject >/dev/null 2>&1) &
  traject=$!
  for _ in $(seq 50); do xdotool search --name F_Contour >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 1
}
arrete() {
  kill $traject $xvfb 2>/dev/null || true
  wait $traject $xvfb 2>/dev/null || true
  traject=""
  xvfb=""
}
ecran() { xwd -root -silent | convert xwd:- "$@"; }
image() { xdotool mousemove $((109 + $1)) "$2"; }
# Loads a picture through the open dialog, whose name box has the focus.
charge() {
  xdotool mousemove 54 18 click 1
  sleep 1.5
  xdotool type --delay 10 "$1"
  xdotool key Return
}

fenetre() {
  lance 1280 800
  # "Exemples de traj", then a release on the chain of crossings.
  xdotool mousemove 54 41 click 1
  sleep 1
  image 10 385
  xdotool click 1
  sleep 1
  ecran docs/fenetre.png
  echo "docs/fenetre.png"
}

grande_image() {
  lance 1280 800
  # A yellow rectangle 7800 x 5800 in an 8000 x 6000 picture.
  convert -size 8000x6000 xc:black +antialias -fill none -stroke '#FFFF00' -strokewidth 1 \
    -draw "rectangle 100,100 7900,5900" -type TrueColor "BMP3:$dossier/grande.bmp"
  charge "$dossier/grande.bmp"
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
}

trace_reel_apres() {
  # Just wide enough for the plot (640 x 440) and high enough for the left
  # column (672 with the bottom panel), which would scroll otherwise.
  lance 800 680
  charge "$PWD/docs/trace_reel.jpg"
  sleep 2
  # "Suivi étendu", then the tolerance (the bottom panel's controls sit at
  # its 24th row), then a release on the red curve where it falls steeply.
  local rangee=$((hauteur - 51 + 24))
  xdotool mousemove 128 $rangee click 1
  sleep 0.3
  xdotool mousemove 300 $rangee click 1
  xdotool key ctrl+a
  xdotool type --delay 10 60
  xdotool key Tab
  sleep 0.3
  image 300 218
  xdotool click 1
  # The cursor's caption stays beside the release, in the plot's blank part.
  sleep 1.5
  ecran docs/trace_reel_apres.png
  echo "docs/trace_reel_apres.png"
}

[ $# -gt 0 ] || set -- fenetre grande_image trace_reel_apres
for c in "$@"; do
  case "$c" in
    fenetre | grande_image | trace_reel_apres) "$c" ;;
    *) echo "capture inconnue : $c (fenetre, grande_image, trace_reel_apres)" >&2; exit 2 ;;
  esac
done
