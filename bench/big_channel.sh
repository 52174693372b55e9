#!/usr/bin/env bash
# Selk.exe under Wine on a private Xvfb against the scripted big-channel server of
# bench/big_channel.py, on loopback. Not a test: it prints figures.
#   bench/big_channel.sh [--names N] [--joins N] [--quits N] [--netjoin N] [--limit S]
# SELK_EXE and SELK_PROBE name other builds to measure; the default is the stripped
# copy of build/win/Selk.exe that this script makes, as the release archive holds it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${SELK_BENCH_WORK:-$root/build/bench-big-channel}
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
python3 bench/big_channel.py --exe "$SELK_EXE" --probe "$probe" --work "$work/runs" "$@"
