# SPDX-License-Identifier: Apache-2.0
# 32-bit ARM, hard-float (Debian armhf): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake
set(KVD_CROSS_TRIPLET arm-linux-gnueabihf)
set(KVD_CROSS_PROCESSOR arm)
set(KVD_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
