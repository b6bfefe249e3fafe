#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites tests/empreintes_etendu/empreintes_etendu.txt, the recorded
# results of the extended following, from the current build. Run it only
# when a change of results is meant, and commit the file alone, saying why
# the results changed.
#   scripts/empreintes_etendu.sh                 rewrites the file
#   scripts/empreintes_etendu.sh --detaille NOM  prints every run of one
#                                                picture (compare two builds
#                                                with diff)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
[ -d "$build" ] || scripts/setup.sh
cmake --build "$build" --target test_empreintes_etendu -j "$(nproc)" >/dev/null
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--detaille" ]; then
  [ $# -ge 2 ] || { echo "scripts/empreintes_etendu.sh --detaille NOM : nom d'image attendu" >&2; exit 2; }
  exec "$build/tests/empreintes_etendu/test_empreintes_etendu" --detaille "$2"
fi
"$build/tests/empreintes_etendu/test_empreintes_etendu" --regenere tests/empreintes_etendu/empreintes_etendu.txt
git --no-pager diff --stat -- tests/empreintes_etendu/empreintes_etendu.txt 2>/dev/null || true
