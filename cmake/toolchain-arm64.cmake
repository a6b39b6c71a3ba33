# SPDX-License-Identifier: Apache-2.0
# 64-bit ARM (Debian arm64): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm64.cmake
set(KVD_CROSS_TRIPLET aarch64-linux-gnu)
set(KVD_CROSS_PROCESSOR aarch64)
set(KVD_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
