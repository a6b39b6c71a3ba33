/* SPDX-License-Identifier: Apache-2.0 */
// Request bodies of web exchanges, written into the exchange's buffer.
//
// Contract:
// - A Body writes into (buffer, size) the way the formatted-print function
//   would: at most size - 1 characters, always terminated when size > 0,
//   nothing at all when size <= 0 or buffer is null; Length() is the length
//   the whole body would have had (the formatted-print result). Nothing is
//   allocated.
// - Get(members) starts a read body "cmd=<members>"; Set(command) starts a
//   write body "goformId=<command>". Both are placed as they are.
// - Param(name, value) adds "&name=value", the "&" only when the body is
//   not empty. The value is form-encoded: ASCII letters, digits, "-", "_"
//   and "." stay, every other byte becomes "%XX"; a null value is empty. So
//   a caller's "&", "=" or "%" can never add or change a parameter.
// - Raw(name, value) is the same with the value placed unchanged: only for
//   the library's constant words (command words, table words), never for a
//   caller's text.
// - Encoded(name, value, separators) adds "&name=value" for a value that is
//   form-encoded already (by the caller, or by the library itself, such as
//   a ";"-separated list of numbers), placed unchanged once it is checked:
//   every byte is an ASCII letter, a digit, "-", "_", ".", "+" (an encoded
//   space), "%" followed by two hexadecimal digits, or one of `separators`.
//   Any other value refuses the whole body (see Refuse); a null value is
//   empty.
// - Secret(name, value) is Param for a secret (PIN, PUK, password, key),
//   its name given as a SecretName: a constant of the binding that registers
//   the name for masking when the library is loaded, so every HTTP log line
//   shows such values as "*"s - this body, an answer that carries the same
//   member, a body a caller posts by hand.
// - Int(name, number) adds "&name=<decimal>".
// - Literal(text) and Value(text) add a text with nothing in between, as it
//   is or form-encoded, for bodies of another shape.
// - Refuse() refuses the body: the buffer is left empty (terminated when
//   size > 0), nothing more is added, and Length() is -1. A builder refuses
//   arguments it cannot send; the exchange then sends nothing.
// - BodySize is the request buffer size of an exchange. It is checked when
//   the code is compiled: a size outside 1..kMaxBodySize does not compile.
//
// Example, a builder of the shape (buffer, size, values...):
//   const kvd::SecretName kPukNumber("PUKNumber");  // namespace scope
//   ...
//   return kvd::Body(buffer, size).Set("ENTER_PUK").Secret(kPukNumber, puk).Length();
//   ...
//   if (word == nullptr) return kvd::Body(buffer, size).Refuse().Length();  // -1
#ifndef KVD_COMMON_BODY_H
#define KVD_COMMON_BODY_H

#include <cstddef>
#include <cstdint>

namespace kvd {

// The largest request buffer the exchange routine keeps on its stack.
inline constexpr int kMaxBodySize = 4096;

struct BodySize {
  // NOLINTNEXTLINE: implicit, so `.body_size = 2000` reads naturally.
  consteval BodySize(int bytes) : value(bytes) {
    if (bytes <= 0 || bytes > kMaxBodySize) throw "request buffer size outside 1..kMaxBodySize";
  }
  int value;
};

// The name of a secret parameter or member, registered for masking when it
// is constructed; define one at namespace scope for each secret name.
class SecretName {
 public:
  explicit SecretName(const char* name);
  SecretName(const SecretName&) = delete;
  SecretName& operator=(const SecretName&) = delete;
  const char* name() const { return name_; }

 private:
  const char* name_;
};

class Body {
 public:
  Body(char* buffer, int size);
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  Body& Get(const char* members);
  Body& Set(const char* command);
  Body& Param(const char* name, const char* value);
  Body& Raw(const char* name, const char* value);
  Body& Encoded(const char* name, const char* value, const char* separators = "");
  Body& Secret(const SecretName& name, const char* value);
  Body& Int(const char* name, int64_t number);
  Body& Literal(const char* text);
  Body& Value(const char* text);
  Body& Refuse();

  // The formatted-print result: the whole body's length; -1 when refused.
  int Length() const { return refused_ ? -1 : static_cast<int>(length_); }

 private:
  void Put(char c);
  void Name(const char* name);  // "&" when not first, then "name="

  char* buffer_;
  size_t room_;  // characters that fit before the terminator
  size_t length_ = 0;
  bool refused_ = false;
};

// Whether `text` is form-encoded as Body::Encoded requires (null is).
bool ValidlyEncoded(const char* text, const char* separators = "");

}  // namespace kvd

#endif  // KVD_COMMON_BODY_H
