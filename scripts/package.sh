#!/usr/bin/env bash
# Builds the Debian source and binary packages from a copy of the working tree (the tree itself
# stays clean), checks them with lintian, installs them, runs the installed game headless
# (debian/tests/smoke) and removes them again.
# The suite has just run in CI: the package build skips its own run (nocheck).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/copy_tree.sh "$work"
(cd "$work/zyphora" &&
  DEB_BUILD_OPTIONS="nocheck noddebs parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck \
    dpkg-buildpackage -us -uc >"$work/build.log" 2>&1) || { tail -n 60 "$work/build.log"; exit 1; }
changes=$(ls "$work"/zyphora_*.changes)
ls -l "$work"/*.deb

# lintian reads the overrides in the packages; an error or warning it still reports fails the
# stage (informational and pedantic notes are shown only).
lintian --fail-on error,warning --info --pedantic "$changes"
echo "lintian: no errors or warnings"

installed() { dpkg-query -W -f='${Status}' zyphora 2>/dev/null | grep -q "install ok installed"; }
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$work"/zyphora*.deb >/dev/null
trap '$sudo apt-get remove --purge -y -qq zyphora zyphora-data >/dev/null; rm -rf "$work"' EXIT
installed || { echo "zyphora is not installed"; exit 1; }
/usr/games/zyphora --version
# The package's own smoke test (autopkgtest): a short headless run of the installed game.
debian/tests/smoke

$sudo apt-get remove --purge -y -qq zyphora zyphora-data >/dev/null
trap 'rm -rf "$work"' EXIT
! installed || { echo "zyphora is still installed"; exit 1; }
echo "package built, installed, run and removed"
