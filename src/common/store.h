/* SPDX-License-Identifier: Apache-2.0 */
// Configuration store items read into and written from caller buffers.
//
// Contract:
// - ReadItem zeroes size bytes of out, reads the item with that size (so at
//   most size - 1 characters, terminated inside the buffer) and gives true
//   when the store had the item. When it did not, the buffer is zeroed
//   again and the result is false. size <= 0 or a null out reads nothing
//   and gives false. The array form reads with the array's size.
// - ReadItemLessOne reads an item into a zeroed array of N bytes with the
//   size N - 1 (at most N - 2 characters): the items whose read leaves the
//   area's last byte alone.
// - ReadInto reads an item straight into a caller's buffer of `size` bytes
//   with that size (Cut::kWhole) or one less (Cut::kLessOne). A failed read
//   leaves the buffer as it was; a successful one leaves the text
//   terminated inside the size read with. A null buffer, or a read size
//   below 1, reads nothing and gives false.
// - WriteItem stores the text's own length (the KVD_ setters' rule);
//   WriteItemSized stores exactly `length` bytes (the event service passes
//   its 128-byte buffers); SaveItems commits. Each gives true when the
//   store reported success.
// - CheckedReadLessOne is ReadItemLessOne telling why a read failed: kFault
//   when the platform ran out of memory (it set errno to ENOMEM), which a
//   caller must not take for a missing item; kMissing otherwise.
#ifndef KVD_COMMON_STORE_H
#define KVD_COMMON_STORE_H

#include <cstddef>

namespace kvd {

bool ReadItem(const char* name, char* out, int size);
template <size_t N>
bool ReadItem(const char* name, char (&out)[N]) {
  return ReadItem(name, out, static_cast<int>(N));
}

template <size_t N>
bool ReadItemLessOne(const char* name, char (&area)[N]) {
  static_assert(N >= 2, "room for the terminating byte and the untouched last byte");
  area[N - 1] = '\0';
  return ReadItem(name, area, static_cast<int>(N - 1));
}

enum class ItemRead { kFound, kMissing, kFault };
ItemRead CheckedRead(const char* name, char* out, int size);
template <size_t N>
ItemRead CheckedReadLessOne(const char* name, char (&area)[N]) {
  static_assert(N >= 2, "room for the terminating byte and the untouched last byte");
  area[N - 1] = '\0';
  return CheckedRead(name, area, static_cast<int>(N - 1));
}

enum class Cut { kWhole, kLessOne };
bool ReadInto(const char* name, char* buffer, int size, Cut cut = Cut::kWhole);

bool WriteItem(const char* name, const char* value);
bool WriteItemSized(const char* name, const char* value, int length);
bool SaveItems();

}  // namespace kvd

#endif  // KVD_COMMON_STORE_H
