#!/usr/bin/env bash
# Runs CTest inside the X session that test.sh opened. The wineserver is started here, inside that
# session: one started without a display makes later windowed runs fail.
# Usage: run-tests-under-wine.sh <build-dir>
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

stop_wineservers() {
  for prefix in "$build"/wineprefix*; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  done
}
stop_wineservers
trap stop_wineservers EXIT

"$here/wine-prefix.sh" "$build/wineprefix"
for dpi in 120 144; do
  "$here/wine-prefix.sh" "$build/wineprefix-${dpi}dpi" "$dpi" "$build/wineprefix"
done
# The code-page tests' own prefix (see CODE_PAGES in tests/CMakeLists.txt) and the locale it runs under.
"$here/wine-prefix.sh" "$build/wineprefix-cp932" "" "$build/wineprefix"
"$here/test-locales.sh" "$build/locales"

cd "$build"
# shellcheck disable=SC2086
ctest --output-on-failure -j "$(nproc)" ${CTEST_ARGS:-}
