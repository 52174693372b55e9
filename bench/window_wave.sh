#!/usr/bin/env bash
# Selk.exe under Wine on a private Xvfb against the scripted window-wave server of
# bench/window_wave.py, on loopback, that opens windows by the hundred. Not a test.
#   bench/window_wave.sh [--queries N] [--joins N] [--switches N] [--limit S]
# SELK_EXE and SELK_PROBE name other builds to measure (bench/lib/scripted_server_run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/scripted_server_run.sh
bench_scripted_server_run window_wave "${SELK_BENCH_WORK:-$(pwd)/build/bench-window-wave}" "$@"
