// One parsed answer of the web server. A binding's parser parses the answer
// once and reads all its members from it; the rules are exactly those of the
// exported ja_get_... helpers, which are built on it.
#ifndef KVD_COMMON_JSON_ANSWER_H
#define KVD_COMMON_JSON_ANSWER_H

struct json_object;

namespace kvd {

// The web server's answer codes as the exported helpers give them (the
// values of JA_OK and JA_REFUSED, which the web folder checks at build time).
inline constexpr int kAnswerOk = 0;
inline constexpr int kAnswerRefused = 1001;

class JsonAnswer {
 public:
  explicit JsonAnswer(const char* text);
  ~JsonAnswer();
  JsonAnswer(const JsonAnswer&) = delete;
  JsonAnswer& operator=(const JsonAnswer&) = delete;

  bool ok() const { return root_ != nullptr; }
  json_object* root() const { return root_; }

  // Member `key` as text into out (size bytes): true when found.
  bool Text(const char* key, char* out, int size) const;
  // Member `key` as a decimal number: true when found (an empty text leaves
  // out as it was); out is untouched when not.
  bool Number(const char* key, int* out) const;
  // Elements of array member `key`; 0 when missing or not an array.
  int ArraySize(const char* key) const;
  // Member `key` of element `index` of array member `array_key`.
  bool ElementText(const char* array_key, int index, const char* key, char* out, int size) const;
  // kAnswerOk when member "result" begins with "success", else kAnswerRefused.
  int ReturnCode() const;

 private:
  json_object* root_;
};

// While it lives, every JsonAnswer made on this thread from exactly `text`
// (the same pointer, whose bytes must not change meanwhile) shares `answer`'s
// parsed value instead of parsing the text again. The exchange routine sets
// one up around its parser, so that an exchange parses its answer once for
// the JSON check and the parser together. Scopes nest.
class SharedAnswer {
 public:
  SharedAnswer(const JsonAnswer& answer, const char* text);
  ~SharedAnswer();
  SharedAnswer(const SharedAnswer&) = delete;
  SharedAnswer& operator=(const SharedAnswer&) = delete;

 private:
  const char* outer_text_;
  json_object* outer_root_;
};

// The member-text rule on any parsed value. A member whose text cannot be
// made (an allocation failed) throws std::bad_alloc: never read as missing;
// the exported function's boundary gives its documented failure. So do the
// readers built on it (JsonAnswer::Text, Number, ElementText, ReturnCode,
// MemberNumber).
bool MemberText(json_object* object, const char* key, char* out, int size);
// The member-number rule on any parsed value: the member read into a 50-byte
// area; true when found (an empty text leaves out as it was), out untouched
// when not.
bool MemberNumber(json_object* object, const char* key, int* out);

}  // namespace kvd

#endif  // KVD_COMMON_JSON_ANSWER_H
