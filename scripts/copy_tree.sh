#!/usr/bin/env bash
# Copies the working tree's files (tracked and untracked, not ignored) into DEST/zyphora, so that
# a package build writes into the copy and never into the tree itself.
#   Usage: copy_tree.sh DEST
set -euo pipefail
dest=$(realpath "$1")
cd "$(dirname "$0")/.."
mkdir "$dest/zyphora"
git ls-files -z --cached --others --exclude-standard |
  tar -c --null -T - --ignore-failed-read -f - | tar -x -C "$dest/zyphora"
