#!/usr/bin/env bash
# Cross builds the architecture-dependent Debian package for another architecture, as a porter
# does (dpkg-buildpackage -aARCH -B), from a copy of the working tree, and checks what it made.
# Extra DEB_BUILD_OPTIONS may be given in the environment (CI passes nocheck: the suite has just
# run under qemu-user; without it the package's tests run in qemu-user too).
#   Usage: cross_package.sh ARCH
set -euo pipefail
cd "$(dirname "$0")/.."
arch=$1
scripts/cross_deps.sh "$arch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/copy_tree.sh "$work"
(cd "$work/zyphora" &&
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} noddebs parallel=$(nproc)" \
    dpkg-buildpackage -a"$arch" -us -uc -B >"$work/build.log" 2>&1) ||
  { tail -n 60 "$work/build.log"; exit 1; }
deb=$(ls "$work"/zyphora_*_"$arch".deb)
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || { echo "$deb is not for $arch"; exit 1; }
dpkg-deb -c "$deb" | grep "/usr/games/zyphora$" >/dev/null || { echo "no /usr/games/zyphora in $deb"; exit 1; }
program=$(mktemp -d "$work/extract.XXXX")
dpkg-deb -x "$deb" "$program"
readelf -h "$program/usr/games/zyphora" | grep -E "Class|Data|Machine"
echo "$(basename "$deb") built"
