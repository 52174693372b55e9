# Sourced by scripts/test and scripts/run: a private Wine prefix and, when asked,
# a private Xvfb display. Every process started here is stopped by its PID.

selk_started_pids=()

selk_started_prefixes=()

selk_cleanup() {
  local prefix
  for prefix in "${selk_started_prefixes[@]}" "${WINEPREFIX:-}"; do
    [ -n "$prefix" ] && [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  done
  selk_started_prefixes=()
  for pid in "${selk_started_pids[@]}"; do
    kill "$pid" >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
  done
  selk_started_pids=()
}

# Starts Xvfb on the first free display from :90 on and exports DISPLAY. Xvfb
# itself takes the display's lock, so two runs that pick the same number at once
# do not share it: the one that lost tries the next number.
selk_start_xvfb() {
  local n=90 i pid
  while :; do
    while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do
      n=$((n + 1))
      [ $n -gt 190 ] && { echo "no free X display" >&2; return 1; }
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 1 100); do
      if [ -e "/tmp/.X11-unix/X${n}" ] && kill -0 "$pid" 2>/dev/null; then
        selk_started_pids+=("$pid")
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
    n=$((n + 1))
    [ $n -gt 190 ] && { echo "Xvfb did not start" >&2; return 1; }
  done
}

# The socket the prefix's wineserver listens on, in a folder named after the
# prefix's device and inode: under /tmp/.wine-UID, or (Debian's Wine) under the
# private /tmp folder whose name the prefix's file "wineserver" holds.
selk_wineserver_socket() {
  local base="/tmp/.wine-$(id -u)"
  [ -r "$1/wineserver" ] && base="/tmp/$(cat "$1/wineserver")"
  printf '%s/server-%x-%x/socket' "$base" "$(stat -c %d "$1")" "$(stat -c %i "$1")"
}

# Keeps one wineserver running for the prefix until selk_cleanup. Without it the
# server ends three seconds after the prefix's last process, and a program started
# in that moment meets a server on its way out.
selk_keep_wineserver() {
  wineserver -w >/dev/null 2>&1 || true
  wineserver -f -p >/dev/null 2>&1 &
  selk_started_pids+=($!)
  selk_started_prefixes+=("$WINEPREFIX")
  local socket i
  socket=$(selk_wineserver_socket "$WINEPREFIX")
  for i in $(seq 1 100); do
    [ -S "$socket" ] && return 0
    sleep 0.1
  done
  echo "the wineserver of $WINEPREFIX did not start" >&2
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

# The desktops the Win32 and end-to-end tests run on: N of them, each a Xvfb
# display and a Wine prefix of its own (so its own wineserver, foreground window,
# focus and hot keys), made side by side. Writes FOLDER/desktop-I.env for
# scripts/lib/on-desktop and FOLDER/resources.json for ctest --resource-spec-file,
# and exports SELK_DESKTOPS=FOLDER.
#   selk_make_desktops FOLDER N
selk_make_desktops() {
  local folder=$1 count=$2 i failed=0
  local -a displays=() makers=()
  rm -rf "$folder"
  mkdir -p "$folder"
  for ((i = 0; i < count; i++)); do
    selk_start_xvfb
    displays+=("$DISPLAY")
    ( DISPLAY=${displays[$i]} selk_make_prefix "$folder/prefix-$i" unmanaged ) &
    makers+=($!)
  done
  for i in "${makers[@]}"; do wait "$i" || failed=1; done
  [ $failed -eq 0 ] || { echo "a test prefix could not be made" >&2; return 1; }
  local spec='{"version": {"major": 1, "minor": 0}, "local": [{"desktop": ['
  for ((i = 0; i < count; i++)); do
    export WINEPREFIX="$folder/prefix-$i" DISPLAY=${displays[$i]}
    selk_keep_wineserver
    printf 'export WINEPREFIX=%q DISPLAY=%q\n' "$WINEPREFIX" "$DISPLAY" >"$folder/desktop-$i.env"
    if [ $i -gt 0 ]; then spec+=", "; fi
    spec+="{\"id\": \"$i\", \"slots\": 1}"
  done
  echo "$spec]}]}" >"$folder/resources.json"
  export SELK_DESKTOPS="$folder"
  # The first desktop is the default one for whatever runs outside CTest.
  source "$folder/desktop-0.env"
}
