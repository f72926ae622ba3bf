# Debian i386 (32-bit x86), cross built: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake
set(ZY_CROSS_PROCESSOR i686)
set(ZY_CROSS_COMPILER i686-linux-gnu)
set(ZY_CROSS_MULTIARCH i386-linux-gnu)
set(ZY_CROSS_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
