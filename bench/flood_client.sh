#!/usr/bin/env bash
# The flood benchmark of the whole client: Selk.exe under Wine on a private Xvfb,
# against ../shared/bench/floodserver.py on loopback. Not a test.
#   bench/flood_client.sh [LINES] [logging yes|no] [extra Data.dat lines...]
# Prints the server's result line (lines per second, VmRSS before/after, VmHWM).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
lines=${1:-20000}
logging=${2:-no}
shift $(( $# > 2 ? 2 : $# )) || true
server=${SELK_FLOODSERVER:-$root/../shared/bench/floodserver.py}
exe=${SELK_EXE:-$root/build/win/Selk.exe}
work=${SELK_BENCH_WORK:-$root/build/bench-flood}

source scripts/lib/wine-env.sh
client_pid=
server_pid=
stop_all() {
  for pid in $client_pid $server_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  selk_cleanup
}
trap stop_all EXIT
[ -n "${DISPLAY:-}" ] || selk_start_xvfb
selk_use_prefix "$work/prefix"
folder="$work/client"
rm -rf "$folder"
mkdir -p "$folder"
cp "$exe" "$folder/"
cp "$(dirname "$exe")/Selk.osk" "$folder/" 2>/dev/null || true
{
  printf "options.charset = 'utf-8';\r\nlogging.enable = '%s';\r\n" "$logging"
  printf "irc.nick.0 = 'bencher';\r\nirc.nick.1 = 'bencher_';\r\n"
  for extra in "$@"; do printf '%s\r\n' "$extra"; done
} >"$folder/Data.dat"

port=$((20000 + RANDOM % 20000))
ready="$work/ready"
rm -f "$ready"
python3 "$server" "$port" "$lines" 300 --ready-file "$ready" >"$work/result.txt" &
server_pid=$!
for _ in $(seq 1 100); do [ -e "$ready" ] && break; sleep 0.1; done
(cd "$folder" && exec wine Selk.exe "--url=irc://127.0.0.1:$port/bench") >/dev/null 2>&1 &
client_pid=$!
wait "$server_pid" || true
server_pid=
cat "$work/result.txt"
