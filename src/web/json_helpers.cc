// SPDX-License-Identifier: Apache-2.0
// The exported JSON helpers: each call parses its text anew. A member whose
// text cannot be made (a failed allocation) gives the helper's failure.
#include <json-c/json.h>

#include <cstring>

#include "common/boundary.h"
#include "common/json_answer.h"
#include "common/words.h"
#include "ja_json.h"
#include "ja_wifi.h"

extern "C" {

int ja_get_value_by_key_from_object(char* out, int size, json_object* object, const char* key) {
  return kvd::Guard(0, [&] { return kvd::MemberText(object, key, out, size) ? 1 : 0; });
}

int ja_get_value_by_key_from_simple_string(char* out, int size, const char* text, const char* key) {
  if (out == nullptr || text == nullptr || key == nullptr) return 0;
  return kvd::Guard(0, [&] {
    kvd::JsonAnswer answer(text);
    return answer.ok() && answer.Text(key, out, size) ? 1 : 0;
  });
}

int ja_get_number_by_key_from_simple_string(int* out, const char* text, const char* key) {
  if (out == nullptr || text == nullptr || key == nullptr) return 0;
  return kvd::Guard(0, [&] {
    kvd::JsonAnswer answer(text);
    return answer.ok() && answer.Number(key, out) ? 1 : 0;
  });
}

int ja_get_value_by_key_from_complex_string(char* out, int size, const char* text,
                                            const char* array_key, int index, const char* key) {
  if (out == nullptr || text == nullptr || array_key == nullptr || key == nullptr) return 0;
  return kvd::Guard(0, [&] {
    kvd::JsonAnswer answer(text);
    return answer.ok() && answer.ElementText(array_key, index, key, out, size) ? 1 : 0;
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

// The Wi-Fi write commands' parsers are ja_get_return_code itself under their
// own names: aliases of its one definition, not copies of it.
#define KVD_RETURN_CODE_ALIAS(name) \
  int name(const char*) __attribute__((alias("ja_get_return_code")));
KVD_RETURN_CODE_ALIAS(ja_wifi_response_duration)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_coverage)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_set_wifi_state)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_multi_ssid_state)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_set_ssid_max_device)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_set_wps_pbc)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_set_black_list)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_set_main_guest_ssid_connect_device_num)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_set_wifi_max_access_device_num)
KVD_RETURN_CODE_ALIAS(ja_wifi_response_set_wifi_band)
#undef KVD_RETURN_CODE_ALIAS

int checkJsonStr(const char* text) { return kvd::JsonAnswer(text).ok() ? 1 : 0; }

int PostJson_Check(const char* body, HttpResponse* response, int kind) {
  if (!PostJson(body, response, kind)) return 0;
  return response != nullptr && checkJsonStr(response->text) ? 1 : 0;
}

int _get_mode_index(const char* const* table, int count, const char* text) {
  if (table == nullptr || count < 1) return 0;
  return kvd::PositionOf({table, static_cast<size_t>(count)}, text);
}

}  // extern "C"
