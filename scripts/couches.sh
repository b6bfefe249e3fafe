#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floors of src/ (docs/architecture.md): each module includes only
# the modules below it, and the engine no Qt header. Lists every include
# that breaks the rule and fails; run by ctest as "couches".
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A permis=(
  [raster]=""
  [tracer]="raster"
  [suivi]="raster"
  [preparation]="raster"
  [measures]="raster"
  [repere]="raster"
  [imageio]="raster"
  [demos]="raster"
  [numerisation]="raster tracer suivi preparation measures"
  # tracer and preparation: the window still reaches past the door
  # (TNumeriseur's members), until the door takes a run's parameters.
  [app]="raster numerisation measures repere imageio demos tracer preparation"
  [cli]="raster numerisation measures repere imageio demos"
)
# Where Qt may be included outside app: the loader's Qt wrapper, the
# canvas, and the demonstration program.
qt_permis='^src/(imageio/(fichier_image_qt\.(h|cpp)|vue_image\.h)|demos/|cli/page_demo\.cpp|app/)'
echec=0
for module in "${!permis[@]}"; do
  while IFS=: read -r fichier ligne inclus; do
    cible=${inclus#*\"}
    cible=${cible%%/*}
    [ "$cible" = "$module" ] && continue
    case " ${permis[$module]} " in *" $cible "*) continue ;; esac
    echo "$fichier:$ligne: $module ne doit pas inclure $cible" >&2
    echec=1
  done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.inc' '^#include "[a-z_]+/' "src/$module" || true)
done
while IFS=: read -r fichier ligne inclus; do
  [[ "$fichier" =~ $qt_permis ]] && continue
  echo "$fichier:$ligne: le moteur n'inclut pas Qt ($inclus)" >&2
  echec=1
done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.inc' '^#include <Q' src || true)
exit "$echec"
