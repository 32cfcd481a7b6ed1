#!/usr/bin/env bash
# Builds the module, the test engines and every test program, then runs all tests under Wine.
# Works on a fresh Debian 12 machine: it installs what it needs first. Caches (the cross-built image
# libraries, the Wine prefix) live in the build folder, so a second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-build}

./cmake/install-packages.sh
./cmake/build-image-libs.sh "$build" cmake/mingw-w64-x86_64.cmake
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"

# One X display and one wineserver for the whole run, both started here and stopped at the end.
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./cmake/run-tests-under-wine.sh "$build"
