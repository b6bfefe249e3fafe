#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages traject needs, then configures and builds it.
# Used by run.sh and test.sh; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh

PAQUETS=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libtesseract-dev tesseract-ocr-eng
  libpng-dev libjpeg62-turbo-dev
  libfontconfig-dev fonts-liberation fonts-dejavu-core
  desktop-file-utils lintian
  parallel
)

installe_paquets "${PAQUETS[@]}"

# TRAJECT_PRESET names a preset of CMakePresets.json: normal (build/, the
# default) or sanitizer (build-asan/). Arguments go to cmake.
# TRAJECT_CIBLES, when set, names the only targets built (run.sh: traject).
cmake --preset "${TRAJECT_PRESET:-normal}" "$@"
cibles=()
[ -n "${TRAJECT_CIBLES:-}" ] && read -r -a cibles <<<"--target $TRAJECT_CIBLES"
cmake --build --preset "${TRAJECT_PRESET:-normal}" -j "$(nproc)" "${cibles[@]}"
