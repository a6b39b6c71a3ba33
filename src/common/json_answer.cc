// SPDX-License-Identifier: Apache-2.0
#include "common/json_answer.h"

#include <json-c/json.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <new>

#include "base/numbers.h"
#include "kvd_log.h"

namespace kvd {

namespace {

// json-c's tokener costs about as much to build and free as the parse of a
// short answer, so one spare is kept between parses. A parse takes it, or
// builds its own while another parse holds it, and gives it back reset; a
// tokener that finds the slot filled, or that read a long text (its buffer
// grows to the longest string it has read), is freed instead. So at most
// one tokener with a buffer of at most a few kilobytes outlives a parse.
constexpr size_t kSpareTextBytes = 8192;
std::atomic<json_tokener*> g_spare_tokener{nullptr};

// Frees the spare when the library is unloaded or the process ends.
struct SpareTokenerRelease {
  ~SpareTokenerRelease() {
    json_tokener* tokener = g_spare_tokener.exchange(nullptr, std::memory_order_acquire);
    if (tokener != nullptr) json_tokener_free(tokener);
  }
} g_spare_tokener_release;

// json_tokener_parse(text) exactly: the default depth (32 levels), no flags,
// the first value of the text with anything after it ignored, null unless
// the tokener succeeded (a tokener that cannot be built included); on the
// spare tokener. The length given includes the closing NUL: json-c ends the
// text there, as json_tokener_parse has it do after measuring the text.
json_object* ParseText(const char* text) {
  const size_t length = std::strlen(text);
  if (length >= static_cast<size_t>(INT_MAX)) return json_tokener_parse(text);
  json_tokener* tokener = g_spare_tokener.exchange(nullptr, std::memory_order_acquire);
  if (tokener == nullptr) tokener = json_tokener_new();
  if (tokener == nullptr) return nullptr;
  json_object* root = json_tokener_parse_ex(tokener, text, static_cast<int>(length) + 1);
  if (json_tokener_get_error(tokener) != json_tokener_success) {
    json_object_put(root);
    root = nullptr;
  }
  // What json_tokener_free releases of a parse (a failed parse's partial
  // tree) is released here too.
  json_tokener_reset(tokener);
  json_tokener* empty = nullptr;
  if (length > kSpareTextBytes ||
      !g_spare_tokener.compare_exchange_strong(empty, tokener, std::memory_order_release,
                                               std::memory_order_relaxed))
    json_tokener_free(tokener);
  return root;
}

// The one parse of an answer, once its scan has priced it within budget;
// null when it is refused or is not JSON.
json_object* Parse(const char* text, AnswerKind kind, int entries) {
  AnswerShape shape;
  if (!ScanAnswer(text, &shape)) return nullptr;  // json-c would give none
  const long price = TreeCost(shape);
  const long budget = Budget(kind, entries);
  if (price > budget) {
    KVD_LOG(log::kSdk,
            "JSON answer refused: %ld objects, %ld arrays, %ld values, %ld members, %ld bytes "
            "cost %ld bytes, over the %s bound of %ld\n",
            shape.objects, shape.arrays, shape.scalars, shape.members, shape.bytes, price,
            kAnswerBounds[static_cast<int>(kind)].what, budget);
    return nullptr;
  }
  json_object* root = ParseText(text);
  const long expected = shape.members + shape.elements;
  const long parsed = root != nullptr ? TreeEntries(root) : expected;
  if (parsed != expected) {
    KVD_LOG(log::kSdk, "JSON answer refused: %ld of its %ld members and elements parsed\n", parsed,
            expected);
    json_object_put(root);
    return nullptr;
  }
  return root;
}

}  // namespace

JsonAnswer::JsonAnswer(const char* text, AnswerKind kind, int entries)
    : text_(text), root_(nullptr) {
  if (text != nullptr) root_ = Parse(text, kind, entries);
}

JsonAnswer::~JsonAnswer() {
  if (root_ != nullptr) json_object_put(root_);
}

bool MemberText(json_object* object, const char* key, char* out, int size) {
  if (out == nullptr || object == nullptr || key == nullptr || size <= 0) return false;
  json_object* member = nullptr;
  if (!json_object_object_get_ex(object, key, &member) || member == nullptr) return false;
  // The member's JSON text, as the JSON library writes it.
  // NULL is the library's failed allocation, not a missing member.
  const char* text = json_object_to_json_string(member);
  if (text == nullptr) throw std::bad_alloc();
  size_t n = std::strlen(text);
  size_t max = static_cast<size_t>(size) - 1;
  if (n > max) n = max;
  std::memcpy(out, text, n);
  out[n] = '\0';
  out[size - 1] = '\0';
  // A whole string member loses its enclosing quotes; a cut one keeps its
  // opening quote, since its closing quote was cut away.
  if (n >= 1 && out[0] == '"' && out[n - 1] == '"') {
    if (n == 1) {
      out[0] = '\0';
    } else {
      std::memmove(out, out + 1, n - 2);
      out[n - 2] = '\0';
    }
  }
  return true;
}

bool MemberNumber(json_object* object, const char* key, int* out) {
  if (out == nullptr || key == nullptr) return false;
  char area[50] = {0};
  if (!MemberText(object, key, area, sizeof area)) return false;
  if (area[0] != '\0') *out = LeadingOr(area, 0);
  return true;
}

bool JsonAnswer::Text(const char* key, char* out, int size) const {
  return MemberText(root_, key, out, size);
}

bool JsonAnswer::Number(const char* key, int* out) const { return MemberNumber(root_, key, out); }

int JsonAnswer::ArraySize(const char* key) const {
  json_object* array = nullptr;
  if (root_ == nullptr || key == nullptr || !json_object_object_get_ex(root_, key, &array) ||
      !json_object_is_type(array, json_type_array))
    return 0;
  return static_cast<int>(json_object_array_length(array));
}

bool JsonAnswer::ElementText(const char* array_key, int index, const char* key, char* out,
                             int size) const {
  if (out == nullptr || array_key == nullptr || key == nullptr || root_ == nullptr || index < 0)
    return false;
  json_object* array = nullptr;
  if (!json_object_object_get_ex(root_, array_key, &array) ||
      !json_object_is_type(array, json_type_array))
    return false;
  if (static_cast<size_t>(index) >= json_object_array_length(array)) return false;
  return MemberText(json_object_array_get_idx(array, index), key, out, size);
}

int JsonAnswer::ReturnCode() const {
  char result[20] = {0};
  if (!MemberText(root_, "result", result, sizeof result)) return kAnswerRefused;
  return std::strncmp(result, "success", 7) == 0 ? kAnswerOk : kAnswerRefused;
}

}  // namespace kvd
