/* SPDX-License-Identifier: Apache-2.0 */
// Diagnostics: every line of the library goes through the platform's log
// sink at level 6, with the module name of the source module that logs
// (kvd::log) and, unless stated, the file "kiv_mmi.log".
#ifndef KVD_LOG_H
#define KVD_LOG_H

#include "kiv_platform.h"

#define KVD_LOG_FILE "kiv_mmi.log"
#define KVD_LOG_TO(module, file, ...) kiv_syslog_append(6, (module), __LINE__, (file), __VA_ARGS__)
// A line whose record names another source line (a helper's caller).
#define KVD_LOG_AT(module, line, ...) \
  kiv_syslog_append(6, (module), (line), KVD_LOG_FILE, __VA_ARGS__)
#define KVD_LOG(module, ...) KVD_LOG_TO(module, KVD_LOG_FILE, __VA_ARGS__)

// The module names of the log lines, one per source module.
namespace kvd::log {
inline constexpr const char* kSdk = "Device_UI_SDK";    // the KVD_ functions
inline constexpr const char* kMain = "mmi_main";        // the event service
inline constexpr const char* kMessage = "mmi_message";  // its message handling
inline constexpr const char* kHttp = "HttpManager";     // the web client
inline constexpr const char* kSms = "sms_api_json";     // the SMS bindings
}  // namespace kvd::log

#endif  // KVD_LOG_H
