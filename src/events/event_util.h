/* SPDX-License-Identifier: Apache-2.0 */
// Shared pieces of the event service.
//
// The display state is read by the user interface's threads without a lock,
// so every word or pointer of it is written with one atomic store and read
// back inside the library with one atomic load (release/acquire, so a text
// written before its pointer is published with it).
#ifndef KVD_EVENTS_EVENT_UTIL_H
#define KVD_EVENTS_EVENT_UTIL_H

#include <charconv>
#include <cstdio>
#include <cstring>

#include "common/text.h"
#include "kvd_log.h"
#include "mmi_message.h"

namespace kvd {

template <class T>
inline void Put(T& word, T value) {
  __atomic_store_n(&word, value, __ATOMIC_RELEASE);
}
template <class T>
inline T Get(const T& word) {
  return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}

// Raises `event` with "%d" of value (in decimal, as printf writes it),
// in a zeroed 64-byte text.
inline void RaiseNumber(int event, int value) {
  char text[64] = {};
  std::to_chars(text, text + sizeof text - 1, value);
  UICallback(event, text);
}

// Raises `event` with the empty value.
inline void RaiseEmpty(int event) {
  char text[64] = {};
  UICallback(event, text);
}

// Writes a start-up or server line to the log of `module` and to standard
// output, where it always ends in one line feed.
inline void LogAndPrint(const char* module, const char* line) {
  KVD_LOG(module, "%s", line);
  std::fputs(line, stdout);
  if (line[0] == '\0' || line[std::strlen(line) - 1] != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Copies at most size - 1 characters of src into the text area dst and
// terminates it (a display text of the library, size being its area).
template <size_t N>
inline void SetText(char (&dst)[N], const char* src) {
  CopyText(dst, src);
}

}  // namespace kvd

#endif  // KVD_EVENTS_EVENT_UTIL_H
