#!/usr/bin/env bash
# Cross builds Zyphora for another Debian architecture (cmake/toolchain-ARCH.cmake, in
# build-ARCH) and runs its tests in qemu-user, on a private Xvfb for the OpenGL ones.
#   Usage: cross_test.sh ARCH [TARGET...] [-- CTEST_ARGUMENTS...]
# With no target everything is built; ctest's arguments choose the tests (by default all).
#   scripts/cross_test.sh arm64
#   scripts/cross_test.sh i386 engine_trig_test game_golden_d3d_test -- -L golden
set -euo pipefail
cd "$(dirname "$0")/.."
arch=$1
shift
targets=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do targets+=("$1"); shift; done
[ "${1:-}" = -- ] && shift
scripts/cross_deps.sh "$arch"
build=build-$arch
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" \
  -DZYPHORA_BENCH=OFF >/dev/null
cmake --build "$build" ${targets[@]:+--target "${targets[@]}"}
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1
exec env -u DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j2 "$@"
