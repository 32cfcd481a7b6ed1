#!/usr/bin/env bash
# The part of demo.sh that runs inside its X session: installs the product into the demo's own Wine
# prefix as the product's installer would, renders the phrase with render_phrase and checks the file.
# Usage: install-and-render.sh <build-dir> <product>
set -euo pipefail
build=$(realpath "$1")
product=$2
root=$(realpath "$(dirname "$0")/../..")

case "$product" in
  Korvathen) key=Korvathen2 ;;
  Brevola) key=BrevolaX ;;
  Pellam|Tolmar|Quendor|Mirrowfane|Solventrix) key=$product ;;
  *) echo "demo: unknown product '$product' (Korvathen, Pellam, Brevola, Tolmar, Quendor, Mirrowfane, Solventrix)" >&2
     exit 1 ;;
esac

module=$(find "$build/Korvathen_artefacts" -path '*/Korvathen.vst3/Contents/x86_64-win/Korvathen.vst3' -type f | head -n 1)
engine="$build/engines/${product}X64.dll"
renderer=$(find "$build" -name render_phrase.exe -type f | head -n 1)
for file in "$module" "$engine" "$renderer"; do
  [ -n "$file" ] && [ -f "$file" ] || { echo "demo: missing build output ${file:-(module or render_phrase.exe)}" >&2; exit 1; }
done

# The demo's own prefix: the tests' prefix keeps an HKCU without any product installed.
prefix="$build/wineprefix-demo"
export PROJECT_WINEPREFIX="$prefix"
stop_wineserver() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
stop_wineserver
trap stop_wineserver EXIT
"$root/cmake/wine-prefix.sh" "$prefix"

# What the product's installer leaves behind.
vst3_folder="$prefix/drive_c/Program Files/Common Files/VST3"
install_folder="$prefix/drive_c/Program Files/Orvex/$product"
mkdir -p "$vst3_folder" "$install_folder"
cp "$module" "$vst3_folder/$product.vst3"
cp "$engine" "$install_folder/${product}X64.dll"
"$root/cmake/wine-run.sh" reg add "HKCU\\Software\\Orvex\\$key" /v Path /t REG_SZ \
  /d "C:\\Program Files\\Orvex\\$product\\" /f >/dev/null

output_dir="$build/demo"
mkdir -p "$output_dir"
wav="$output_dir/$product-phrase.wav"
rm -f "$wav"
windows_wav="Z:${wav//\//\\}"
"$root/cmake/wine-run.sh" "$renderer" "$product" "$windows_wav"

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
