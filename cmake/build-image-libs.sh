#!/usr/bin/env bash
# JUCE's image classes need libpng and libjpeg, which Debian packages for Linux only, and Debian's JUCE
# has its bundled copies removed. Cross-build them statically from Debian's own sources into a prefix in
# the build tree. A stamp file makes a second run a no-op: no download, no rebuild.
# Usage: build-image-libs.sh <build-dir> <toolchain-file>
set -euo pipefail

build_dir=$(realpath -m "$1")
toolchain=$(realpath "$2")
prefix="$build_dir/deps"
work="$build_dir/deps-src"
stamp="$prefix/.image-libs-built"
[ -f "$stamp" ] && exit 0

mkdir -p "$work" "$prefix/include"

ensure_deb_src() {
  if apt-get source --print-uris libpng1.6 >/dev/null 2>&1; then return; fi
  local uri
  uri=$(grep -h -m1 -E '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' || true)
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(grep -m1 -E '^deb\s' /etc/apt/sources.list | awk '{print $2}' || true)
  fi
  [ -n "$uri" ] || { echo "no apt source found to derive a deb-src entry from" >&2; exit 1; }
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" \
    | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/project-deb-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update
}

ensure_deb_src
cd "$work"
ls -d libpng1.6-*/ >/dev/null 2>&1 || apt-get source libpng1.6
ls -d libjpeg-turbo-*/ >/dev/null 2>&1 || apt-get source libjpeg-turbo

png_src=$(ls -d "$work"/libpng1.6-*/ | head -n1)
jpeg_src=$(ls -d "$work"/libjpeg-turbo-*/ | head -n1)
jobs=$(nproc)

cmake -S "$png_src" -B "$work/png-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
cmake --build "$work/png-build" -j "$jobs" --target install

cmake -S "$jpeg_src" -B "$work/jpeg-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cmake --build "$work/jpeg-build" -j "$jobs" --target install
# JUCE compiles jpeglib.h with JPEG_INTERNALS, which pulls in the private header.
cp "$jpeg_src/jpegint.h" "$prefix/include/"

touch "$stamp"
