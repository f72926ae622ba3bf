# Debian armhf (32-bit ARM: ARMv7 with VFPv3-D16, hard float; NEON is not in the baseline),
# cross built: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake
set(ZY_CROSS_PROCESSOR armv7l)
set(ZY_CROSS_COMPILER arm-linux-gnueabihf)
set(ZY_CROSS_MULTIARCH arm-linux-gnueabihf)
set(ZY_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
