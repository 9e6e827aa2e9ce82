# Cross build for 64-bit ARM (the phone's processor) with Debian's aarch64 cross compiler
# (g++-aarch64-linux-gnu) and the multi-arch ":arm64" -dev packages. Test programs run through
# qemu user emulation; CTest and test discovery prefix them with CMAKE_CROSSCOMPILING_EMULATOR.
# Configure with -DGAME_LIBRARY_ONLY=ON and -DGAME_HOST_TOOLS=<native build>/GameHostTools.cmake
# (scripts/test-arm64 does all of it).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the arm64 packages (/usr/lib/aarch64-linux-gnu and the
# shared /usr/include) and the cross toolchain's own folder; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must read the arm64 packages' .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The arm64 C library is installed in the root (libc6:arm64), so qemu finds the loader and every
# shared library there.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
