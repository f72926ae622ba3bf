#!/usr/bin/env bash
# Installs what cross builds for other Debian architectures need: the cross compilers, qemu-user
# to run their programs, and the libraries the game and its tests link, for each architecture
# named (Debian's multiarch -dev packages, with pkgconf for the target's pkg-config). Does
# nothing when all are there.
#   Usage: cross_deps.sh ARCH...   (Debian names: arm64 armhf s390x i386)
# Multiarch packages must have the very version of the machine's own: an architecture the
# security archive no longer carries (s390x in bookworm's long-term support) falls behind the
# machine's libc6. Its libraries are then unpacked from Debian's archive into a folder of their
# own, /opt/zyphora-sysroot/<multiarch name>, which cmake/debian-cross.cmake uses when present.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 ARCH... (e.g. arm64 armhf s390x i386)" >&2; exit 2; }
libraries=(pkgconf libsdl2-dev libgl-dev libvorbis-dev libdumb1-dev libstb-dev libpng-dev libjpeg62-turbo-dev
           libfreetype-dev libgtest-dev libgl1-mesa-dri)
sysroots=/opt/zyphora-sysroot

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null ||
    { echo "cross_deps.sh: run it as root (it installs packages: $*)" >&2; exit 1; }
  sudo="sudo"
fi

# The architecture's libraries unpacked into $sysroots/<multiarch>, from a private apt state.
unpack_sysroot() {
  local arch=$1 root
  root=$sysroots/$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
  [ -e "$root/.complete" ] && return 0
  echo "Unpacking the $arch libraries into $root"
  $sudo rm -rf "$root"
  $sudo mkdir -p "$root/apt/etc/parts" "$root/apt/state/lists/partial" "$root/apt/cache/archives/partial"
  $sudo touch "$root/apt/status"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main" |
    $sudo tee "$root/apt/etc/sources.list" >/dev/null
  local apt=(-o Dir::Etc="$root/apt/etc" -o Dir::Etc::sourceparts=parts -o Dir::Etc::preferencesparts=parts
             -o Dir::State="$root/apt/state" -o Dir::State::status="$root/apt/status"
             -o Dir::Cache="$root/apt/cache" -o APT::Architecture="$arch" -o APT::Architectures="$arch"
             -o Debug::NoLocking=1)
  $sudo apt-get "${apt[@]}" update -qq
  # Mesa's drivers are left out: the OpenGL tests are not run on such an architecture.
  local wanted=(libc6 libstdc++6 libgcc-s1)
  for p in "${libraries[@]}"; do [ "$p" = libgl1-mesa-dri ] || wanted+=("$p"); done
  $sudo apt-get "${apt[@]}" install --download-only --no-install-recommends -y -qq "${wanted[@]}" >/dev/null
  # The C library's development files stay the cross compilers' own (libc6-dev-*-cross): the
  # target's would point the linker at the machine's /lib.
  for deb in "$root"/apt/cache/archives/*.deb; do
    case $(basename "$deb") in libc6-dev_*) continue ;; esac
    $sudo dpkg-deb -x "$deb" "$root"
  done
  $sudo rm -rf "$root/apt"
  $sudo touch "$root/.complete"
}

packages=(qemu-user-static)
for arch in "$@"; do packages+=("crossbuild-essential-$arch"); done
updated=""
for arch in "$@"; do
  dpkg --print-foreign-architectures | grep -qx "$arch" && continue
  $sudo dpkg --add-architecture "$arch"
  updated=1
done
[ -z "$updated" ] || $sudo apt-get update -qq
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
for arch in "$@"; do
  if [ "$(apt-cache policy "libc6:$arch" | sed -n 's/ *Candidate: //p')" != "$(dpkg-query -W -f='${Version}' "libc6:$(dpkg --print-architecture)")" ]; then
    unpack_sysroot "$arch"
    continue
  fi
  for p in "${libraries[@]}"; do installed "$p:$arch" || missing+=("$p:$arch"); done
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
[ -n "$updated" ] || $sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
