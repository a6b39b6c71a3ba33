# SPDX-License-Identifier: Apache-2.0
# Cross-building on a Debian machine for one of the device's processors; the
# toolchain files set KVD_CROSS_TRIPLET, KVD_CROSS_PROCESSOR and
# KVD_CROSS_QEMU and include this.
#
# What it relies on (scripts/setup.sh armhf|arm64 installs it): Debian's cross
# compiler <triplet>-gcc/g++, the target's -dev packages installed multiarch
# (headers in /usr/include/<triplet>, libraries and .pc files in
# /usr/lib/<triplet>), and qemu-user-static. The tests and test discovery run
# the target's programs through the emulator; programs started by those
# programs reach it through binfmt_misc.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KVD_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${KVD_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${KVD_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KVD_CROSS_TRIPLET}-g++)

# The target's libraries and CMake packages are found under
# /usr/lib/<triplet> (CMAKE_LIBRARY_ARCHITECTURE); programs are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config reads the target's .pc files only (the host's would hand the
# build amd64 libraries).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KVD_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The emulator runs the target's programs for ctest and test discovery. Its
# root (-L) is the machine's own: the target's dynamic loader
# (/lib/ld-linux-*.so.*) and libc come from the same multiarch libc6 package
# there, as they do for programs started through binfmt_misc. The cross
# toolchain's /usr/<triplet> holds a loader of another libc6 build; a loader
# and a libc of two builds corrupt the thread-stack cache on the first thread
# started after one has ended.
find_program(KVD_QEMU NAMES ${KVD_CROSS_QEMU}-static ${KVD_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KVD_QEMU} -L /)
