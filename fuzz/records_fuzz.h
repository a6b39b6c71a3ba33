/* SPDX-License-Identifier: Apache-2.0 */
// What the record targets share: a scratch root and a callback that checks
// every event against the UI event contract (a terminated value text of at
// most 127 characters, valid for the call).
#ifndef KVD_FUZZ_RECORDS_FUZZ_H
#define KVD_FUZZ_RECORDS_FUZZ_H

#include "Device_UI_SDK.h"
#include "fuzz_util.h"

namespace kvdfuzz {

inline void CheckEvent(int event, const char* value) {
  KVD_FUZZ_CHECK(value != nullptr);
  KVD_FUZZ_CHECK(std::strlen(value) <= 127);
  (void)event;
}

inline void RecordTargetSetUp() {
  ScratchRoot();
  gCallback = CheckEvent;
}

}  // namespace kvdfuzz

#endif  // KVD_FUZZ_RECORDS_FUZZ_H
