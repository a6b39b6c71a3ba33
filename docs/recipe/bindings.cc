// SPDX-License-Identifier: Apache-2.0
// The binding snippets of docs/adding-a-family.md, compiled by the suite
// against the library's own headers (never linked): every block of the page
// is a part of one of these files, so the page cannot drift from the code.
#include <json-c/json.h>

#include "bindings/exchange.h"
#include "bindings/rows.h"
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
const kvd::Field kStationFields[] = {KVD_TEXT_FIELD(wifi_station, ssid)};
const char* const kModule = kvd::log::kSms;
bool FillMessage(json_object* element, sms_list_node* node);

wifi_station_list* ReadStations(const kvd::JsonAnswer& answer) {
  const kvd::ListBound bound{kListLimit, kvd::log::kSdk, "ja_wifi_response_get_station_list"};
  return kvd::ReadBlockList<wifi_station_list>(kvd::Array(answer, "station_list"), kStationFields,
                                               bound);
}

int ReadMessages(const kvd::JsonAnswer& answer, sms_list_node** list, int limit,
                 const char* parser) {
  kvd::NodeChain<sms_list_node> chain(sms_list_free);
  if (!kvd::AppendElements(chain, kvd::Array(answer, "messages"), {limit, kModule, parser},
                           [](json_object* e, sms_list_node* n) { return FillMessage(e, n); }))
    return 0;            // the chain releases what it built
  *list = chain.Take();  // the caller's from here
  return 1;
}
