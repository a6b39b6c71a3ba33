// Pieces shared by the SMS binding sources.
#ifndef KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
#define KVD_BINDINGS_SMS_API_JSON_INTERNAL_H

#include "bindings/exchange.h"
#include "kvd_log.h"

namespace kvd::sms {

constexpr const char* kModule = kvd::log::kSms;
constexpr int kBodySize = 1024;      // request buffer of every exchange ...
constexpr int kSendBodySize = 4096;  // ... but sending and saving

// Read exchanges give 0 when the post fails; the answer is parsed once, by
// the parser (which gives 0 for an answer that is not JSON).
extern const Exchange kRead;
// Write exchanges give 0, 1001 or 9999.
extern const Exchange kWrite;

}  // namespace kvd::sms

#endif  // KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
