// SPDX-License-Identifier: Apache-2.0
// The device (key I): identity, display settings and data usage as the
// KVD_ getters read them.
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"

namespace {

// "label value", or "label (unread)" when the getter fails.
std::string Text(const char* label, int (*get)(char*, int)) {
  char buffer[128] = "";
  return std::string(label) + " " + (get(buffer, sizeof buffer) == 0 ? buffer : "(unread)");
}

// "label 1,000 MB": a byte count in readable units.
std::string ByteCount(const char* label, int (*get)(char*, int)) {
  char buffer[64] = "";
  return std::string(label) + " " +
         (get(buffer, sizeof buffer) == 0 ? idle::BytesText(buffer) : "(unread)");
}

std::string Number(const char* label, int (*get)(int*)) {
  int value = 0;
  return std::string(label) + " " + (get(&value) == 0 ? std::to_string(value) : "(unread)");
}

std::string Device() {
  std::vector<std::string> lines = {
      Text("name", KVD_GetDeviceName) + "   " + Text("IMEI", KVD_GetImei),
      Text("software", KVD_GetSWversion) + "   " + Text("hardware", KVD_GetHardwareVersion),
      Text("number", KVD_GetPhoneNum) + "   " + Text("ICCID", KVD_GetIccid),
      Number("brightness", KVD_GetLcdBrightness) + "   " +
          Number("screen-off delay (s)", KVD_GetLcdSleepTime),
      ByteCount("data this month", KVD_GetMonthlyUsedBytes) + "   " +
          ByteCount("this connection", KVD_GetRealTimeTotalBytes),
  };
  idle::ShowPanel("Device (KVD_ getters)", lines);
  return "device information read";
}

idle::Key device('I', "device", [] { idle::RunJob("reading the device information", Device); });

}  // namespace
