// SPDX-License-Identifier: Apache-2.0
#include "common/lists.h"

#include <cstring>
#include <limits>

#include "kvd_log.h"

namespace kvd {

void* NewBlock(size_t header, size_t entry, int count) {
  if (count < 0 || header < sizeof(int32_t)) return nullptr;
  size_t n = static_cast<size_t>(count);
  // Dividing keeps the check itself from overflowing, where header + n * entry could wrap to a
  // small size and give a block too short for its count.
  if (entry != 0 && n > (std::numeric_limits<size_t>::max() - header) / entry) return nullptr;
  void* block = std::calloc(1, header + n * entry);
  if (block == nullptr) return nullptr;
  int32_t stored = count;
  std::memcpy(block, &stored, sizeof stored);
  return block;
}

int BoundedLength(json_object* array, const ListBound& bound) {
  return Bounded(ArrayLength(array), bound);
}

int Bounded(int n, const ListBound& bound) {
  int limit = bound.limit > 0 ? bound.limit : 0;
  if (n <= limit) return n;
  KVD_LOG(bound.module, "%s: %d entries answered, %d kept, the rest dropped\n", bound.parser, n,
          limit);
  return limit;
}

}  // namespace kvd
