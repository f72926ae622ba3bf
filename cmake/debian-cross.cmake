# A cross build for another Debian architecture, with Debian's cross compilers and the
# architecture's multiarch -dev packages (scripts/cross_deps.sh installs both). The tests and
# everything else that runs a program built for the target go through qemu-user: there is no
# binfmt here, so the emulator is named, and -L finds the target's libraries. Included by
# toolchain-<architecture>.cmake, which sets:
#   ZY_CROSS_PROCESSOR  CMake's processor name      ZY_CROSS_COMPILER  the compilers' prefix
#   ZY_CROSS_MULTIARCH  the multiarch folder name   ZY_CROSS_QEMU      the qemu-user program
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ZY_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${ZY_CROSS_COMPILER}-gcc)
set(CMAKE_CXX_COMPILER ${ZY_CROSS_COMPILER}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZY_CROSS_MULTIARCH})

set(sysroot /opt/zyphora-sysroot/${ZY_CROSS_MULTIARCH})
if(NOT EXISTS ${sysroot}/.complete)
  # Multiarch: the target's libraries beside the machine's own, found from /.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZY_CROSS_QEMU} -L /)
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZY_CROSS_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  return()
endif()
# The target's libraries unpacked into a folder of their own (see scripts/cross_deps.sh): the
# headers and libraries are looked for there first, the compilers keep their own C library,
# and programs run with the folder as their root.
set(CMAKE_FIND_ROOT_PATH ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZY_CROSS_QEMU} -L ${sysroot})
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${sysroot})
set(ENV{PKG_CONFIG_LIBDIR} ${sysroot}/usr/lib/${ZY_CROSS_MULTIARCH}/pkgconfig:${sysroot}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(libraries ${sysroot}/usr/lib/${ZY_CROSS_MULTIARCH}:${sysroot}/lib/${ZY_CROSS_MULTIARCH}:${sysroot}/usr/lib/${ZY_CROSS_MULTIARCH}/pulseaudio)
set(CMAKE_C_FLAGS_INIT "-isystem ${sysroot}/usr/include/${ZY_CROSS_MULTIARCH}")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${sysroot}/usr/include/${ZY_CROSS_MULTIARCH}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-L${sysroot}/usr/lib/${ZY_CROSS_MULTIARCH} -Wl,-rpath-link,${libraries}")
endforeach()
