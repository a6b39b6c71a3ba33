// SPDX-License-Identifier: Apache-2.0
// The kernel-file readers over any file content: the charger chip's and the
// USB gadget's attribute files (any bytes, any length, a folder in place of
// the file) and the charger node's scripted ioctl answers.
//
// Input: <file byte> <content>
#include <fcntl.h>

#include <filesystem>
#include <fstream>

#include "Device_UI_SDK.h"
#include "fuzz_util.h"
#include "mmi_power.h"

namespace {

const char* const kFiles[] = {
    "/sys/devices/virtual/mp2617/mp2617/boot",
    "/sys/class/mp2617/mp2617/charger",
    "/sys/class/android_usb/android0/download",
    "/sys/class/android_usb/android0/kiv_usb_rndis_ecm_net",
    "/dev/mp2617",
};

void Put(const std::string& path, const std::string& content, bool as_folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path host = kvdfuzz::ScratchRoot() + "/fs" + path;
  fs::remove_all(host, ec);
  if (as_folder) {
    fs::create_directories(host, ec);
    return;
  }
  fs::create_directories(host.parent_path(), ec);
  std::ofstream(host, std::ios::binary) << content;
}

template <class F>
void Untouched(F call) {
  int out = -77;
  if (call(&out) != 0) KVD_FUZZ_CHECK(out == -77);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvdfuzz::ScratchRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  const uint8_t pick = in.Byte();
  const std::string path = kFiles[pick % std::size(kFiles)];
  Put(path, in.Rest(), (pick & 0x80) != 0);

  // A failed read leaves the caller's output as it was.
  Untouched(KVD_GetBatteryStatus);
  Untouched(KVD_GetChargeStatus);
  Untouched(KVD_GetChargeType);
  Untouched(KVD_GetUsbPlugState);
  Untouched(KVD_GetDownloadModeState);
  int rndis = 0;
  int r = KVD_GetUsbRndisState(&rndis);
  KVD_FUZZ_CHECK(r == 0 || r == 1);
  int charge = 0;
  r = GetBatteryChargeStatus(&charge);
  KVD_FUZZ_CHECK(r == 0 || r == -1);
  int type = 0;
  r = get_charge_type(&type);
  KVD_FUZZ_CHECK(r == 0 || r == -1);
  (void)kiv_lcd_mmi_get_batt_info();
  kvdfuzz::TrimLogs();
  return 0;
}
