/* SPDX-License-Identifier: Apache-2.0 */
// A kernel file or device node opened through the platform's kernel-I/O
// layer for the length of one call.
#ifndef KVD_KIO_FILE_H
#define KVD_KIO_FILE_H

#include <cstddef>

#include "kiv_platform.h"

namespace kvd {

class KioFile {
 public:
  KioFile(const char* path, int flags) : fd_(kiv_kio_open(path, flags)) {}
  ~KioFile() {
    if (fd_ >= 0) kiv_kio_close(fd_);
  }
  KioFile(const KioFile&) = delete;
  KioFile& operator=(const KioFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The driver's result: 0, or -1.
  int Ioctl(unsigned long command, void* argument) { return kiv_kio_ioctl(fd_, command, argument); }
  // One read of at most `count` bytes: the number read, or -1.
  long Read(void* buf, size_t count) { return kiv_kio_read(fd_, buf, count); }

 private:
  int fd_;
};

}  // namespace kvd

#endif  // KVD_KIO_FILE_H
