# Shell functions that the demo (tests/demo/install-and-render.sh) and the benchmark
# (bench/run-bench.sh) source: the module in the build folder, a Wine prefix of their own, and a
# product installed into that prefix as the product's installer would.

project_root=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")

# Prints the built module's inner DLL below <build>; nothing when it is not built.
built_module() {
  find "$1/Korvathen_artefacts" -path '*/Korvathen.vst3/Contents/x86_64-win/Korvathen.vst3' -type f | head -n 1
}

# Ends the script unless <file> exists. Usage: require_build_output <caller> <what> <file>
require_build_output() {
  [ -n "$3" ] && [ -f "$3" ] || { echo "$1: missing build output: $2${3:+ ($3)}" >&2; exit 1; }
}

# Wine's Z: drive path of a Unix path.
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }

# Prints the product's HKCU key below Software\Orvex; fails for an unknown product.
product_registry_key() {
  case "$1" in
    Korvathen) echo Korvathen2 ;;
    Brevola) echo BrevolaX ;;
    Pellam|Tolmar|Quendor|Mirrowfane|Solventrix) echo "$1" ;;
    *) echo "unknown product '$1' (Korvathen, Pellam, Brevola, Tolmar, Quendor, Mirrowfane, Solventrix)" >&2
       return 1 ;;
  esac
}

stop_wineserver() { WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null || true; }

# Makes <prefix> the one the rest of the script runs Wine in (cmake/wine-run.sh reads
# PROJECT_WINEPREFIX), with a wineserver of its own that stops when the script ends.
use_own_wine_prefix() {
  wine_prefix=$1
  export PROJECT_WINEPREFIX="$wine_prefix"
  stop_wineserver
  trap stop_wineserver EXIT
  "$project_root/cmake/wine-prefix.sh" "$wine_prefix"
}

# What the product's installer leaves behind in the prefix: the module as a bundle in the VST3 folder,
# the bundle and the DLL inside it both named after the product (the DLL's name chooses the product),
# the engine in the product's install folder, and that folder in its registry key.
# Usage (after use_own_wine_prefix): install_product <product> <module> <engine DLL>
install_product() {
  local product=$1 module=$2 engine=$3 key
  key=$(product_registry_key "$product") || exit 1
  local vst3_folder="$wine_prefix/drive_c/Program Files/Common Files/VST3"
  local install_folder="$wine_prefix/drive_c/Program Files/Orvex/$product"
  local bundle="$vst3_folder/$product.vst3"
  rm -rf "$bundle"
  mkdir -p "$bundle/Contents/x86_64-win" "$install_folder"
  cp "$module" "$bundle/Contents/x86_64-win/$product.vst3"
  cp "$engine" "$install_folder/${product}X64.dll"
  "$project_root/cmake/wine-run.sh" reg add "HKCU\\Software\\Orvex\\$key" /v Path /t REG_SZ \
    /d "C:\\Program Files\\Orvex\\$product\\" /f >/dev/null
}
