// SPDX-License-Identifier: Apache-2.0
// Device and SIM bindings: modem and SIM state, PIN and PUK, language,
// roaming option, factory reset, and the data call's connect and disconnect.
#include "ja_dev.h"

#include <optional>

#include "bindings/exchange.h"
#include "bindings/row_table.h"
#include "bindings/rows.h"
#include "common/body.h"
#include "common/json_answer.h"
#include "common/words.h"
#include "ja_json.h"
#include "ja_polling.h"

namespace {

// The PIN dialogues' secret parameters: masked in every HTTP log line.
const kvd::SecretName kPinNumber("PinNumber");
const kvd::SecretName kPukNumber("PUKNumber");
// Carries the current PIN in the change, enable and disable bodies, while ENTER_PIN and ENTER_PUK
// send theirs as PinNumber.
const kvd::SecretName kOldPinNumber("OldPinNumber");
const kvd::SecretName kNewPinNumber("NewPinNumber");

// The one exchange of a read body.
const kvd::Exchange kRead{};
// The one exchange of a write body.
const kvd::Exchange kWrite{.kind = HTTP_REQUEST_SET};
// The PIN entry: the modem may take long to verify, and any answer that
// arrives is read, JSON or not.
const kvd::Exchange kEnterPin{.kind = HTTP_REQUEST_SET, .timeout = 20, .check_json = false};
// Connect and disconnect use larger request buffers.
const kvd::Exchange kDataCall{.kind = HTTP_REQUEST_SET, .body_size = 2000};

// Reads that differ only in data.
#include "bindings/row_table_rows.h"
// The rows of the table.
#include "bindings/ja_dev_rows.def"

constexpr kvd::MemberRow kModemState{"modem_main_state"};
// The PIN and PUK counters and the PIN state, asked for in one read.
constexpr kvd::MemberRow kPinPukMembers{"pinnumber,pin_status,puknumber"};

// Prefix comparison, in table order, counted from 1; no match is 6.
int ModemState(int* state, const kvd::JsonAnswer& answer) {
  char word[50] = {0};
  if (!answer.Text("modem_main_state", word, sizeof word)) return JA_REFUSED;
  std::optional<int> position =
      kvd::FindPosition(polling_modem_main_state, word, kvd::Match::kPrefix);
  if (state != nullptr) *state = position ? *position + 1 : POLLING_MODEM_MAIN_STATE_COUNT + 1;
  return JA_OK;
}

// Not a number row: its request carries no "multi_data".
int SimState(int* state, const kvd::JsonAnswer& answer) {
  return answer.Number("devui_get_sim_info", state) ? JA_OK : JA_REFUSED;
}

int PinPukStatus(int* pin_left, int* pin_state, int* puk_left, const kvd::JsonAnswer& answer) {
  // Read into copies and handed out together, so that a read that fails
  // for want of memory (it throws) leaves every output as it was.
  int left = pin_left != nullptr ? *pin_left : 0;
  int puk = puk_left != nullptr ? *puk_left : 0;
  bool all = answer.Number("pinnumber", pin_left != nullptr ? &left : nullptr);
  // The PIN state is always stored: a missing or empty member gives 0.
  int state = 0;
  all = answer.Number("pin_status", &state) && all;
  all = answer.Number("puknumber", puk_left != nullptr ? &puk : nullptr) && all;
  if (pin_left != nullptr) *pin_left = left;
  if (pin_state != nullptr) *pin_state = state;
  if (puk_left != nullptr) *puk_left = puk;
  return all ? JA_OK : JA_REFUSED;
}

}  // namespace

extern "C" {

// ---- Modem main state -------------------------------------------------------

int ja_dev_request_modem_state(char* buffer, int size) { return Build(kModemState, buffer, size); }

int ja_dev_response_modem_state(int* state, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return ModemState(state, a); });
}

