#!/usr/bin/env bash
# The part of demo.sh that runs inside its X session: installs the product into the demo's own Wine
# prefix as the product's installer would, renders the phrase with render_phrase and checks the file.
# Usage: install-and-render.sh <build-dir> <product>
set -euo pipefail
build=$(realpath "$1")
product=$2
source "$(dirname "$0")/install-product.sh"

product_registry_key "$product" >/dev/null || exit 1
module=$(built_module "$build")
engine="$build/engines/${product}X64.dll"
renderer=$(find "$build" -name render_phrase.exe -type f | head -n 1)
require_build_output demo module "$module"
require_build_output demo "the engine" "$engine"
require_build_output demo render_phrase.exe "$renderer"

# The demo's own prefix: the tests' prefix keeps an HKCU without any product installed.
use_own_wine_prefix "$build/wineprefix-demo"
install_product "$product" "$module" "$engine"

output_dir="$build/demo"
mkdir -p "$output_dir"
wav="$output_dir/$product-phrase.wav"
rm -f "$wav"
"$project_root/cmake/wine-run.sh" "$renderer" "$product" "$(windows_path "$wav")"

# render_phrase already refuses a silent phrase; this reads the file back as any WAV reader would.
python3 - "$wav" <<'PY'
import array, math, sys, wave
with wave.open(sys.argv[1], "rb") as f:
    frames = f.getnframes()
    samples = array.array("h", f.readframes(frames))
    if sys.byteorder == "big":
        samples.byteswap()
    peak = max((abs(s) for s in samples), default=0)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else 0.0
    print(f"Checked:              {frames} frames, {f.getnchannels()} channels, {f.getframerate()} Hz, "
          f"peak {peak}, RMS {rms:.1f}")
    sys.exit(0 if peak > 0 else 2)
PY
echo "WAV file (Unix path):  $wav"
