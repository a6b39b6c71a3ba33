/* SPDX-License-Identifier: Apache-2.0 */
// A post of the library's own with a time limit shorter than whole seconds:
// for a sequence of exchanges under one overall deadline, each of which may
// take only what is left of it.
#ifndef KVD_WEB_POST_WITHIN_H
#define KVD_WEB_POST_WITHIN_H

#include "HttpManager.h"

namespace kvd {

// PostJsonEx with a limit of `timeout_ms` milliseconds (at least 1; a whole
// number of seconds is set exactly as PostJsonEx sets it).
int PostJsonWithin(const char* body, HttpResponse* response, int kind, long timeout_ms);

}  // namespace kvd

#endif  // KVD_WEB_POST_WITHIN_H
