#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each for a bounded time, one after
# the other.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 60 s, every target)
# FUZZ_WORKERS=N runs each target on N processes (libFuzzer's -fork), which
# go on past a crash and keep each one; JOBS is the build's parallelism.
# Targets: chargement (bytes to the picture loader, then the tracer),
#          traceur (small pictures and clicks to the tracer),
#          etendu (clicks the extended way and with a tolerance, their JSON),
#          toutes (trace-all exact, extended and with a tolerance),
#          jpeg (bytes read as a .jpg file, then clicked),
#          lot (a batch line run on a small picture),
#          lignes (batch lists through the line reader and the parser).
# Seeds come from fuzz/corpus/TARGET; what the run learns stays in
# build-fuzz/corpus/TARGET, crashes in build-fuzz/artefacts/.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
duree="${1:-60}"
shift || true
cibles=("$@")
[ ${#cibles[@]} -eq 0 ] && cibles=(chargement traceur etendu toutes jpeg lot lignes)
case "$duree" in '' | *[!0-9]*) echo "fuzz.sh: durée en secondes attendue, pas « $duree »" >&2; exit 2 ;; esac
ouvriers="${FUZZ_WORKERS:-1}"
case "$ouvriers" in '' | *[!0-9]* | 0) echo "fuzz.sh: FUZZ_WORKERS attend un nombre de processus, pas « $ouvriers »" >&2; exit 2 ;; esac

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
  parallele=()
  [ "$ouvriers" -gt 1 ] && parallele=(-fork="$ouvriers" -ignore_crashes=1)
  echo "== fuzz_$cible pendant $duree s sur $ouvriers processus"
  if ! "$construction/fuzz/fuzz_$cible" "${parallele[@]}" -max_total_time="$duree" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$construction/artefacts/$cible-" \
      "$corpus" "$racine/fuzz/corpus/$cible" 2> "$construction/fuzz_$cible.log"; then
    echec=1
  fi
  if grep -q 'ERROR: \|runtime error\|deadly signal' "$construction/fuzz_$cible.log"; then
    echec=1
    grep -A30 'ERROR: \|runtime error\|deadly signal' "$construction/fuzz_$cible.log" | head -60 >&2 || true
    echo "fuzz_$cible : plantage, entrées dans $construction/artefacts/$cible-*" >&2
  fi
  # Executions: the final stats of one process, or the last count of a fork run.
  grep '^stat::number_of_executed_units\|^Done' "$construction/fuzz_$cible.log" ||
    grep -o '^#[0-9]*' "$construction/fuzz_$cible.log" | tail -1 | sed 's/^#/exécutions : /' || true
done
exit "$echec"