int ja_dev_rr_get_modem_main_state(int* state) {
  return kRead.Run(ja_dev_request_modem_state,
                   [state](const kvd::JsonAnswer& a) { return ModemState(state, a); });
}

// ---- SIM state --------------------------------------------------------------

int ja_dev_request_sim_state(char* buffer, int size) {
  return kvd::Body(buffer, size).Get("devui_get_sim_info").Length();
}

int ja_dev_response_sim_state(int* state, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return SimState(state, a); });
}

int ja_dev_rr_get_sim_state(int* state) {
  return kRead.Run(ja_dev_request_sim_state,
                   [state](const kvd::JsonAnswer& a) { return SimState(state, a); });
}

// ---- PIN and PUK information ------------------------------------------------

int ja_dev_request_pin_puk_status(char* buffer, int size) {
  return Build(kPinPukMembers, buffer, size);
}

int ja_dev_response_pin_puk_status(int* pin_left, int* pin_state, int* puk_left, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) {
    return PinPukStatus(pin_left, pin_state, puk_left, a);
  });
}

int ja_dev_rr_get_pin_puk_info(int* pin_left, int* pin_state, int* puk_left) {
  // One pointer captured: the parser fits the exchange's callable without
  // an allocation.
  int* const outs[3] = {pin_left, pin_state, puk_left};
  return kRead.Run(ja_dev_request_pin_puk_status, [o = &outs](const kvd::JsonAnswer& a) {
    return PinPukStatus((*o)[0], (*o)[1], (*o)[2], a);
  });
}

// ---- PIN operations ---------------------------------------------------------

int ja_dev_request_enter_pin(char* buffer, int size, const char* pin) {
  return kvd::Body(buffer, size).Set("ENTER_PIN").Secret(kPinNumber, pin).Length();
}

int ja_dev_request_enter_puk(char* buffer, int size, const char* puk, const char* new_pin) {
  return kvd::Body(buffer, size)
      .Set("ENTER_PUK")
      .Secret(kPukNumber, puk)
      .Secret(kPinNumber, new_pin)
      .Length();
}

int ja_dev_request_change_pin(char* buffer, int size, const char* old_pin, const char* new_pin) {
  return kvd::Body(buffer, size)
      .Set("ENABLE_PIN")
      .Secret(kOldPinNumber, old_pin)
      .Secret(kNewPinNumber, new_pin)
      .Length();
}

int ja_dev_request_enable_pin(char* buffer, int size, const char* pin) {
  return kvd::Body(buffer, size).Set("ENABLE_PIN").Secret(kOldPinNumber, pin).Length();
}

int ja_dev_request_disable_pin(char* buffer, int size, const char* pin) {
  return kvd::Body(buffer, size).Set("DISABLE_PIN").Secret(kOldPinNumber, pin).Length();
}

// ---- Language ---------------------------------------------------------------

int ja_request_set_language(char* buffer, int size, const char* language) {
  return kvd::Body(buffer, size).Set("SET_WEB_LANGUAGE").Param("Language", language).Length();
}

// ---- Roaming option ---------------------------------------------------------

int ja_request_set_roam_setting_option(char* buffer, int size, const char* option,
                                       const char* connection_mode) {
  kvd::Body body(buffer, size);
  body.Set("SET_CONNECTION_MODE").Raw("isTest", "false");
  if (connection_mode != nullptr && *connection_mode != '\0')
    body.Param("ConnectionMode", connection_mode);
  body.Param("roam_setting_option", option);
  return body.Length();
}

// ---- Disconnect -------------------------------------------------------------

int ja_network_request_disconnect_network(char* buffer, int size, int which) {
  return kvd::Body(buffer, size)
      .Set(which == 1 ? "DISCONNECT_NETWORK" : "CANCEL_CONNECT_NETWORK")
      .Length();
}

// ---- The row table's reads and writes --------------------------------------

#include "bindings/row_table_exports.h"
// The exported functions of the table's rows.
#include "bindings/ja_dev_rows.def"

}  // extern "C"
