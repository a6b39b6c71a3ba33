// SPDX-License-Identifier: Apache-2.0
// The binding snippets of docs/adding-a-family.md, compiled by the suite
// against the library's own headers (never linked): every block of the page
// is a part of one of these files, so the page cannot drift from the code.
#include "bindings/exchange.h"
#include "bindings/rows.h"
#include "bindings/sms_api_json_internal.h"
#include "common/body.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "common/lists.h"
#include "ja_dev.h"
#include "ja_json.h"
#include "ja_polling.h"
#include "ja_wifi.h"
#include "kvd_log.h"
#include "sms_api_json.h"

// Exchanges of the family: kind, request buffer size, time limit, JSON check.
const kvd::Exchange kRead{};
const kvd::Exchange kWrite{.kind = HTTP_REQUEST_SET};
const kvd::Exchange kDataCall{.kind = HTTP_REQUEST_SET, .body_size = 2000};

// Secret parameters: registered for masking when the library loads.
const kvd::SecretName kPinNumber("PinNumber");
const kvd::SecretName kPukNumber("PUKNumber");

int ja_dev_request_enter_puk(char* buffer, int size, const char* puk, const char* new_pin) {
  return kvd::Body(buffer, size)
      .Set("ENTER_PUK")
      .Secret(kPukNumber, puk)
      .Secret(kPinNumber, new_pin)
      .Length();
}

using Basic = ja_network_basic_info;
const kvd::Field kBasicFields[] = {
    KVD_NUMBER_FIELD(Basic, signalbar),  KVD_NUMBER_FIELD(Basic, wan_csq),
    KVD_TEXT_FIELD(Basic, network_type), KVD_TEXT_FIELD(Basic, network_provider),
    KVD_TEXT_FIELD(Basic, domain_stat),  KVD_TEXT_FIELD(Basic, simcard_roam),
};

const kvd::RecordRow kBasic{kBasicFields};

// Lists: what the snippets take from the family around them.
constexpr int kListLimit = 128;
const kvd::Field kBlackHostFields[] = {KVD_TEXT_FIELD(wifi_black_list_host, HostName)};

const kvd::ListRow<wifi_black_list> kBlackHosts{
    .request = "black_list_add_hostname",
    .member = "BlackList",
    .fields = kBlackHostFields,
    .bound = {kListLimit, kvd::log::kSdk, "ja_wifi_response_get_wifi_black_list_add_hostname"}};

int ja_sms_rr_inbox_sms_at_sim(sms_list_node** list, int page, int count) {
  return kRead.Read(
      [=](char* b, int n) { return ja_sms_request_inbox_sms_at_sim(b, n, page, count); },
      kvd::sms::MessagePage(count), list);
}
