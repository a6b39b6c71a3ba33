// SPDX-License-Identifier: Apache-2.0
#include "common/store.h"

#include <cerrno>
#include <cstring>

#include "kiv_platform.h"

namespace kvd {

bool ReadItem(const char* name, char* out, int size) {
  if (out == nullptr || size <= 0) return false;
  std::memset(out, 0, static_cast<size_t>(size));
  if (kiv_nvconfig_read(name, out, size) == 1) {
    out[size - 1] = '\0';
    return true;
  }
  std::memset(out, 0, static_cast<size_t>(size));
  return false;
}

ItemRead CheckedRead(const char* name, char* out, int size) {
  errno = 0;
  if (ReadItem(name, out, size)) return ItemRead::kFound;
  return errno == ENOMEM ? ItemRead::kFault : ItemRead::kMissing;
}

bool ReadInto(const char* name, char* buffer, int size, Cut cut) {
  if (buffer == nullptr || size < 1) return false;
  int passed = cut == Cut::kLessOne ? size - 1 : size;
  if (passed < 1) return false;
  if (kiv_nvconfig_read(name, buffer, passed) != 1) return false;
  // The store terminates what it copies; a buffer without a terminator in
  // the size read with is ended at its last byte all the same.
  if (std::memchr(buffer, '\0', static_cast<size_t>(passed)) == nullptr) buffer[passed - 1] = '\0';
  return true;
}

bool WriteItem(const char* name, const char* value) {
  if (value == nullptr) return false;
  return WriteItemSized(name, value, static_cast<int>(std::strlen(value)));
}

bool WriteItemSized(const char* name, const char* value, int length) {
  return kiv_nvconfig_write(name, value, length) == 1;
}

bool SaveItems() { return kiv_nvconfig_save() == 1; }

}  // namespace kvd
