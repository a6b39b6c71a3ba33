// SPDX-License-Identifier: Apache-2.0
// Kernel-I/O layer on the device: the real nodes and attribute files,
// reached with the plain system calls.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "kiv_platform.h"

extern "C" int kiv_kio_open(const char* path, int flags) { return open(path, flags | O_CLOEXEC); }

extern "C" long kiv_kio_read(int fd, void* buf, size_t count) {
  return static_cast<long>(read(fd, buf, count));
}

extern "C" int kiv_kio_ioctl(int fd, unsigned long command, void* argument) {
  return ioctl(fd, command, argument);
}

extern "C" int kiv_kio_close(int fd) { return close(fd); }
