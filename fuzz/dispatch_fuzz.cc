// SPDX-License-Identifier: Apache-2.0
// The dispatch of whole 312-byte status records: any type, any payload,
// through every handler the table reaches (WAN parsing, power and battery,
// keys, SIM, relays), with the display state they keep carried across
// records.
#include "mmi_message.h"
#include "records_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvdfuzz::RecordTargetSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  // Up to four records in a row, so that handlers meet the state earlier
  // records left.
  for (int i = 0; i < 4 && (i == 0 || in.left() > 0); ++i) {
    auto* msg = static_cast<lcd_lib_msg*>(std::malloc(sizeof(lcd_lib_msg)));
    std::vector<uint8_t> bytes = in.Bytes(sizeof(lcd_lib_msg));
    std::memcpy(msg, bytes.data(), sizeof *msg);
    kiv_lcd_parse_msg(msg);
    std::free(msg);
  }
  kvdfuzz::TrimLogs();
  return 0;
}
