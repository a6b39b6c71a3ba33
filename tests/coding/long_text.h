/* SPDX-License-Identifier: Apache-2.0 */
// A NUL-terminated text of "A"s longer than any int, without the memory: one
// small chunk of a memory file is mapped over and over across a reserved
// address range, and only the page holding the terminator is private.
#ifndef KVD_TESTS_CODING_LONG_TEXT_H
#define KVD_TESTS_CODING_LONG_TEXT_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

class LongText {
 public:
  explicit LongText(size_t length) : length_(length) { ok_ = Map(); }
  ~LongText() {
    if (base_ != nullptr) munmap(base_, reserved_);
  }
  LongText(const LongText&) = delete;
  LongText& operator=(const LongText&) = delete;

  bool ok() const { return ok_; }
  const char* c_str() const { return base_; }
  size_t length() const { return length_; }

 private:
  static bool Fail(int fd) {
    if (fd >= 0) close(fd);
    return false;
  }

  bool Map() {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t body = length_ / page * page;  // whole pages of "A"
    reserved_ = body + page;
    void* base =
        mmap(nullptr, reserved_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return false;
    base_ = static_cast<char*>(base);

    constexpr size_t kChunk = size_t{16} << 20;
    const int fd = memfd_create("kvd-long-text", 0);
    if (fd < 0 || ftruncate(fd, kChunk) != 0) return Fail(fd);
    void* fill = mmap(nullptr, kChunk, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (fill == MAP_FAILED) return Fail(fd);
    std::memset(fill, 'A', kChunk);
    munmap(fill, kChunk);
    for (size_t off = 0; off < body; off += kChunk) {
      const size_t n = body - off < kChunk ? body - off : kChunk;
      if (mmap(base_ + off, n, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) == MAP_FAILED)
        return Fail(fd);
    }
    close(fd);
    char* tail = base_ + body;
    if (mmap(tail, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
        MAP_FAILED)
      return Fail(-1);
    std::memset(tail, 'A', length_ - body);
    tail[length_ - body] = '\0';
    return true;
  }

  size_t length_;
  size_t reserved_ = 0;
  char* base_ = nullptr;
  bool ok_ = false;
};

#endif  // KVD_TESTS_CODING_LONG_TEXT_H
