// SPDX-License-Identifier: Apache-2.0
// The KVD_ snippet of docs/adding-a-family.md, compiled by the suite against
// the library's own headers (never linked).
#include "common/api.h"
#include "Device_UI_SDK.h"
#include "ja_dev.h"

namespace {
bool Empty(const char* text) { return text == nullptr || *text == '\0'; }
}  // namespace

int KVD_ChangePin(const char* old_pin, const char* new_pin) {
  const kvd::ApiCall call("KVD_ChangePin");
  if (Empty(old_pin) || Empty(new_pin)) return call.Refused();
  return call.Done(ja_dev_rr_change_pin(old_pin, new_pin));
}
