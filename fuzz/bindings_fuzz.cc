// SPDX-License-Identifier: Apache-2.0
// Every response parser of the web bindings over one answer text, and every
// request builder with a fuzzed buffer size and fuzzed caller values.
//
// Input: <size byte> <value 1> "\n" <value 2> "\n" <answer text>
//
// Parsers write only into their outputs (records on the heap at their exact
// size, texts in buffers of the fuzzed size) and give 0 or 1001. Builders
// write nothing past their buffer, terminate what they write, and place
// caller values so that they can add no parameter.
#include <algorithm>
#include <functional>
#include <memory>

#include "fuzz_util.h"
#include "ja_dev.h"
#include "ja_json.h"
#include "ja_polling.h"

using kvdfuzz::Exact;

namespace {

struct Values {
  const char* a;
  const char* b;
};

void CheckCode(int code) { KVD_FUZZ_CHECK(code == JA_OK || code == JA_REFUSED); }

// ---- Parsers ---------------------------------------------------------------

template <class Record>
void RecordParser(int (*parse)(Record*, const char*), const char* text) {
  auto record = std::make_unique<Record>();
  CheckCode(parse(record.get(), text));
}

void TextParser(int (*parse)(char*, int, const char*), const char* text, int size) {
  Exact out(size);
  int code = parse(out.get(), out.size(), text);
  CheckCode(code);
  if (code == JA_OK) KVD_FUZZ_CHECK(out.Terminated());
}

void Parsers(const char* text, int size) {
  RecordParser(ja_response_all_polling, text);
  RecordParser(ja_response_network_basic_info, text);
  RecordParser(ja_response_network_rssi_info, text);
  {
    auto state = std::make_unique<int>(-7);
    CheckCode(ja_dev_response_modem_state(state.get(), text));
    KVD_FUZZ_CHECK(*state == -7 || (*state >= 1 && *state <= 6));
    CheckCode(ja_dev_response_modem_state(nullptr, text));
    CheckCode(ja_dev_response_sim_state(state.get(), text));
  }
  {
    auto outs = std::make_unique<int[]>(3);
    CheckCode(ja_dev_response_pin_puk_status(&outs[0], &outs[1], &outs[2], text));
    CheckCode(ja_dev_response_pin_puk_status(nullptr, nullptr, nullptr, text));
  }
  for (auto parse :
       {ja_dev_response_enter_pin, ja_dev_response_enter_puk, ja_dev_response_change_pin,
        ja_dev_response_enable_pin, ja_dev_response_disable_pin, ja_response_set_language,
        ja_response_set_roam_setting_option, ja_response_restore_factory_settings,
        ja_network_response_connect_network, ja_network_response_disconnect_network})
    CheckCode(parse(text));
  TextParser(ja_response_get_language, text, size);
  TextParser(ja_response_get_roam_setting_option, text, size);
}

// ---- Builders --------------------------------------------------------------

using Builder = std::function<int(char*, int, const Values&)>;

const Builder kBuilders[] = {
    [](char* b, int n, const Values&) { return ja_request_all_polling(b, n); },
    [](char* b, int n, const Values&) { return ja_request_network_basic_info(b, n); },
    [](char* b, int n, const Values&) { return ja_request_network_rssi_info(b, n); },
    [](char* b, int n, const Values&) { return ja_dev_request_modem_state(b, n); },
    [](char* b, int n, const Values&) { return ja_dev_request_sim_state(b, n); },
    [](char* b, int n, const Values&) { return ja_dev_request_pin_puk_status(b, n); },
    [](char* b, int n, const Values& v) { return ja_dev_request_enter_pin(b, n, v.a); },
    [](char* b, int n, const Values& v) { return ja_dev_request_enter_puk(b, n, v.a, v.b); },
    [](char* b, int n, const Values& v) { return ja_dev_request_change_pin(b, n, v.a, v.b); },
    [](char* b, int n, const Values& v) { return ja_dev_request_enable_pin(b, n, v.a); },
    [](char* b, int n, const Values& v) { return ja_dev_request_disable_pin(b, n, v.a); },
    [](char* b, int n, const Values& v) { return ja_request_set_language(b, n, v.a); },
    [](char* b, int n, const Values&) { return ja_request_get_language(b, n); },
    [](char* b, int n, const Values& v) {
      return ja_request_set_roam_setting_option(b, n, v.a, v.b);
    },
    [](char* b, int n, const Values&) { return ja_request_get_roam_setting_option(b, n); },
    [](char* b, int n, const Values&) { return ja_request_restore_factory_settings(b, n); },
    [](char* b, int n, const Values&) { return ja_network_request_connect_network(b, n); },
    [](char* b, int n, const Values& v) {
      return ja_network_request_disconnect_network(b, n, v.a[0]);
    },
};

void Builders(const Values& values, int size) {
  // The same values made harmless: an empty value stays empty (some bodies
  // leave out the parameter of an empty value).
  const Values plain{values.a[0] ? "0" : "", values.b[0] ? "0" : ""};
  kvdfuzz::CheckBuilders(kBuilders, values, plain, size, {.plain_must_fit = true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kvdfuzz::BindingInput in(data, size);
  Parsers(in.text.get(), in.out_size);
  Builders(Values{in.a.get(), in.b.get()}, in.out_size);
  return 0;
}
