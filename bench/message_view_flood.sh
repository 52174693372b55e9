#!/usr/bin/env bash
# The message view's figures with a user's build: a stripped copy of Selk.exe in
# the flood of ../shared/bench/floodserver.py at 20,000 and 100,000 lines (lines
# per second, resident memory before and after, the peak), then the view's own
# repaint and jump figures in process. Not a test: it prints what it measured,
# each figure with the command that gave it.
#   bench/message_view_flood.sh [LINES...]      (default 20000 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(20000 100000)
work=${SELK_BENCH_WORK:-$root/build/bench-view}
mkdir -p "$work"
stripped="$work/Selk.exe"
x86_64-w64-mingw32-strip -o "$stripped" "$root/build/win/Selk.exe"
cp "$root/build/win/Selk.osk" "$work/" 2>/dev/null || true
echo "stripped exe: $(stat -c %s "$stripped") bytes ($(stat -c %s "$root/build/win/Selk.exe") unstripped)"

source scripts/lib/wine-env.sh
trap selk_cleanup EXIT
selk_start_xvfb
for lines in "${counts[@]}"; do
  command="SELK_EXE=$stripped bench/flood_client.sh $lines"
  result=$(SELK_EXE="$stripped" SELK_BENCH_WORK="$work/flood" bench/flood_client.sh "$lines")
  echo "\$ $command"
  echo "$result"
  # Resident memory the lines added, per 10,000 lines kept.
  python3 - "$result" <<'PY'
import sys
fields = dict(p.split("=", 1) for p in sys.argv[1].split() if "=" in p)
try:
    lines = int(fields["lines"])
    grown = int(fields["rss_after_kb"]) - int(fields["rss_before_kb"])
    print("  per 10,000 lines: %.2f MB; peak %.1f MB; %s lines/s" % (
        grown / 1024 * 10000 / lines, int(fields["hwm_kb"]) / 1024, fields["lines_per_s"]))
except (KeyError, ValueError):
    print("  (no memory figures in the result)")
PY
done
paint="$root/build/win/chat_view_paint_bench.exe"
if [ -e "$paint" ]; then
  [ -n "${WINEPREFIX:-}" ] || export WINEPREFIX="$work/flood/prefix" WINEDEBUG=-all WINEARCH=win64
  echo "\$ wine build/win/chat_view_paint_bench.exe 100000"
  wine "$paint" 100000 2>/dev/null
fi
