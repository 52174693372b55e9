#!/usr/bin/env bash
# The flood benchmark of the whole client: Selk.exe under Wine on a private Xvfb,
# against ../shared/bench/floodserver.py on loopback. Not a test.
#   bench/flood_client.sh [LINES] [logging yes|no] [extra Data.dat lines...]
# Prints the server's result line (lines per second, VmRSS before/after, VmHWM).
# With SELK_FLOOD_TLS=yes the same flood comes over TLS (bench/tls_flood_front.py
# in front of the flood server, a certificate made here and pinned in Data.dat).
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
if [ "${SELK_FLOOD_TLS:-no}" = yes ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 2 -addext subjectAltName=DNS:localhost \
    -keyout "$work/tls.key" -out "$work/tls.crt" >/dev/null 2>&1
  print=$(openssl x509 -in "$work/tls.crt" -noout -fingerprint -sha256 | cut -d= -f2 | tr -d : | tr A-F a-f)
  printf "server.1 = 'localhost';\r\nserver.1.group = '0';\r\nserver.1.addr = 'localhost';\r\n" >>"$folder/Data.dat"
  printf "server.1.port = '%s';\r\nserver.1.fingerprint = '%s';\r\n" "$port" "$print" >>"$folder/Data.dat"
  python3 "$root/bench/tls_flood_front.py" "$port" "$lines" "$work/tls.crt" "$work/tls.key" --server "$server" \
    --ready-file "$ready" >"$work/result.txt" &
  url="ircs://localhost:$port/bench"
else
  python3 "$server" "$port" "$lines" 300 --ready-file "$ready" >"$work/result.txt" &
  url="irc://127.0.0.1:$port/bench"
fi
server_pid=$!
for _ in $(seq 1 100); do [ -e "$ready" ] && break; sleep 0.1; done
(cd "$folder" && exec wine Selk.exe "--url=$url") >/dev/null 2>&1 &
client_pid=$!
wait "$server_pid" || true
server_pid=
cat "$work/result.txt"
