#!/usr/bin/env bash
# Builds Zyphora (installing what building and playing need, when missing), then runs it.
# Extra arguments go to the game. The tests and their tools are ./test.sh's business.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
echo "Building Zyphora in build/ (the first time takes a few minutes)..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYPHORA_TESTS=OFF -DZYPHORA_BENCH=OFF >/dev/null
cmake --build build --target zyphora
exec build/bin/zyphora "$@"
