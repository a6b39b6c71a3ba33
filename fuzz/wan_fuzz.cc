// SPDX-License-Identifier: Apache-2.0
// The WAN status parser over any 72-byte record (a value that need not be
// terminated inside its 64 bytes, any type and length words).
#include "mmi_message.h"
#include "records_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvdfuzz::RecordTargetSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  // On the heap at its exact size: a read past the value field is seen.
  auto* wan = static_cast<lcd_wan_msg*>(std::malloc(sizeof(lcd_wan_msg)));
  std::vector<uint8_t> bytes = in.Bytes(sizeof(lcd_wan_msg));
  std::memcpy(wan, bytes.data(), sizeof *wan);
  kiv_lcd_wan_parse_cmd(wan);
  std::free(wan);
  kvdfuzz::TrimLogs();
  return 0;
}
