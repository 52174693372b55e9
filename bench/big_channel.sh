#!/usr/bin/env bash
# Selk.exe under Wine on a private Xvfb against the scripted big-channel server of
# bench/big_channel.py, on loopback. Not a test: it prints figures.
#   bench/big_channel.sh [--names N] [--joins N] [--quits N] [--netjoin N] [--limit S]
# SELK_EXE and SELK_PROBE name other builds to measure (bench/lib/scripted_server_run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/scripted_server_run.sh
bench_scripted_server_run big_channel "${SELK_BENCH_WORK:-$(pwd)/build/bench-big-channel}" "$@"
