#!/usr/bin/env bash
# CTest's emulator for the cross-built test programs: runs a Windows program under Wine in the
# project's own prefix, so tests see their own HKCU and never a user's real one.
# Usage: wine-run.sh <program.exe> [args...]; PROJECT_WINEPREFIX must name the prefix.
set -euo pipefail
: "${PROJECT_WINEPREFIX:?PROJECT_WINEPREFIX is not set}"
export WINEPREFIX="$PROJECT_WINEPREFIX"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine
exec "$wine" "$@"
