#!/usr/bin/env bash
# The committed store screenshot is the title menu as the built game draws it now: taken again
# by dist/take_screenshot.sh, the picture matches the committed one pixel for pixel.
#   Usage: store_screenshot.sh ZYPHORA_SCRIPTED COMMITTED_PNG [emulator and options]
set -euo pipefail
program=$1 committed=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$(dirname "$0")/../../dist/take_screenshot.sh" "$program" "$scratch/menu.png" "${@:3}"
size=$(identify -format '%wx%h' "$scratch/menu.png")
[ "$size" = "$(identify -format '%wx%h' "$committed")" ] || { echo "taken: $size"; exit 1; }
# compare exits 1 when the pictures differ; the count of differing pixels is what matters.
differing=$(compare -metric AE "$committed" "$scratch/menu.png" null: 2>&1 || true)
[ "$differing" = 0 ] || {
  echo "$differing pixels differ from $committed; if the menu was meant to change, take it anew:"
  echo "  dist/take_screenshot.sh $program $committed"
  exit 1
}
echo "the store screenshot is the menu as drawn"
