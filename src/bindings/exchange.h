// The one exchange routine every web binding's wrapper runs:
//   zeroed response record and request buffer -> builder -> post (with the
//   JSON check unless told otherwise) -> parser.
#ifndef KVD_BINDINGS_EXCHANGE_H
#define KVD_BINDINGS_EXCHANGE_H

#include <cstddef>
#include <functional>

#include "ja_json.h"

namespace kvd {

// A builder's buffer size as the formatted-print function takes it; a
// negative size writes nothing.
inline size_t BodyRoom(int size) { return size > 0 ? static_cast<size_t>(size) : 0; }

struct Exchange {
  int kind = HTTP_REQUEST_GET;  // endpoint of the body's shape
  int body_size = 1000;         // request buffer of the family
  int timeout = 0;              // seconds; 0 posts through PostJson (10 s)
  bool check_json = true;       // false hands a non-JSON answer to the parser
  int post_failed = JA_POST_FAILED;  // result when the post (or check) fails

  // build(buffer, size) writes the body; parse(answer) gives the result.
  int Run(const std::function<int(char*, int)>& build,
          const std::function<int(const char*)>& parse) const;
};

}  // namespace kvd

#endif  // KVD_BINDINGS_EXCHANGE_H
