#include "common/store.h"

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

bool WriteItem(const char* name, const char* value) {
  if (value == nullptr) return false;
  return WriteItemSized(name, value, static_cast<int>(std::strlen(value)));
}

bool WriteItemSized(const char* name, const char* value, int length) {
  return kiv_nvconfig_write(name, value, length) == 1;
}

bool SaveItems() { return kiv_nvconfig_save() == 1; }

}  // namespace kvd
