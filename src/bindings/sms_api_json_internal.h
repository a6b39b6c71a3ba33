// Pieces shared by the SMS binding sources.
#ifndef KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
#define KVD_BINDINGS_SMS_API_JSON_INTERNAL_H

#include <cstddef>

#include "bindings/exchange.h"

namespace kvd::sms {

constexpr const char* kModule = "sms_api_json";
constexpr int kBodySize = 1024;      // request buffer of every exchange ...
constexpr int kSendBodySize = 4096;  // ... but sending and saving

// Read exchanges give 0 when the post fails; the answer is parsed once, by
// the parser (which gives 0 for an answer that is not JSON).
extern const Exchange kRead;
// Write exchanges give 0, 1001 or 9999.
extern const Exchange kWrite;

// The table's word at position, or null outside the table.
const char* Word(const char* const* table, int count, int position);

// The allocator of list nodes (zeroed blocks), replaceable so that a test
// can make an allocation fail part-way.
using NodeAllocator = void* (*)(size_t size);
extern NodeAllocator node_allocator;

}  // namespace kvd::sms

#endif  // KVD_BINDINGS_SMS_API_JSON_INTERNAL_H
