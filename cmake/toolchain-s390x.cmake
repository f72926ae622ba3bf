# Debian s390x (64-bit IBM Z, big-endian), cross built:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-s390x.cmake
set(ZY_CROSS_PROCESSOR s390x)
set(ZY_CROSS_COMPILER s390x-linux-gnu)
set(ZY_CROSS_MULTIARCH s390x-linux-gnu)
set(ZY_CROSS_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
