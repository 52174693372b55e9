# Sourced by scripts/test and scripts/run: a private Wine prefix and, when asked,
# a private Xvfb display. Every process started here is stopped by its PID.

selk_started_pids=()

selk_cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1 || true
  fi
  for pid in "${selk_started_pids[@]}"; do
    kill "$pid" >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
  done
  selk_started_pids=()
}

# Starts Xvfb on the first free display from :90 on and exports DISPLAY.
selk_start_xvfb() {
  local n=90
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do
    n=$((n + 1))
    [ $n -gt 190 ] && { echo "no free X display" >&2; return 1; }
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  selk_started_pids+=($!)
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${n}" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}

# A fresh prefix under the given folder; wineboot once (about 6 s).
#   selk_make_prefix FOLDER [unmanaged]
# Pass "unmanaged" for a display without a window manager (the private Xvfb): see
# selk_set_managed.
selk_make_prefix() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1
  if [ "${2:-}" = unmanaged ]; then selk_set_managed N; fi
  # A crash prints its backtrace and ends the process, instead of a dialog that
  # waits for a click nobody gives until the test's time runs out.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# The prefix in the folder when a run before made it, else a fresh one: benchmarks
# run again and again and need not pay wineboot each time.
#   selk_use_prefix FOLDER
selk_use_prefix() {
  if [ -d "$1" ]; then
    export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  else
    selk_make_prefix "$1" unmanaged
  fi
}

# Y: a window manager frames and places Wine's windows (the user's desktop).
# N: Wine does it itself. Without a window manager N is the right choice: a managed
# window waits for an answer that never comes, about a second each time it is
# shown or destroyed.
selk_set_managed() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$1" /f >/dev/null 2>&1 || true
}
