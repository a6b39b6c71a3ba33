// SPDX-License-Identifier: Apache-2.0
// Every response parser of the Wi-Fi bindings over one answer text (records
// on the heap at their exact size, the station and black lists walked entry
// by entry and released as their callers release them), and every request
// builder with a fuzzed buffer size and fuzzed caller values.
//
// Input: <size byte> <value 1> "\n" <value 2> "\n" <answer text>
#include <algorithm>
#include <functional>
#include <memory>

#include "fuzz_util.h"
#include "ja_json.h"
#include "ja_wifi.h"

using kvdfuzz::Exact;

namespace {

// Whatever the text holds, a parser may only accept or refuse it; a third result counts as a
// failure.
void CheckCode(int code) { KVD_FUZZ_CHECK(code == JA_OK || code == JA_REFUSED); }

// Record is deduced from the parser's own signature, so one template serves each record type.
// make_unique zero-fills a plain record first, and the heap block lets AddressSanitizer notice a
// write past the record's end.
template <class Record>
void RecordParser(int (*parse)(Record*, const char*), const char* text) {
  auto record = std::make_unique<Record>();
  CheckCode(parse(record.get(), text));
}

void NumberParser(int (*parse)(int*, const char*), const char* text) {
  // The number lives on the heap so that a write wider than an int leaves its block; the starting
  // -5 is not compared afterwards.
  auto n = std::make_unique<int>(-5);
  CheckCode(parse(n.get(), text));
}

void Lists(const char* text) {
  {
    wifi_station_list* list = nullptr;
    CheckCode(ja_wifi_response_get_station_list(&list, text));
    // The pointer decides, not the code: a parser can succeed and still leave the list null when
    // the answer holds no array.
    if (list) {
      // Without this check a negative count would pass unnoticed, because the loop below would
      // simply not run.
      KVD_FUZZ_CHECK(list->count >= 0);
      // The entries follow the count directly, in the same block.
      const wifi_station* s = reinterpret_cast<const wifi_station*>(list + 1);
      for (int i = 0; i < list->count; ++i) {
        // Reading the fields of each counted entry also tests the count: one larger than the block
        // holds leads to a read beyond it.
        kvdfuzz::CheckTerminated(s[i].ssid);
        kvdfuzz::CheckTerminated(s[i].mac_addr);
        kvdfuzz::CheckTerminated(s[i].hostname);
        kvdfuzz::CheckTerminated(s[i].ip_addr);
        kvdfuzz::CheckTerminated(s[i].whitch_ssid);
      }
      // Header and entries share one block, so a single free releases the whole list.
      std::free(list);
    }
  }
  {
    wifi_black_list* list = nullptr;
    CheckCode(ja_wifi_response_get_wifi_black_list_add_hostname(&list, text));
    if (list) {
      KVD_FUZZ_CHECK(list->count >= 0);
      // Same layout as the station list: list + 1 is the first byte after the header, where the
      // host entries begin.
      const wifi_black_list_host* h = reinterpret_cast<const wifi_black_list_host*>(list + 1);
      for (int i = 0; i < list->count; ++i) {
        kvdfuzz::CheckTerminated(h[i].HostName);
        kvdfuzz::CheckTerminated(h[i].HostMAC);
      }
      std::free(list);
    }
  }
}

void Parsers(const char* text) {
  for (auto parse :
       {ja_wifi_response_duration, ja_wifi_response_coverage, ja_wifi_response_set_wifi_state,
        ja_wifi_response_multi_ssid_state, ja_wifi_response_set_ssid_max_device,
        ja_wifi_response_set_wps_pbc, ja_wifi_response_set_black_list,
        ja_wifi_response_set_main_guest_ssid_connect_device_num,
        ja_wifi_response_set_wifi_max_access_device_num, ja_wifi_response_set_wifi_band})
    CheckCode(parse(text));
  // These parsers also store a number, so they need their own loop: a braced list deduces one
  // function type, and mixing signatures would not compile.
  for (auto parse : {ja_wifi_response_get_wifi_state, ja_wifi_response_read_coverage,
                     ja_wifi_response_read_sleep_duration, ja_wifi_response_wifi_wps_state,
                     ja_wifi_response_get_wifi_total_access_dev_num})
    NumberParser(parse, text);
  RecordParser(ja_response_get_wifi_basic_info, text);
  RecordParser(ja_wifi_response_get_wifi_black_list, text);
  RecordParser(ja_response_get_wifi_advance_info, text);
  {
    Exact out(JA_WIFI_STATION_MAC_SIZE);
    int code = ja_response_get_connected_wifi_station(out.get(), text);
    CheckCode(code);
    // The buffer's content is only checked after success; a refused answer is not held to leaving
    // a text there.
    if (code == JA_OK) KVD_FUZZ_CHECK(out.Terminated());
  }
  Lists(text);
  // This helper answers 0 or -1 rather than a JA_ code, so its result is tested here and not
  // through CheckCode.
  int same = check_json_array_name_equal(text, "station_list");
  KVD_FUZZ_CHECK(same == 0 || same == -1);
}

// Borrowed views: the texts belong to the BindingInput in the entry point and must outlive each
// builder call.
struct Values {
  const char* a;
  const char* b;
  int n;
};
using Builder = std::function<int(char*, int, const Values&)>;

// Each row adapts one builder to the common Builder shape and picks the values it takes; a new
// builder is covered by adding a row. The coverage row's n % 3 keeps the sign of n, so it yields
// -2 to 2 and reaches negative values as well as 0, 1 and 2.
const Builder kBuilders[] = {
    [](char* b, int s, const Values& v) { return ja_wifi_request_set_sleep_duration(b, s, v.n); },
    [](char* b, int s, const Values& v) { return ja_wifi_request_set_coverage(b, s, v.n % 3); },
    [](char* b, int s, const Values& v) { return ja_wifi_request_set_wifi_state(b, s, v.n); },
    [](char* b, int s, const Values& v) { return ja_request_set_wifi_multi_ssid_state(b, s, v.n); },
    [](char* b, int s, const Values& v) {
      return ja_wifi_request_set_SSID1_Max_Device(b, s, v.a, v.n);
    },
    [](char* b, int s, const Values& v) {
      return ja_wifi_request_set_SSID2_Max_Device(b, s, v.a, v.n);
    },
    [](char* b, int s, const Values& v) { return ja_wifi_request_set_black_list(b, s, v.a); },
    [](char* b, int s, const Values& v) {
      // The two limits always differ, and n + 1 cannot overflow because n is at most 279.
      return ja_wifi_request_set_main_guest_ssid_access_device_num(b, s, v.n, v.n + 1);
    },
    [](char* b, int s, const Values& v) {
      return ja_wifi_request_set_wifi_max_access_device_num(b, s, v.n);
    },
    [](char* b, int s, const Values& v) { return ja_wifi_request_set_wifi_band(b, s, v.b); },
    [](char* b, int s, const Values&) { return ja_wifi_request_get_wifi_state(b, s); },
    [](char* b, int s, const Values&) { return ja_wifi_request_read_coverage(b, s); },
    [](char* b, int s, const Values&) { return ja_wifi_request_read_sleep_duration(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_connected_wifi_station(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_wifi_basic_params(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_wifi_wps_state(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_wifi_black_list(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_wifi_black_list_add_hostname(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_wifi_station_list(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_wifi_total_access_dev_num(b, s); },
    [](char* b, int s, const Values&) { return ja_request_get_wifi_advance_info(b, s); },
};

void Builders(const Values& values, int size) {
  // A second set with the same number and the same empty texts, but each non-empty text reduced to
  // "0": a of "x/y" with an empty b becomes "0" and "". The two sets thus differ only in what the
  // non-empty texts contain.
  const Values plain{values.a[0] ? "0" : "", values.b[0] ? "0" : "", values.n};
  kvdfuzz::CheckBuilders(kBuilders, values, plain, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kvdfuzz::BindingInput in(data, size);
  Parsers(in.text.get());
  // The number comes from the input's length and runs from -20 to 279: length 0 gives -20, 20
  // gives 0, 299 gives 279, and 300 starts again at -20. The cast precedes the subtraction because
  // size_t would wrap instead of going negative.
  Builders(Values{in.a.get(), in.b.get(), static_cast<int>(size % 300) - 20}, in.out_size);
  return 0;
}
