#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds, and runs every test through ctest.
# Arguments go to cmake (for instance -DTRAJECT_WERROR=ON); TRAJECT_PRESET
# names the preset (normal by default, or sanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh "$@"
# The preset runs the window tests offscreen, stops sanitized builds at the
# first error, and gives 300 s to any test added without a time limit of
# its own, so that a hang fails with its name.
ctest --preset "${TRAJECT_PRESET:-normal}" -j "$(nproc)"
