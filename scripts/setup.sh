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
  fonts-liberation fonts-dejavu-core
  desktop-file-utils lintian
  parallel
)

installe_paquets "${PAQUETS[@]}"

# TRAJECT_PRESET names a preset of CMakePresets.json: normal (build/, the
# default) or sanitizer (build-asan/). Arguments go to cmake.
cmake --preset "${TRAJECT_PRESET:-normal}" "$@"
cmake --build --preset "${TRAJECT_PRESET:-normal}" -j "$(nproc)"
