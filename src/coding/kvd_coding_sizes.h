/* SPDX-License-Identifier: Apache-2.0 */
// Size arithmetic of the text coders, done in 64 bits so that no input
// length can wrap it. A result that an int cannot hold is refused by the
// callers.
#ifndef KVD_CODING_SIZES_H
#define KVD_CODING_SIZES_H

#include <climits>
#include <cstddef>
#include <cstdint>

namespace kvd::coding {

// Characters of the Base64 text of n bytes, without the terminator.
constexpr int64_t Base64EncodedChars(uint64_t n) {
  return static_cast<int64_t>((n / 3 + (n % 3 != 0)) * 4);
}

// Bytes the decoder asks for an input of n characters.
constexpr int64_t Base64DecodeRoom(uint64_t n) { return static_cast<int64_t>((n / 4) * 3); }

// Bytes of the URL encoder's buffer for len input bytes (3 * len + 1).
constexpr int64_t UrlEncodeRoom(int64_t len) { return 3 * len + 1; }

// True when the URL encoder's result for len bytes always fits in an int.
constexpr bool UrlEncodeLengthOk(int64_t len) { return len >= 0 && UrlEncodeRoom(len) <= INT_MAX; }

// Bytes of the hexadecimal UCS-2 text of len characters, with terminator.
constexpr int64_t Ucs2HexRoom(int64_t len) { return 4 * len + 1; }

}  // namespace kvd::coding

#endif  // KVD_CODING_SIZES_H
