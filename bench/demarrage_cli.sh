#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# traject-cli's start (--version, --help) against /bin/true, its fixed
# resident memory, and a trace of compare_opencv.sh's 1024 spiral end to
# end, side by side in one run (build/bench/bench_demarrage, the programs
# taking turns), as ratios. With TRAJECT_CLI_AVANT=path/to/traject-cli
# (another build, the one before a change), its figures and the ratios
# against it too.
# Usage: bench/demarrage_cli.sh [REPETITIONS]      (default 20)
# Environment: COEUR (the core every program runs on, default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets time
BANC=build/bench/bench_demarrage
if [ ! -x "$BANC" ]; then
  echo "demarrage_cli.sh : $BANC introuvable ; construisez d'abord (cmake --build build)." >&2
  exit 1
fi
sortie=$(mktemp)
trap 'rm -f "$sortie"' EXIT
taskset -c "${COEUR:-2}" "$BANC" --benchmark_repetitions="${1:-20}" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 --benchmark_format=json > "$sortie"
python3 - "$sortie" <<'PY'
import json, sys
res = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        res[b["run_name"].removesuffix("/real_time")] = (b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]],
                              b.get("rss_max_kio", 0) / 1024)
vrai = res["vrai"][0]
print("| Program | median wall time (ms) | against /bin/true | peak RSS (MiB) |")
print("|---|---:|---:|---:|")
for nom, (t, m) in res.items():
    print(f"| {nom} | {t:.3f} | {t / vrai:.2f} | {m:.1f} |")
for mesure in ("--version", "--help", "trace_spirale_1024"):
    a, n = res.get("cli_avant/" + mesure), res.get("cli/" + mesure)
    if a and n:
        print(f"{mesure}: time {n[0] / a[0]:.2f} x the other build, peak RSS {n[1] / a[1]:.2f} x")
PY
