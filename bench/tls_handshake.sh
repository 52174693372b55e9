#!/usr/bin/env bash
# The TLS handshake plus the program's own certificate check on loopback, with a
# user's build (a stripped copy of Selk.exe): bench/tls_handshake.py under a
# private Xvfb and the benchmarks' Wine prefix. Not a test: it prints what it measured.
#   bench/tls_handshake.sh [RUNS]      (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${SELK_BENCH_WORK:-$root/build/bench-tls}
mkdir -p "$work"
stripped="$work/Selk.exe"
x86_64-w64-mingw32-strip -o "$stripped" "$root/build/win/Selk.exe"
source scripts/lib/wine-env.sh
trap selk_cleanup EXIT
selk_start_xvfb
selk_use_prefix "$work/flood/prefix"
echo "\$ bench/tls_handshake.sh ${1:-5}"
python3 bench/tls_handshake.py "$stripped" "$work/handshake" "${1:-5}"
