/* SPDX-License-Identifier: Apache-2.0 */
// Pieces shared by the SMS binding sources.
#ifndef KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
#define KVD_BINDINGS_SMS_API_JSON_INTERNAL_H

#include "bindings/exchange.h"
#include "kvd_log.h"
#include "sms_api_json.h"

namespace kvd::sms {

constexpr const char* kModule = kvd::log::kSms;
constexpr int kBodySize = 1024;      // request buffer of every exchange ...
constexpr int kSendBodySize = 4096;  // ... but sending and saving

// Read exchanges give 0 when the post fails; the answer is parsed once, by
// the parser (which gives 0 for an answer that is not JSON).
extern const Exchange kRead;
// Write exchanges give 0, 1001 or 9999.
extern const Exchange kWrite;

// Page sizes the requests send: the sent, draft and unread boxes ask for
// 500 messages, the status reports for 20, the cell broadcasts for 10. A
// parser called on its own (no request) keeps at most kBoxPage messages
// and kBroadcastPage broadcasts.
constexpr int kBoxPage = SMS_LIST_MAX;
constexpr int kReportPage = 20;
constexpr int kBroadcastPage = 10;

// Whether a message list parser writes its two lines (array length, no
// memory).
enum class ListLog { kQuiet, kLines };

// The message list of the answer's "messages" (ja_sms_response_read_sms
// and its counting sibling), at most `limit` nodes (the count the request
// sent): the rest is dropped and logged; *count, when asked for, is the
// number of nodes built.
int ReadMessages(sms_list_node** list, int* count, const char* text, ListLog log, int limit);

// ja_sms_rr_sms_operate_result with a time limit of `timeout_ms`
// milliseconds (0: the usual 10 s), for a follow-up under one deadline.
int OperateResultWithin(int command, int* status, long timeout_ms);

}  // namespace kvd::sms

#endif  // KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
