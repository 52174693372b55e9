# Sourced by the benchmarks that run Selk.exe under Wine on a private Xvfb against
# a scripted server of bench/NAME.py on loopback: one place for choosing the build
# to measure, the display and the prefix.
#   bench_scripted_server_run NAME WORK [ARGUMENTS]
# SELK_EXE and SELK_PROBE name other builds to measure; the default is the stripped
# copy of build/win/Selk.exe made here, as the release archive holds it.
bench_scripted_server_run() {
  local name=$1 work=$2
  shift 2
  mkdir -p "$work"
  if [ -z "${SELK_EXE:-}" ]; then
    mkdir -p "$work/release"
    x86_64-w64-mingw32-strip -o "$work/release/Selk.exe" build/win/Selk.exe
    cp build/win/*.osk "$work/release/" 2>/dev/null || true
    SELK_EXE=$work/release/Selk.exe
  fi
  local probe=${SELK_PROBE:-$(pwd)/build/win/selkprobe.exe}
  source scripts/lib/wine-env.sh
  trap selk_cleanup EXIT
  [ -n "${DISPLAY:-}" ] || selk_start_xvfb
  selk_use_prefix "$work/prefix"
  python3 "bench/$name.py" --exe "$SELK_EXE" --probe "$probe" --work "$work/runs" "$@"
}
