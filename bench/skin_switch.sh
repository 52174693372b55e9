#!/usr/bin/env bash
# Selk.exe under Wine on a private Xvfb, in channels filled by the scripted server of
# bench/skin_switch.py, switching skins through the settings dialog. Not a test.
#   bench/skin_switch.sh [--channels N] [--lines N] [--members N] [--switches N] [--skin NAME]...
# SELK_EXE and SELK_PROBE name other builds to measure (bench/lib/scripted_server_run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/scripted_server_run.sh
bench_scripted_server_run skin_switch "${SELK_BENCH_WORK:-$(pwd)/build/bench-skin-switch}" "$@"
