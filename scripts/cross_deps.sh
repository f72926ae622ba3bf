#!/usr/bin/env bash
# Installs what cross builds for other Debian architectures need: the cross compilers, qemu-user
# to run their programs, and the libraries the game and its tests link, for each architecture
# named (Debian's multiarch -dev packages). Does nothing when all are there.
#   Usage: cross_deps.sh ARCH...   (Debian names: arm64 s390x i386)
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 ARCH... (e.g. arm64 s390x i386)" >&2; exit 2; }
# The libraries of the game and its tests, and Mesa's software OpenGL to run the OpenGL tests.
libraries=(pkgconf libsdl2-dev libgl-dev libvorbis-dev libdumb1-dev libstb-dev libpng-dev libjpeg62-turbo-dev
           libfreetype-dev libgtest-dev libgl1-mesa-dri)
packages=(qemu-user-static)
for arch in "$@"; do
  packages+=("crossbuild-essential-$arch")
  for p in "${libraries[@]}"; do packages+=("$p:$arch"); done
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
  echo "cross_deps.sh: as root, run: dpkg --add-architecture ARCH (for each of: $*); apt-get update;" \
       "apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
for arch in "$@"; do
  dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
