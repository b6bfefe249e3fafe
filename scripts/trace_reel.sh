#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/trace_reel.jpg, the README's real-looking plot: a Matplotlib
# figure as people export them (antialiased curves 2 to 4 pixels wide, a
# grey grid, a legend, white background), written as JPEG at quality 75.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installe_paquets python3-matplotlib python3-numpy
# Debian's interpreter, the one python3-matplotlib installs into.
MPLBACKEND=Agg /usr/bin/python3 - docs/trace_reel.jpg <<'PY'
import sys
import numpy as np
import matplotlib.pyplot as plt
t = np.linspace(0, 10, 400)
fig, ax = plt.subplots(figsize=(6.4, 4.4), dpi=100)
ax.plot(t, 1.2 * np.exp(-0.25 * t) * np.sin(1.6 * t) + 1.0, color="tab:red", linewidth=2.5,
        label="mesure")
ax.plot(t, 0.12 * t + 0.4, color="tab:blue", linewidth=1.6, label="tendance")
ax.plot(t, 0.9 + 0.5 * np.cos(0.9 * t + 1), color="black", linewidth=1.0, label="modèle")
ax.set_xlabel("temps (s)")
ax.set_ylabel("position (m)")
ax.set_title("Essai n° 3")
ax.grid(True, color="#b0b0b0", linewidth=0.8)
ax.legend(loc="upper right")
fig.tight_layout()
fig.savefig(sys.argv[1], pil_kwargs={"quality": 75})
PY
echo "docs/trace_reel.jpg écrit."
