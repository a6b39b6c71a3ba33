// SPDX-License-Identifier: Apache-2.0
// The device's pages (SSID and key, web address, version) through the event
// service's page requests, and the screen switched off and on.
#include <string>

#include "Device_UI_SDK.h"
#include "idle.h"
#include "mmi_main.h"
#include "mmi_power.h"

namespace {

// The page shown: 1 to 3 by the SSID state, 4 the version, 0 none.
int Shown() {
  int ssid = __atomic_load_n(&ssid_state, __ATOMIC_ACQUIRE);
  if (ssid != 0) return ssid;
  return __atomic_load_n(&version_state, __ATOMIC_ACQUIRE) == 1 ? 4 : 0;
}

constexpr const char* kPages[] = {"no page", "Wi-Fi network page", "second Wi-Fi network page",
                                  "web address page", "version page"};

const char* PageName(int page) { return page >= 0 && page <= 4 ? kPages[page] : "page"; }

// Asks the library for a page and says what changed: shown, closed, or
// nothing because another page is open.
void Page(const char* what, int group, int item) {
  idle::RunJob(what, [what, group, item] {
    int before = Shown();
    kiv_mmi_msg_key(group, item);
    int after = Shown();
    if (after == before) {
      idle::HoldWhile([before] { return Shown() == before; });  // the page in the way
      return std::string(what) + ": not while the " + PageName(before) + " is shown";
    }
    if (after == 0) return std::string(PageName(before)) + " closed";
    return std::string(PageName(after)) + " shown";
  });
}

idle::Key ssid('i', "SSID/key", [] { Page("SSID and key", 1, 2); });
idle::Key url('u', "web address", [] { Page("web address", 0, 0); });
idle::Key version('v', "version", [] { Page("version", 0, 1); });
idle::Key sleep_key('z', "screen", [] {
  bool off = !idle::ScreenOff();
  idle::SetScreenOff(off);
  idle::RunJob("switching the screen", [off] {
    int ok = kiv_mmi_setLcd_open_or_close(off ? 0 : 1);
    return std::string("screen ") + (off ? "off" : "on") +
           (ok ? "" : " (the display node did not answer)");
  });
});

}  // namespace
