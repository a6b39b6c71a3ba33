// Key/screen library, device management, time service and modem relay.
// On the host each call is recorded in $KIV_ROOT/platform/calls.log, and its
// result can be set by a test through the file $KIV_ROOT/platform/<name>.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "host.h"
#include "kiv_platform.h"

namespace {

struct PlatformCall {
  const char* name;
  int result;  // when no result file is present
};

constexpr PlatformCall kCalls[] = {
    {"kiv_lib_key_screen_shutdown_time", 0},
    {"kiv_lib_key_screen_brightness", 0},
    {"kiv_lib_key_set_screen_state", 0},
    {"kiv_lib_key_screen_touch_event", 0},
    {"kiv_lib_key_touchui_poweroff", 0},
    {"DM_StartUiUpate", 1},
    {"DM_ContinueUpdate", 1},
    {"DM_ConfirmInstall", 1},
    {"DM_PostponeInstall", 1},
    {"DM_ConfirmUiMode", 1},
    {"DM_CancelUiMode", 1},
    {"restart_ntp", 0},
    {"kiv_mc_relay_mdm_restore_modem_msg", 0},
};

// The decimal in a result file, surrounding white space allowed.
bool ParseResult(const std::string& text, int* out) {
  std::optional<int32_t> v = kvd::ParseInt32(text.c_str(), kvd::Blanks::kAround);
  if (v) *out = *v;
  return v.has_value();
}

int PlatformCall(const char* name, std::initializer_list<int> args) {
  std::string line = name;
  for (int a : args) line += ' ' + std::to_string(a);
  kivhost::LogCall(line);

  int result = 0;
  for (const auto& c : kCalls)
    if (std::string_view(c.name) == name) result = c.result;
  if (auto text = kivhost::ReadFile(kivhost::Root() + "/platform/" + name)) {
    int v;
    if (ParseResult(*text, &v)) result = v;
  }
  return result;
}

}  // namespace

// A call whose line cannot be recorded (memory ran out) gives -1.
#define KIV_CALL0(fn)                                                   \
  extern "C" int fn(void) {                                             \
    return kivhost::Exported(-1, [] { return PlatformCall(#fn, {}); }); \
  }
#define KIV_CALL1(fn)                                                     \
  extern "C" int fn(int a) {                                              \
    return kivhost::Exported(-1, [a] { return PlatformCall(#fn, {a}); }); \
  }

KIV_CALL1(kiv_lib_key_screen_shutdown_time)
KIV_CALL1(kiv_lib_key_screen_brightness)
KIV_CALL1(kiv_lib_key_set_screen_state)
KIV_CALL0(kiv_lib_key_screen_touch_event)
KIV_CALL1(kiv_lib_key_touchui_poweroff)
KIV_CALL0(DM_StartUiUpate)
KIV_CALL0(DM_ContinueUpdate)
KIV_CALL0(DM_ConfirmInstall)
KIV_CALL0(DM_PostponeInstall)
KIV_CALL0(DM_ConfirmUiMode)
KIV_CALL0(DM_CancelUiMode)
KIV_CALL0(restart_ntp)
KIV_CALL1(kiv_mc_relay_mdm_restore_modem_msg)
