#!/usr/bin/env bash
# Installs the Debian packages traject needs, then configures and builds it.
# Used by run.sh and test.sh; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh

PAQUETS=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  desktop-file-utils
)

installe_paquets "${PAQUETS[@]}"

options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# CI: warnings are errors.
if [ "${CI:-}" = "true" ]; then options+=(-DTRAJECT_WERROR=ON); fi
cmake -S . -B "${TRAJECT_BUILD:-build}" "${options[@]}" "$@"
cmake --build "${TRAJECT_BUILD:-build}" -j "$(nproc)"
