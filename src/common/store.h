// Configuration store items read into and written from caller buffers.
//
// Contract:
// - ReadItem zeroes size bytes of out, reads the item with that size (so at
//   most size - 1 characters, terminated inside the buffer) and gives true
//   when the store had the item. When it did not, the buffer is zeroed
//   again and the result is false. size <= 0 or a null out reads nothing
//   and gives false.
// - WriteItem stores the text's own length (the KVD_ setters' rule);
//   WriteItemSized stores exactly `length` bytes (the event service passes
//   its 128-byte buffers); SaveItems commits. Each gives true when the
//   store reported success.
#ifndef KVD_COMMON_STORE_H
#define KVD_COMMON_STORE_H

#include <cstddef>

namespace kvd {

bool ReadItem(const char* name, char* out, int size);
template <size_t N>
bool ReadItem(const char* name, char (&out)[N]) {
  return ReadItem(name, out, static_cast<int>(N));
}

bool WriteItem(const char* name, const char* value);
bool WriteItemSized(const char* name, const char* value, int length);
bool SaveItems();

}  // namespace kvd

#endif  // KVD_COMMON_STORE_H
