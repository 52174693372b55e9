#!/usr/bin/env bash
# Runs a Win32 test in a Wine prefix of its own whose screen has the given DPI
# (Wine 8 reads LogPixels under HKCU\Control Panel\Desktop when a process
# starts). The prefix is made once under FOLDER and kept for the next run; the
# display is the caller's (scripts/lib/on-desktop's). Its wineserver is stopped
# when the test ends; the test's exit status is the script's.
#   at_dpi.sh DPI FOLDER COMMAND [ARGUMENTS]
set -uo pipefail
dpi=$1 folder=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/wine-env.sh"
prefix="$folder/dpi-$dpi"
# One run at a time holds the prefix (its wineserver is stopped at the end).
mkdir -p "$folder"
exec 9>"$folder/dpi-$dpi.lock"
flock 9
if [ ! -s "$prefix/dpi" ]; then
  selk_make_prefix "$prefix" unmanaged
  echo "$dpi" >"$prefix/dpi"
else
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
fi
# One server for the whole run, stopped by selk_cleanup: a process started just
# as a server ends would meet it on its way out.
trap selk_cleanup EXIT
selk_keep_wineserver
# Set on every run: a test that changes it (the end-to-end scale test) and was
# stopped half way would leave another.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
SELK_EXPECT_DPI=$dpi "$@"
