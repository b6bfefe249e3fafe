#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 60 s, every target)
# Targets: chargement (bytes to the picture loader, then the tracer),
#          traceur (small pictures and clicks to the tracer).
# Seeds come from fuzz/corpus/TARGET; what the run learns stays in
# build-fuzz/corpus/TARGET, crashes in build-fuzz/artefacts/.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
duree="${1:-60}"
shift || true
cibles=("$@")
[ ${#cibles[@]} -eq 0 ] && cibles=(chargement traceur)
case "$duree" in '' | *[!0-9]*) echo "fuzz.sh: durée en secondes attendue, pas « $duree »" >&2; exit 2 ;; esac

. "$racine/scripts/paquets.sh"
installe_paquets clang libclang-rt-14-dev ninja-build

construction="$racine/build-fuzz"
(cd "$racine" && cmake --preset fuzz > /dev/null)
cmake --build "$construction" -j "${JOBS:-4}" --target $(printf 'fuzz_%s ' "${cibles[@]}")

mkdir -p "$construction/artefacts"
echec=0
for cible in "${cibles[@]}"; do
  corpus="$construction/corpus/$cible"
  mkdir -p "$corpus"
  echo "== fuzz_$cible pendant $duree s"
  if ! "$construction/fuzz/fuzz_$cible" -max_total_time="$duree" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$construction/artefacts/$cible-" \
      "$corpus" "$racine/fuzz/corpus/$cible" 2> "$construction/fuzz_$cible.log"; then
    echec=1
    grep -A30 'ERROR\|runtime error\|deadly signal' "$construction/fuzz_$cible.log" | head -60 >&2 || true
    echo "fuzz_$cible : plantage, entrée dans $construction/artefacts/" >&2
  fi
  grep '^stat::number_of_executed_units\|^Done' "$construction/fuzz_$cible.log" || true
done
exit "$echec"
