#!/usr/bin/env bash
# Selk.exe under Wine on a private Xvfb against the scripted window-wave server of
# bench/window_wave.py, on loopback, that opens windows by the hundred. Not a test.
#   bench/window_wave.sh [--queries N] [--joins N] [--switches N] [--limit S]
# SELK_EXE and SELK_PROBE name other builds to measure; the default is the stripped
# copy of build/win/Selk.exe that this script makes, as the release archive holds it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${SELK_BENCH_WORK:-$root/build/bench-window-wave}
mkdir -p "$work"
if [ -z "${SELK_EXE:-}" ]; then
  mkdir -p "$work/release"
  x86_64-w64-mingw32-strip -o "$work/release/Selk.exe" build/win/Selk.exe
  cp build/win/Selk.osk "$work/release/" 2>/dev/null || true
  SELK_EXE=$work/release/Selk.exe
fi
probe=${SELK_PROBE:-$root/build/win/selkprobe.exe}

source scripts/lib/wine-env.sh
trap selk_cleanup EXIT
[ -n "${DISPLAY:-}" ] || selk_start_xvfb
selk_use_prefix "$work/prefix"
python3 bench/window_wave.py --exe "$SELK_EXE" --probe "$probe" --work "$work/runs" "$@"
