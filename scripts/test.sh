#!/usr/bin/env bash
# Sets everything up, builds, and runs every test through ctest.
# Arguments go to cmake (for instance -DTRAJECT_SANITIZE=ON); TRAJECT_BUILD
# names the build folder (build by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh "$@"
# Window tests need no display.
export QT_QPA_PLATFORM=offscreen
# Sanitized builds stop at the first error, leaks included.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# Every test has a time limit of its own; --timeout is the limit of any
# test added without one, so that a hang fails with its name.
ctest --test-dir "${TRAJECT_BUILD:-build}" --output-on-failure --timeout 300 -j "$(nproc)"
