#include "web/form_value.h"

namespace kvd {

std::string FormValue(const char* value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  if (value == nullptr) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p) {
    unsigned char c = *p;
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace kvd
