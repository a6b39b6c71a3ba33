// SPDX-License-Identifier: Apache-2.0
// The device's own pages: identity, display and lock settings, the data
// plan's usage, and a firmware update started from the screen.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Device_UI_SDK.h"
#include "example.h"

namespace {

// Four page functions print identity, display and lock, data-usage and firmware values read
// through KVD_ calls, and the Section objects at the end hand each function to the runner at load
// time. The pages share no variables, but the first two print library log lines and so move the
// runner's stored position in kiv_mmi.log. Where a getter's return code is dropped, the local's
// starting value, such as -1 or empty text, is what gets printed if the call writes nothing. The
// display and firmware pages also change the device: new screen settings stay in force and an
// update is started.
void IdentityPage() {
  struct Line {
    const char* label;
    // One shared signature lets the loop treat all the getters alike; a zero return means the text
    // is valid. A value with another signature, like the alive state, needs its own code below.
    int (*get)(char*, int);
  } lines[] = {
      {"phone number", KVD_GetPhoneNum},
      {"provider", KVD_GetSpnName},
      {"web address", KVD_GetWebUrl},
      {"ICCID", KVD_GetIccid},
      {"IMEI", KVD_GetImei},
      {"modem serial", KVD_GetModemSerialNumber},
      {"hardware", KVD_GetHardwareVersion},
      {"model", KVD_GetDeviceName},
      {"software", KVD_GetSWversion},
      {"MEID", KVD_GetMeid},
  };
  for (const auto& line : lines) {
    // Declared inside the loop so that it is cleared for each line and no text carries over from
    // the previous getter.
    char text[64] = {};
    int r = line.get(text, sizeof text);
    std::printf("  %-14s %s\n", line.label, r == 0 ? text : "(not available)");
  }
  // The login key is shown to the owner on the screen; here only its length.
  char key[64] = {};
  if (KVD_GetWebUILoginKey(key, sizeof key) == 0)
    std::printf("  %-14s (%zu characters, shown on the screen)\n", "web login key",
                std::strlen(key));
  int alive = -1;
  KVD_GetDeviceAliveState(&alive);
  std::printf("  %-14s %d\n", "alive value", alive);
  // The key's buffer is reused as scratch space here, which is possible only because its length
  // has already been printed.
  std::printf("  KVD_GetMdn (not supported) -> %d\n", KVD_GetMdn(key, sizeof key));
  std::printf("  the library's lines for the login key:\n");
  // No SkipLogLines comes first, so this searches everything logged since the position last
  // stored. That position then moves to the end, past the lines the filter rejected too.
  example::PrintNewLogLines("kiv_mmi.log", "KVD_GetWebUILoginKey");
}

void DisplayPage() {
  int delay = -1, level = -1, lock = -1;
  KVD_GetLcdSleepTime(&delay);
  KVD_GetLcdBrightness(&level);
  KVD_GetLcdLockStatus(&lock);
  std::printf("  screen off after %d s, brightness %d, lock-screen PIN %s\n", delay, level,
              lock == 1 ? "on" : "off");

  std::printf("  the user sets 60 s and brightness 5:\n");
  // Moves past the lines logged by the reads above, so that the print below covers the two writes.
  example::SkipLogLines();
  // The setters run in statements of their own because C++ leaves the order of calls within one
  // argument list open.
  int r1 = KVD_SetLcdSleepTime(60);
  int r2 = KVD_SetLcdBrightness(5);
  std::printf("  KVD_SetLcdSleepTime(60) -> %d, KVD_SetLcdBrightness(5) -> %d\n", r1, r2);
  // The filter is a common prefix, so it matches the lines of both setters.
  example::PrintNewLogLines("kiv_mmi.log", "KVD_SetLcd");
  KVD_GetLcdSleepTime(&delay);
  KVD_GetLcdBrightness(&level);
  std::printf("  now: screen off after %d s, brightness %d\n", delay, level);

  // The lock screen checks an entered PIN against the stored one.
  char pin[16] = {};
  // The return code is not checked; if nothing is written, the PIN stays empty and both entries
  // compare as wrong.
  KVD_GetLockPinValue(pin, sizeof pin);
  const char* entered[] = {"1357", "2468"};
  for (const char* e : entered)
    std::printf("  PIN entered on the lock screen: %s\n",
                std::strcmp(e, pin) == 0 ? "accepted" : "wrong");
  std::printf("  the library's PIN line (never the PIN itself):\n");
  example::PrintNewLogLines("kiv_mmi.log", "KVD_GetLockPinValue");

  // Indexed directly by lock type, so the order must follow the KVD_LOCK_ constants. There are
  // seven entries, and a type above 6 would read past the end.
  const char* locks[] = {"",
                         "lock-screen PIN",
                         "APN",
                         "multi-SSID",
                         "Internet Wi-Fi",
                         "Internet Wi-Fi settings",
                         "operator Wi-Fi"};
  for (int type = KVD_LOCK_SCREEN_PIN; type <= KVD_LOCK_MORVANTA_WIFI; ++type) {
    int state = 0;
    int r = KVD_GetLockEnableState(type, &state);
    // The return code is tested first, so state counts only after a successful read; any nonzero
    // state then prints as locked.
    std::printf("  %-24s %s\n", locks[type], r != 0 ? "(no item)" : state ? "locked" : "open");
  }
  int web = -1;
  KVD_GetWebUILoginState(&web);
  std::printf("  web interface logged in: %s; touch interface login recorded -> %d\n",
              web ? "yes" : "no", KVD_SetTouchUILoginState(1));
}

void DataUsagePage() {
  char rx[32] = {}, tx[32] = {}, used[32] = {}, total[32] = {}, limit[32] = {};
  KVD_GetMonthlyRxBytes(rx, sizeof rx);
  KVD_GetMonthlyTxBytes(tx, sizeof tx);
  KVD_GetMonthlyUsedBytes(used, sizeof used);
  KVD_GetRealTimeTotalBytes(total, sizeof total);
  std::printf("  this month: received %s, sent %s, used %s bytes\n", rx, tx, used);
  std::printf("  this connection: %s bytes\n", total);

  uint32_t amount = 0, unit = 0, percent = 0;
  // The second call is made only if the first succeeds. When either fails, amount and unit are not
  // used, because the function returns below.
  int have_limit = KVD_GetMaxTraffPerMonth(limit, sizeof limit) == 0 &&
                   KVD_GetMaxLimitTraffPerMonth(&amount, &unit) == 0;
  KVD_GetMaxLimitTraffPercent(&percent);
  if (!have_limit) {
    std::printf("  no monthly limit\n");
    return;
  }
  std::printf("  limit %" PRIu32 " %s (%s bytes), alert at %" PRIu32 "%%\n", amount,
              unit == 1024 ? "GB" : "MB", limit, percent);
  // The library hands the counts over as decimal text. strtoull gives 0 for text without a leading
  // number, so an empty count is treated as 0 bytes.
  unsigned long long used_bytes = std::strtoull(used, nullptr, 10);
  unsigned long long limit_bytes = std::strtoull(limit, nullptr, 10);
  // Guards the division: a limit text that does not parse becomes 0.
  if (limit_bytes > 0) {
    // Multiplying before dividing keeps the percentage in integer arithmetic: 5 of 8 bytes gives
    // 500 / 8 = 62, whereas 5 / 8 * 100 would give 0. The result is rounded down, so 89.9% is
    // still below an alert at 90.
    unsigned long long share = used_bytes * 100 / limit_bytes;
    std::printf("  %llu%% of the plan used%s\n", share,
                share >= percent ? ": the data-usage alert is due" : "");
  }
  int type = -1, days = -1, used_days = -1, mobile = -1;
  KVD_GetDatausageSimtype(&type);
  KVD_GetDatausageCycleTotaldays(&days);
  KVD_GetDatausageUseddays(&used_days);
  KVD_GetAllowMobileDataStatus(&mobile);
  std::printf("  plan type %d (3 postpaid), day %d of %d, mobile data %s\n", type, used_days, days,
              mobile == 1 ? "allowed" : "off");
}

void FirmwarePage() {
  int first = -1, second = -1, postponed = -1;
  // The first value also decides whether the polling loop below runs at all: any starting value
  // other than 0 skips it.
  KVD_GetInfoFota(&first, &second);
  KVD_GetPostponeInstallStatus(&postponed);
  std::printf("  update status %d/%d, installation postponed: %s\n", first, second,
              postponed == KVD_POSTPONE_NOT_DELAYED ? "no"
              : postponed == KVD_POSTPONE_DELAYED   ? "yes"
                                                    : "?");
  std::printf("  KVD_StartFota -> %d\n", KVD_StartFota());
  // The device-management client reports the download through the event
  // service; the pair shows it.
  for (int i = 0; i < 50 && first == 0; ++i) {
    // Sleeping before each read bounds the wait at 50 × 100 ms, about 5 seconds; the loop ends
    // earlier once the first value is no longer 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    KVD_GetInfoFota(&first, &second);
  }
  std::printf("  update status now %d/%d\n", first, second);
  // Stored before printing so that the confirmation is sent ahead of command 7.
  int confirm = KVD_SendInteractiveCmd(KVD_FOTA_CMD_CONFIRM);
  int other = KVD_SendInteractiveCmd(7);
  std::printf("  KVD_SendInteractiveCmd(confirm) -> %d, (7) -> %d\n", confirm, other);
  std::printf("  KVD_GetFotaSwich (not supported) -> %d\n", KVD_GetFotaSwich(&first));
}

// These constructors run before main, which sorts by the first argument; the numbers decide the
// order of the pages, not their position here.
example::Section identity(1000, "Device identity", IdentityPage);
example::Section display(1010, "Display, lock and login", DisplayPage);
example::Section usage(1020, "Data usage", DataUsagePage);
example::Section firmware(1030, "Firmware update", FirmwarePage);

}  // namespace
