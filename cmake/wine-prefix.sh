#!/usr/bin/env bash
# Creates one of the project's Wine prefixes once (they are cached in the build tree) and sets what
# the tests rely on. Must run inside the X session the tests use: a wineserver started without a
# display makes later windowed runs fail.
# Usage: wine-prefix.sh <prefix-dir> [<screen-dpi> <base-prefix-to-copy>]
set -euo pipefail
prefix=$(realpath -m "$1")
dpi=${2:-}
base=${3:-}
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine

[ -f "$prefix/.project-prefix-ready" ] && exit 0
rm -rf "$prefix"
if [ -n "$base" ]; then
  # A copy of a ready prefix is much faster than a second wineboot.
  cp -a "$(realpath "$base")" "$prefix"
  rm -f "$prefix/.project-prefix-ready"
else
  mkdir -p "$prefix"
  "$wine" wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # NOTE: with Wine's managed windows, every window close under Xvfb waits about 2 s.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # A crashing test program then prints its backtrace and ends, instead of waiting in Wine's crash
  # dialog until CTest's timeout.
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
fi
if [ -n "$dpi" ]; then
  # Every process started in this prefix from now on sees this screen DPI.
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
fi
wineserver -w
touch "$prefix/.project-prefix-ready"
