#!/usr/bin/env bash
# Builds the module, the test engines and the benchmark, then runs the benchmark under Wine in a
# prefix of its own (build/wineprefix-bench) inside one X session. Works on a fresh Debian 12 machine:
# it installs what it needs first. The product's registry key and install folder exist only while
# the benchmark runs.
# Usage: ./bench/run-bench.sh [<product>]   (default Korvathen)
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
cd "$root"
build=$(realpath -m "${BUILD_DIR:-build}")

if [ -z "${PROJECT_BENCH_IN_X_SESSION:-}" ]; then
  ./cmake/install-packages.sh
  ./cmake/build-image-libs.sh "$build" cmake/mingw-w64-x86_64.cmake
  cmake --preset default -B "$build" >/dev/null
  cmake --build "$build" -j "$(nproc)" --target Korvathen_VST3 test_engines processing_bench
  # One X display and one wineserver for the run, both started here and stopped at the end.
  PROJECT_BENCH_IN_X_SESSION=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

source "$root/tests/demo/install-product.sh"
module=$(built_module "$build")
bench="$build/bench/processing_bench.exe"
require_build_output bench module "$module"
require_build_output bench processing_bench.exe "$bench"

# The benchmark installs the product itself, into HKCU of this prefix, for the time of its run.
use_own_wine_prefix "$build/wineprefix-bench"
mkdir -p "$build/bench-work"
export PROJECT_ENGINE_DIR PROJECT_MODULE_FILE PROJECT_WORK_DIR
PROJECT_ENGINE_DIR=$(windows_path "$build/engines")
PROJECT_MODULE_FILE=$(windows_path "$module")
PROJECT_WORK_DIR=$(windows_path "$build/bench-work")
"$root/cmake/wine-run.sh" "$bench" "$@"
