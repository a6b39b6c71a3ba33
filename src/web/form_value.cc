/*
 * Encodes a caller's text byte by byte: FormEncodeByte fills up to three characters and returns
 * how many to append.
 */
#include "web/form_value.h"

#include "common/text.h"

namespace kvd {

std::string FormValue(const char* value) {
  std::string out;
  if (value == nullptr) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p) {
    char code[3];
    out.append(code, static_cast<size_t>(FormEncodeByte(*p, code)));
  }
  return out;
}

}  // namespace kvd
