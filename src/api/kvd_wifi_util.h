// What the Wi-Fi KVD_ functions share beyond the common module: the WEP
// test.
#ifndef KVD_API_KVD_WIFI_UTIL_H
#define KVD_API_KVD_WIFI_UTIL_H

#include <strings.h>

#include "base/numbers.h"
#include "common/api.h"
#include "common/store.h"
#include "common/text.h"
#include "common/words.h"
#include "ja_json.h"
#include "kvd_log.h"

namespace kvd::wifi {

// Shared-key authentication or WEP encryption (letter case ignored): the
// screen's key is a WEP key, and WPS is refused.
inline bool IsWep(const char* auth, const char* encryption) {
  return strcasecmp(auth, "SHARED") == 0 || strcasecmp(encryption, "WEP") == 0;
}

}  // namespace kvd::wifi

#endif  // KVD_API_KVD_WIFI_UTIL_H
