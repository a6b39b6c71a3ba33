// The device's pages (SSID and key, web address, version) through the event
// service's page requests, and the screen switched off and on.
#include <string>

#include "Device_UI_SDK.h"
#include "idle.h"
#include "mmi_main.h"
#include "mmi_power.h"

namespace {

void Page(const char* what, int group, int item) {
  idle::RunJob(what, [what, group, item] {
    kiv_mmi_msg_key(group, item);
    return std::string(what) + " page switched";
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
