#!/usr/bin/env bash
# The flood over TLS against the same flood on a plain link, with a user's build
# (a stripped copy of Selk.exe): bench/flood_client.sh both ways, each a few runs,
# both results printed, then the TLS cost against the plain link's median. Not a
# test: it prints what it measured.
#   bench/tls_flood.sh [LINES [RUNS]]      (default 100000 lines, 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
lines=${1:-100000}
runs=${2:-3}
work=${SELK_BENCH_WORK:-$root/build/bench-tls}
mkdir -p "$work"
stripped="$work/Selk.exe"
x86_64-w64-mingw32-strip -o "$stripped" "$root/build/win/Selk.exe"
cp "$root/build/win/Selk.osk" "$work/" 2>/dev/null || true

source scripts/lib/wine-env.sh
trap selk_cleanup EXIT
selk_start_xvfb
results="$work/results.txt"
: >"$results"
for run in $(seq 1 "$runs"); do
  for tls in no yes; do
    echo "\$ SELK_FLOOD_TLS=$tls SELK_EXE=$stripped bench/flood_client.sh $lines"
    result=$(SELK_FLOOD_TLS=$tls SELK_EXE="$stripped" SELK_BENCH_WORK="$work/flood" bench/flood_client.sh "$lines")
    echo "$result"
    echo "$tls $result" >>"$results"
  done
done
python3 - "$results" <<'PY'
import statistics, sys
runs = {"no": [], "yes": []}
for line in open(sys.argv[1]):
    tls, _, rest = line.partition(" ")
    fields = dict(p.split("=", 1) for p in rest.split() if "=" in p)
    if fields.get("status") == "ok":
        runs[tls].append((float(fields["seconds"]), float(fields.get("cpu_s") or "nan")))
if not runs["no"] or not runs["yes"]:
    sys.exit("no complete runs of both kinds")
for name, key in (("plain", "no"), ("TLS", "yes")):
    secs = statistics.median(s for s, _ in runs[key])
    cpu = statistics.median(c for _, c in runs[key])
    print("%-5s median of %d: %.2f s, client CPU %.2f s" % (name, len(runs[key]), secs, cpu))
plain = statistics.median(s for s, _ in runs["no"])
tls = statistics.median(s for s, _ in runs["yes"])
plain_cpu = statistics.median(c for _, c in runs["no"])
tls_cpu = statistics.median(c for _, c in runs["yes"])
print("TLS costs %+.1f%% in time, %+.1f%% in client CPU (goal: at most +20%%)" % (
    (tls / plain - 1) * 100, (tls_cpu / plain_cpu - 1) * 100))
PY
