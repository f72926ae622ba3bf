# Debian arm64 (64-bit ARM), cross built: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm64.cmake
set(ZY_CROSS_PROCESSOR aarch64)
set(ZY_CROSS_COMPILER aarch64-linux-gnu)
set(ZY_CROSS_MULTIARCH aarch64-linux-gnu)
set(ZY_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
