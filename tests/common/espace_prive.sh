#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program; for root, in a private mount namespace, so that the
# test can mount one of its own folders read-only (root writes through
# permissions) without touching the machine's mounts.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  TRAJECT_ESPACE_PRIVE=1
  export TRAJECT_ESPACE_PRIVE
  exec unshare -m --propagation private "$@"
fi
exec "$@"
