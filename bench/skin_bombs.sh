#!/usr/bin/env bash
# Peak memory of a user's build (a stripped copy of Selk.exe) with skin files that
# inflate hugely: bench/skin_bombs.py under a private Xvfb and the benchmarks' Wine
# prefix. Not a test: it prints what it measured.
#   bench/skin_bombs.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${SELK_BENCH_WORK:-$root/build/bench-skin}
mkdir -p "$work"
stripped="$work/Selk.exe"
x86_64-w64-mingw32-strip -o "$stripped" "$root/build/win/Selk.exe"
source scripts/lib/wine-env.sh
trap selk_cleanup EXIT
selk_start_xvfb
selk_use_prefix "$work/prefix"
echo "\$ bench/skin_bombs.sh"
python3 bench/skin_bombs.py "$stripped" "$root/build/win/selkprobe.exe" "$root/build/win/Selk.osk" "$work/runs"
