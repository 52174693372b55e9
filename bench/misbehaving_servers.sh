#!/usr/bin/env bash
# Selk.exe under Wine on a private Xvfb against the scripted misbehaving servers of
# bench/misbehaving_servers.py, on loopback. Not a test: it prints figures.
#   bench/misbehaving_servers.sh [nick-refusals] [ctcp-flood] [redirect]
# SELK_EXE and SELK_PROBE name other builds to measure (default build/win).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
exe=${SELK_EXE:-$root/build/win/Selk.exe}
probe=${SELK_PROBE:-$(dirname "$exe")/selkprobe.exe}
work=${SELK_BENCH_WORK:-$root/build/bench-misbehaving}

source scripts/lib/wine-env.sh
trap selk_cleanup EXIT
[ -n "${DISPLAY:-}" ] || selk_start_xvfb
selk_use_prefix "$work/prefix"
python3 bench/misbehaving_servers.py --exe "$exe" --probe "$probe" --work "$work/runs" "$@"
