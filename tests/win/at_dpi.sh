#!/usr/bin/env bash
# Runs a test in a Wine prefix of its own whose screen has the given DPI (Wine 8
# reads LogPixels under HKCU\Control Panel\Desktop when a process starts). The
# prefix is made once in FOLDER and kept for the next run; the tests that use it
# take turns, each setting its DPI, so one prefix serves every DPI. The display
# is the caller's (scripts/lib/on-desktop's). The prefix's wineserver is stopped
# when the test ends; the test's exit status is the script's.
#   at_dpi.sh DPI FOLDER COMMAND [ARGUMENTS]
set -uo pipefail
dpi=$1 folder=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/wine-env.sh"
prefix="$folder/prefix"
# One run at a time holds the prefix (its wineserver is stopped at the end).
mkdir -p "$folder"
exec 9>"$folder/prefix.lock"
flock 9
if [ ! -e "$prefix/made" ]; then
  selk_make_prefix "$prefix" unmanaged
  touch "$prefix/made"
else
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
fi
# One server for the whole run, stopped by selk_cleanup: a process started just
# as a server ends would meet it on its way out.
trap selk_cleanup EXIT
selk_keep_wineserver
# Set on every run: the run before had its own, and a test that changes it (the
# end-to-end scale test) and was stopped half way would leave another.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
SELK_EXPECT_DPI=$dpi "$@"
