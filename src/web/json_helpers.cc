// SPDX-License-Identifier: Apache-2.0
// The exported JSON helpers: each call parses its text anew. A member whose
// text cannot be made (a failed allocation) gives the helper's failure.
#include <json-c/json.h>

#include <cstring>

#include "common/boundary.h"
#include "common/json_answer.h"
#include "common/words.h"
#include "ja_json.h"

static_assert(kvd::kAnswerOk == JA_OK && kvd::kAnswerRefused == JA_REFUSED,
              "the answer codes of the shared module are the exported ones");

extern "C" {

int ja_get_value_by_key_from_object(char* out, int size, json_object* object, const char* key) {
  return kvd::Guard(0, [&] { return kvd::MemberText(object, key, out, size) ? 1 : 0; });
}

int ja_get_value_by_key_from_simple_string(char* out, int size, const char* text, const char* key) {
  if (out == nullptr || text == nullptr || key == nullptr) return 0;
  return kvd::Guard(0, [&] {
    kvd::JsonAnswer answer(text);
    return answer.Ok() && answer.Text(key, out, size) ? 1 : 0;
  });
}

int ja_get_number_by_key_from_simple_string(int* out, const char* text, const char* key) {
  if (out == nullptr || text == nullptr || key == nullptr) return 0;
  return kvd::Guard(0, [&] {
    kvd::JsonAnswer answer(text);
    return answer.Ok() && answer.Number(key, out) ? 1 : 0;
  });
}

int ja_get_value_by_key_from_complex_string(char* out, int size, const char* text,
                                            const char* array_key, int index, const char* key) {
  if (out == nullptr || text == nullptr || array_key == nullptr || key == nullptr) return 0;
  return kvd::Guard(0, [&] {
    kvd::JsonAnswer answer(text);
    return answer.Ok() && answer.ElementText(array_key, index, key, out, size) ? 1 : 0;
  });
}

int ja_get_array_size_from_complex_string(const char* text, const char* key) {
  if (text == nullptr || key == nullptr) return 0;
  return kvd::JsonAnswer(text).ArraySize(key);
}

int ja_get_return_code(const char* text) {
  if (text == nullptr) return JA_REFUSED;
  return kvd::Guard(JA_REFUSED, [&] { return kvd::JsonAnswer(text).ReturnCode(); });
}

int checkJsonStr(const char* text) { return kvd::JsonAnswer(text).Ok() ? 1 : 0; }

// Gives 1 only if the exchange succeeded and the answer parses as JSON. A null `response` gives 0
// even after a successful post, so 0 does not prove that the command was never sent.
int PostJson_Check(const char* body, HttpResponse* response, int kind) {
  if (!PostJson(body, response, kind)) return 0;
  return response != nullptr && checkJsonStr(response->text) ? 1 : 0;
}

int _get_mode_index(const char* const* table, int count, const char* text) {
  // The count is checked before the cast: -1 as size_t would become a huge table length.
  if (table == nullptr || count < 1) return 0;
  return kvd::PositionOf({table, static_cast<size_t>(count)}, text);
}

}  // extern "C"
