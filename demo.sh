#!/usr/bin/env bash
# The demo: builds the module and the test engines, installs one product into a Wine prefix as its
# installer would (the module as a bundle named after the product in the VST3 folder, the engine in
# the install folder, the folder in the registry), renders a short MIDI phrase through the module as
# a VST3 host does and writes it to a WAV file. Works on a fresh Debian 12 machine: it installs what it needs first.
# Usage: ./demo.sh [<product>]   (Korvathen, Pellam, Brevola, Tolmar, Quendor, Mirrowfane or Solventrix)
set -euo pipefail
cd "$(dirname "$0")"
build=${BUILD_DIR:-build}
product=${1:-Korvathen}

./cmake/install-packages.sh
./cmake/build-image-libs.sh "$build" cmake/mingw-w64-x86_64.cmake
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target Korvathen_VST3 test_engines render_phrase

# One X display and one wineserver for the demo, both started here and stopped at the end.
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./tests/demo/install-and-render.sh "$build" "$product"
