# A cross build for another Debian architecture, with Debian's cross compilers and the
# architecture's multiarch -dev packages (scripts/cross_deps.sh installs both). The tests and
# everything else that runs a program built for the target go through qemu-user: there is no
# binfmt here, so the emulator is named, and -L / finds the target's libraries in their
# multiarch folders. Included by toolchain-<architecture>.cmake, which sets:
#   ZY_CROSS_PROCESSOR  CMake's processor name      ZY_CROSS_COMPILER  the compilers' prefix
#   ZY_CROSS_MULTIARCH  the multiarch folder name   ZY_CROSS_QEMU      the qemu-user program
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ZY_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${ZY_CROSS_COMPILER}-gcc)
set(CMAKE_CXX_COMPILER ${ZY_CROSS_COMPILER}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZY_CROSS_MULTIARCH})
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZY_CROSS_QEMU} -L /)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZY_CROSS_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
