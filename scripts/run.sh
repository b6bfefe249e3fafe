#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds the window (test.sh builds the rest), and
# starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
# QT_QPA_PLATFORM chooses where the window goes: X11 (xcb) and Wayland
# need a display, offscreen, vnc and the like do not.
case "${QT_QPA_PLATFORM:-}" in
  "" | xcb* | wayland*) besoin_affichage=1 ;;
  *) besoin_affichage=0 ;;
esac
if [ "$besoin_affichage" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'FIN'
Aucun affichage (ni DISPLAY ni WAYLAND_DISPLAY) : la fenêtre ne peut pas s'ouvrir ici.
Sans écran, lancez-la dans un affichage virtuel (paquet Debian xvfb) :
  xvfb-run -a scripts/run.sh
ou sans rien montrer : QT_QPA_PLATFORM=offscreen scripts/run.sh
FIN
  exit 1
fi
TRAJECT_CIBLES=traject scripts/setup.sh
exec build/src/app/traject "$@"
