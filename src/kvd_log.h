// Diagnostics: every line of the library goes through the platform's log
// sink at level 6. The module names the source module that logs.
#ifndef KVD_LOG_H
#define KVD_LOG_H

#include "kiv_platform.h"

#define KVD_LOG_FILE "kiv_mmi.log"
#define KVD_LOG_TO(module, file, ...) kiv_syslog_append(6, (module), __LINE__, (file), __VA_ARGS__)
#define KVD_LOG(module, ...) KVD_LOG_TO(module, KVD_LOG_FILE, __VA_ARGS__)

#endif  // KVD_LOG_H
