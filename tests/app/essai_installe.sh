#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A normal user's first run of the installed window: installs the build
# into a scratch prefix that the user cannot write, puts the test program
# beside the installed traject, and runs it offscreen as that user, from
# a home folder of its own, as a desktop starts the program from its
# entry. Root's tests drop to nobody; another user's make the prefix
# read-only. Nothing may be written into the prefix.
#   essai_installe.sh BUILD TEST_PROGRAM
set -eu
construction=$1
programme=$2
racine=$(mktemp -d /tmp/traject-installe.XXXXXX)
nettoie() { chmod -R u+w "$racine" 2>/dev/null || true; rm -rf "$racine"; }
trap nettoie EXIT
chmod 755 "$racine"
prefixe=$racine/prefixe
maison=$racine/maison
cmake --install "$construction" --prefix "$prefixe" >/dev/null
cp "$programme" "$prefixe/bin/"
mkdir -p "$maison"
if [ "$(id -u)" = 0 ]; then
  chown nobody "$maison"
  utilisateur="setpriv --reuid=nobody --regid=nogroup --clear-groups"
else
  chmod -R a-w "$prefixe"
  utilisateur=""
fi
etat() { find "$prefixe" -printf '%p %s %T@ %m\n' | sort; }
etat > "$racine/avant"
code=0
(cd "$maison" && env -i HOME="$maison" XDG_DATA_HOME="$maison/.local/share" PATH="$prefixe/bin:/usr/bin:/bin" \
  LANG="${LANG:-C.UTF-8}" QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  $utilisateur "$prefixe/bin/$(basename "$programme")") || code=$?
etat > "$racine/apres"
if ! diff "$racine/avant" "$racine/apres"; then
  echo "essai_installe : le programme a écrit dans le préfixe" >&2
  code=1
fi
exit "$code"
