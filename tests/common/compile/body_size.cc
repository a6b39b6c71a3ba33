// SPDX-License-Identifier: Apache-2.0
// Compiled by the test suite with KVD_BODY_SIZE set: a request buffer size
// outside 1..kMaxBodySize must not compile.
#include "bindings/exchange.h"

const kvd::Exchange kExchange{.kind = HTTP_REQUEST_SET, .body_size = KVD_BODY_SIZE};
