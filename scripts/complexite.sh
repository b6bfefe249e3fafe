#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's functions against .clang-tidy's cognitive complexity
# threshold. A function past it fails, unless scripts/complexite_admise.txt
# lists it at that complexity or more; a listed function that no longer
# needs its line fails too, so that the list only shrinks and says what
# is left to split. Needs a configured build (compile_commands.json),
# build/ by default or the folder given.
set -euo pipefail
cd "$(dirname "$0")/.."
construction="${1:-build}"
[ -f "$construction/compile_commands.json" ] || {
  echo "complexite.sh: pas de $construction/compile_commands.json (configurer d'abord)" >&2
  exit 2
}
admise=scripts/complexite_admise.txt
sortie=$(mktemp)
erreurs=$(mktemp)
trap 'rm -f "$sortie" "$erreurs"' EXIT
# One file per call: a file clang-tidy cannot read fails the run rather
# than passing for a file with no warning.
if ! git ls-files 'src/raster/*.cpp' 'src/tracer/*.cpp' 'src/suivi/*.cpp' 'src/preparation/*.cpp' \
  'src/measures/*.cpp' 'src/numerisation/*.cpp' |
  xargs -P "$(nproc)" -n 1 clang-tidy-14 -p "$construction" --quiet >"$sortie" 2>"$erreurs"; then
  cat "$erreurs" >&2
  exit 2
fi
# "fichier fonction complexité", the worst of a name's overloads.
trouvees=$(sed -nE "s|^$PWD/||; s|^([^:]+):[0-9]+:[0-9]+: warning: function '([^']+)' has cognitive complexity of ([0-9]+).*|\1 \2 \3|p" \
  "$sortie" | sort -k1,1 -k2,2 -k3,3nr | sort -s -u -k1,2)
echec=0
while read -r fichier fonction valeur; do
  [ -n "$fichier" ] || continue
  permis=$(awk -v f="$fichier" -v g="$fonction" '$1 == f && $2 == g { print $3 }' "$admise")
  if [ -z "$permis" ]; then
    echo "$fichier: $fonction a une complexité cognitive de $valeur (seuil de .clang-tidy)" >&2
    echec=1
  elif [ "$valeur" -gt "$permis" ]; then
    echo "$fichier: $fonction est passée de $permis à $valeur" >&2
    echec=1
  fi
done <<<"$trouvees"
while read -r fichier fonction permis; do
  case "$fichier" in '' | '#'*) continue ;; esac
  valeur=$(awk -v f="$fichier" -v g="$fonction" '$1 == f && $2 == g { print $3 }' <<<"$trouvees")
  if [ -z "$valeur" ]; then
    echo "$admise: $fichier $fonction est sous le seuil : retirer sa ligne" >&2
    echec=1
  elif [ "$valeur" -lt "$permis" ]; then
    echo "$admise: $fichier $fonction est à $valeur : abaisser sa ligne ($permis)" >&2
    echec=1
  fi
done <"$admise"
exit "$echec"
