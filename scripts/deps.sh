#!/usr/bin/env bash
# Installs the Debian 12 packages Zyphora needs; does nothing when all are there.
#   scripts/deps.sh play   what building and playing need (./run.sh)
#   scripts/deps.sh test   that, and what the tests, benchmarks and packaging need (./test.sh)
# Without root and without sudo it installs nothing: it says what is missing and how to get it.
set -euo pipefail
play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgl-dev libvorbis-dev libdumb1-dev libstb-dev libpng-dev libjpeg62-turbo-dev
  libfreetype-dev # the artwork tool's, configured with the game
)
test=(
  clang fonts-dejavu-core
  libgtest-dev libbenchmark-dev libsdl2-mixer-dev libpixman-1-dev
  xvfb xauth xdotool imagemagick sox mesa-utils libgl1-mesa-dri
  xfonts-base # the fonts SDL draws its X11 message boxes with (tests show real ones)
  desktop-file-utils appstream librsvg2-bin
  dpkg-dev debhelper lintian clang-format
)
case "${1:-test}" in
play) packages=("${play[@]}") ;;
test) packages=("${play[@]}" "${test[@]}") ;;
*)
  echo "usage: $0 [play|test]" >&2
  exit 2
  ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Zyphora needs these Debian packages, and installing them needs root (there is no sudo):" >&2
    echo "  ${missing[*]}" >&2
    echo "As root, run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "then run $0 again." >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
