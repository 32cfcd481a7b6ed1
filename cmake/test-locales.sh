#!/usr/bin/env bash
# Wine gives a process the ANSI code page of its Unix locale. The tests that run at other code pages
# than 1252 need locales that a fresh machine has not generated; they are compiled once into the build
# tree (LOCPATH points there), so nothing is installed system-wide.
# Usage: test-locales.sh <locale-dir>
set -euo pipefail
dir=$(realpath -m "$1")
for locale in ja_JP.UTF-8; do
  [ -d "$dir/$locale" ] && continue
  mkdir -p "$dir"
  localedef -i "${locale%%.*}" -f "${locale#*.}" "$dir/$locale"
done
