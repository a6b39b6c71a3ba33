/* SPDX-License-Identifier: Apache-2.0 */
// Pieces shared by the SMS binding sources.
#ifndef KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
#define KVD_BINDINGS_SMS_API_JSON_INTERNAL_H

#include "bindings/exchange.h"
#include "bindings/rows.h"
#include "kvd_log.h"
#include "sms_api_json.h"

namespace kvd::sms {

constexpr const char* kModule = kvd::log::kSms;
constexpr int kBodySize = 1024;      // request buffer of every exchange ...
constexpr int kSendBodySize = 4096;  // ... but sending and saving

// Read exchanges give 0 when the post fails; the answer is parsed once, by
// the exchange, and handed to the parser even when it is not JSON (the
// parser gives 0, a list's pointer set null first).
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

// The results of the SMS reads: 1 when the answer was read, else 0.
constexpr AnswerCodes kCodes{.ok = 1, .refused = 0};

// The lists (bindings/rows.h): a page of messages (ja_sms_response_read_sms,
// at most kBoxPage messages when called on its own), the unread lists that
// count their nodes (ja_sms_response_read_sms_count), the cell broadcasts.
extern const ListRow<sms_list_node> kMessagePage;
extern const ListRow<sms_list_node> kUnreadPage;
extern const ListRow<cb_list_node> kBroadcasts;
// The status reports: a page of kReportPage.
extern const ListRow<sms_list_node> kReports;
// The message page of a request of `count` messages: at most `count` kept,
// the answer bound by the count.
ListRow<sms_list_node> MessagePage(int count);
// The unread list of a call with (or without) a count output.
const ListRow<sms_list_node>& UnreadPage(const int* count);

// ja_sms_rr_sms_operate_result with a time limit of `timeout_ms`
// milliseconds (0: the usual 10 s), for a follow-up under one deadline.
int OperateResultWithin(int command, int* status, long timeout_ms);

}  // namespace kvd::sms

#endif  // KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
