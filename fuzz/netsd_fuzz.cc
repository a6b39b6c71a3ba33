// SPDX-License-Identifier: Apache-2.0
// Every response parser of the network-selection and SD-card bindings over
// one answer text (the scan list and the file list walked node by node and
// released as their callers release them; records on the heap at their
// exact size), the scan-list walk over a plain text, and the builders that
// take caller texts, with fuzzed sizes and texts.
//
// Input: <size byte> <value 1> "\n" <value 2> "\n" <answer text>
#include <algorithm>
#include <functional>
#include <memory>

#include "fuzz_util.h"
#include "ja_json.h"
#include "ja_network_select.h"
#include "ja_sdcard.h"

using kvdfuzz::Exact;

namespace {

void CheckCode(int code) { KVD_FUZZ_CHECK(code == JA_OK || code == JA_REFUSED); }

// Takes the head by value and accepts null. The next pointer and both text checks are read before
// the node is freed.
void FreeNetList(net_list_node* n) {
  while (n) {
    net_list_node* next = n->next;
    kvdfuzz::CheckTerminated(n->mccmnc);
    kvdfuzz::CheckTerminated(n->plmn);
    std::free(n);
    n = next;
  }
}

// The number sits in its own heap allocation, so the address sanitizer sees a write wider than an
// int. Only the return code is checked, not the number.
void NumberParser(int (*parse)(int*, const char*), const char* text) {
  auto n = std::make_unique<int>(-5);
  CheckCode(parse(n.get(), text));
}

void Parsers(const char* text) {
  // The loop deduces one pointer type from the braces, so a parser with another signature needs
  // its own call.
  for (auto parse : {ja_network_response_scan_network, ja_network_response_set_network,
                     ja_network_response_set_network_mode, ja_response_delete_document,
                     ja_response_set_http_share_status, ja_response_set_SD_mode})
    CheckCode(parse(text));
  for (auto parse : {ja_network_response_net_select_status, ja_network_response_net_select_result,
                     ja_network_response_get_network_mode, ja_network_response_get_selection_mode,
                     ja_response_set_http_share_check_file})
    NumberParser(parse, text);
  {
    net_list_node* head = nullptr;
    CheckCode(ja_network_response_net_select_contents(&head, text));
    FreeNetList(head);
    // FreeNetList cannot clear the caller's pointer, so it is reset here before the second parser
    // gets it.
    head = nullptr;
    int r = _parse_net_list(text, &head);
    CheckCode(r);
    FreeNetList(head);
  }
  {
    file_list_node* list = nullptr;
    auto total = std::make_unique<int>(-1);
    CheckCode(ja_file_list_response_read_data(&list, total.get(), text));
    for (const file_list_node* n = list; n; n = n->next) {
      kvdfuzz::CheckTerminated(n->fileName);
      kvdfuzz::CheckTerminated(n->attribute);
      kvdfuzz::CheckTerminated(n->lastUpdateTime);
    }
    file_list_free(list);
  }
  {
    // make_unique value-initialises the record, so the terminator check below can also run after a
    // refused answer.
    auto info = std::make_unique<sd_card_info>();
    CheckCode(ja_response_SD_card_info(info.get(), text));
    kvdfuzz::CheckTerminated(info->http_share_file);
  }
}

// Borrows its texts: the buffers behind a and b must outlive every builder call.
struct Values {
  const char* a;
  const char* b;
  int n;
};
using Builder = std::function<int(char*, int, const Values&)>;

const Builder kBuilders[] = {
    [](char* b, int s, const Values& v) {
      // The braces zero the fields not set here, and snprintf cuts a long text to fit
      // NetworkNumber with its terminator.
      net_register_request r{};
      r.Rat = v.n;
      std::snprintf(r.NetworkNumber, sizeof r.NetworkNumber, "%s", v.a);
      return ja_network_request_set_network(b, s, &r);
    },
    [](char* b, int s, const Values& v) {
      return ja_network_request_set_network_mode(b, s, v.n % 12);
    },
    [](char* b, int s, const Values& v) {
      return ja_file_list_request_get_shared_list(b, s, v.a, v.n);
    },
    [](char* b, int s, const Values& v) { return ja_request_delete_document(b, s, v.a, v.b); },
    [](char* b, int s, const Values& v) {
      // Splits one number into two values from 0 to 2: n = 7 gives 1 and 2, and n from 0 to 8
      // covers all nine pairs.
      return ja_request_set_http_share_status(b, s, v.n % 3, (v.n / 3) % 3, v.a);
    },
    [](char* b, int s, const Values& v) { return ja_request_set_http_share_check_file(b, s, v.a); },
    [](char* b, int s, const Values& v) { return ja_request_set_SD_mode(b, s, v.n % 4); },
};

void Builders(const Values& values, int size) {
  // An empty text stays empty and any other becomes "0", so "x&y=1" must yield as many separators
  // as "0". The number is kept, so both bodies are built with the same choices.
  const Values plain{values.a[0] ? "0" : "", values.b[0] ? "0" : "", values.n};
  kvdfuzz::CheckBuilders(kBuilders, values, plain, size, {.refusal_leaves_buffer = true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kvdfuzz::BindingInput in(data, size);
  Parsers(in.text.get());
  // The number comes from the whole input's length, not from a byte of it: 85 bytes give 5, and
  // the range is 0 to 39.
  Builders(Values{in.a.get(), in.b.get(), static_cast<int>(size % 40)}, in.out_size);
  return 0;
}
