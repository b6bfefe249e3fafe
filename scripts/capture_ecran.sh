#!/usr/bin/env bash
# Makes the README's screenshot: the window under Xvfb, the examples page
# shown and the chain of crossings digitized, saved as docs/fenetre.png.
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
# "Exemples de traj", then a release on the chain of crossings.
xdotool mousemove 54 41 click 1
sleep 1
xdotool mousemove $((109 + 10)) 385 click 1
sleep 1
xwd -root -silent | convert xwd:- docs/fenetre.png
echo "docs/fenetre.png"
