#!/usr/bin/env bash
# Runs a Win32 test in a Wine prefix of its own whose screen has the given DPI
# (Wine 8 reads LogPixels under HKCU\Control Panel\Desktop when a process
# starts). The prefix is made once under FOLDER and kept for the next run; the
# display is the caller's (scripts/lib/on-desktop's). Its wineserver is stopped
# when the test ends.
#   at_dpi.sh DPI FOLDER COMMAND [ARGUMENTS]
set -uo pipefail
dpi=$1 folder=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/wine-env.sh"
prefix="$folder/dpi-$dpi"
# Two runs at once (a test run twice by CTest) make the prefix in turn.
exec 9>"$folder.dpi-$dpi.lock" 2>/dev/null || { mkdir -p "$folder" && exec 9>"$folder.dpi-$dpi.lock"; }
flock 9
if [ ! -s "$prefix/dpi" ] || [ "$(cat "$prefix/dpi")" != "$dpi" ]; then
  selk_make_prefix "$prefix" unmanaged
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1 || true
  echo "$dpi" >"$prefix/dpi"
else
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
fi
SELK_EXPECT_DPI=$dpi "$@"
status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
