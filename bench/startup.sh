#!/usr/bin/env bash
# Start-up of Selk.exe under Wine on a private Xvfb against the floor, a bare
# Win32 window built here with MinGW, in the same run and interleaved: the time
# from starting each program to its painted main window (its first wait for input
# with nothing left to handle), its working set a second later, and for Selk.exe
# the time until it sends JOIN to a server on 127.0.0.1. Not a test: it prints
# figures, the median of the rounds and the goals beside them.
#   bench/startup.sh [ROUNDS]
# SELK_EXE names another build; the default is the release build's stripped
# Selk.exe (scripts/package makes it), else a stripped copy of build/win/Selk.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-7}
work=${SELK_BENCH_WORK:-$root/build/bench-startup}
mkdir -p "$work/client"
cxx=(x86_64-w64-mingw32-g++ -O2 -municode -static)
"${cxx[@]}" -mwindows -o "$work/floor_window.exe" bench/startup/floor_window.cpp
"${cxx[@]}" -o "$work/launch_timer.exe" bench/startup/launch_timer.cpp -lws2_32 -lpsapi
if [ -z "${SELK_EXE:-}" ]; then
  SELK_EXE=$(ls build/release/package/*/Selk.exe 2>/dev/null | head -1 || true)
  if [ -z "$SELK_EXE" ]; then
    x86_64-w64-mingw32-strip -o "$work/Selk.stripped.exe" build/win/Selk.exe
    SELK_EXE=$work/Selk.stripped.exe
  fi
fi
cp "$SELK_EXE" "$work/client/Selk.exe"
skin=$(dirname "$SELK_EXE")/Selk.osk
[ -f "$skin" ] && cp "$skin" "$work/client/"
echo "Selk.exe: $SELK_EXE"

source scripts/lib/wine-env.sh
trap selk_cleanup EXIT
[ -n "${DISPLAY:-}" ] || selk_start_xvfb
selk_use_prefix "$work/prefix"
wineserver -p0 >/dev/null 2>&1 || true   # one server for every round, as on a desktop

winpath() { echo "Z:$(realpath "$1" | tr / '\\')"; }
launcher=$work/launch_timer.exe
data=$work/client/Data.dat
# No connection for the window and its memory; the irc:// address of the JOIN run
# connects by itself.
settings() {
  printf "irc.nick.0 = 'bencher';\r\noptions.firststartup = 'no';\r\n%s" "$1" > "$data"
}
for round in $(seq "$rounds"); do
  wine "$launcher" "$(winpath "$work/floor_window.exe")" | sed 's/^/floor /'
  settings "options.connectonstartup = 'no';"
  (cd "$work/client" && wine "$launcher" "$(winpath Selk.exe)") | sed 's/^/window /'
  settings ""
  (cd "$work/client" && wine "$launcher" --irc "$(winpath Selk.exe)" "--url=irc://127.0.0.1:%PORT%/bench") | sed 's/^/join /'
done > "$work/rounds.txt"
python3 - "$work/rounds.txt" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    kind, *fields = line.split()
    runs.setdefault(kind, []).append({k: float(v) for k, v in (f.split("=") for f in fields)})
def median(kind, key):
    return statistics.median(r[key] for r in runs[kind])
floor_ms, floor_mb = median("floor", "window_ms"), median("floor", "working_set_mb")
window_ms, window_mb = median("window", "window_ms"), median("window", "working_set_mb")
join_ms = median("join", "join_ms")
print(f"rounds: {len(runs['floor'])} (medians)")
print(f"floor (bare window): painted after {floor_ms:.0f} ms, working set {floor_mb:.1f} MB")
print(f"Selk.exe: painted main window after {window_ms:.0f} ms ({window_ms / floor_ms:.2f}x the floor; goal under 1.5x), "
      f"idle working set {window_mb:.1f} MB (floor + {window_mb - floor_mb:.1f} MB; goal under + 8 MB)")
print(f"Selk.exe: JOIN sent after {join_ms:.0f} ms ({join_ms - window_ms:+.0f} ms against the window; goal under +50 ms)")
PY
