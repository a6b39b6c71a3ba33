// SPDX-License-Identifier: Apache-2.0
#include "common/body.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "common/secrets.h"
#include "common/text.h"

namespace kvd {

Body::Body(char* buffer, int size)
    : buffer_(size > 0 ? buffer : nullptr),
      room_(buffer != nullptr && size > 0 ? static_cast<size_t>(size) - 1 : 0) {
  if (buffer_ != nullptr) buffer_[0] = '\0';
}

void Body::Put(char c) {
  if (refused_) return;
  if (buffer_ != nullptr && length_ < room_) {
    buffer_[length_] = c;
    buffer_[length_ + 1] = '\0';
  }
  // Counted even when not stored: 12 characters put into a size of 10 leave 9 stored and a length
  // of 12.
  ++length_;
}

Body& Body::Literal(const char* text) {
  if (text != nullptr)
    for (const char* p = text; *p; ++p) Put(*p);
  return *this;
}

Body& Body::Value(const char* text) {
  if (text == nullptr) return *this;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    char code[3];
    int n = FormEncodeByte(*p, code);
    for (int i = 0; i < n; ++i) Put(code[i]);
  }
  return *this;
}

void Body::Name(const char* name) {
  if (length_ > 0) Put('&');
  Literal(name);
  Put('=');
}

Body& Body::Get(const char* members) { return Literal("cmd=").Literal(members); }

Body& Body::Set(const char* command) { return Literal("goformId=").Literal(command); }

Body& Body::Param(const char* name, const char* value) {
  Name(name);
  return Value(value);
}

Body& Body::Raw(const char* name, const char* value) {
  Name(name);
  return Literal(value);
}

SecretName::SecretName(const char* name) : name_(name) { RegisterSecretName(name); }

Body& Body::Secret(const SecretName& name, const char* value) { return Param(name.name(), value); }

bool ValidlyEncoded(const char* text, const char* separators) {
  if (text == nullptr) return true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (IsUrlSafe(*p) || *p == '+' || (separators != nullptr && std::strchr(separators, *p)))
      continue;
    // A "%" at the very end meets the terminator as p[1], which is no hexadecimal digit, so the
    // test stops before p[2] is read.
    if (*p != '%' || HexValue(p[1]) < 0 || HexValue(p[2]) < 0) return false;
    p += 2;
  }
  return true;
}

Body& Body::Encoded(const char* name, const char* value, const char* separators) {
  if (!ValidlyEncoded(value, separators)) return Refuse();
  return Raw(name, value);
}

Body& Body::Refuse() {
  refused_ = true;
  if (buffer_ != nullptr) buffer_[0] = '\0';
  return *this;
}

Body& Body::Int(const char* name, int64_t number) {
  // The longest value, -9223372036854775808, takes 20 characters and a terminator.
  char digits[24];
  std::snprintf(digits, sizeof digits, "%" PRId64, number);
  return Raw(name, digits);
}

}  // namespace kvd
