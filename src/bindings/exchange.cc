#include "bindings/exchange.h"

#include <cstring>

#include "web/json_answer.h"

namespace kvd {

int Exchange::Run(FunctionRef<int(char*, int)> build, FunctionRef<int(const char*)> parse) const {
  // The response record lives on the caller's stack for the exchange.
  HttpResponse response;
  response.length = 0;
  response.text[0] = '\0';
  char body[kMaxBodySize];
  const int size = body_size.value;
  std::memset(body, 0, static_cast<size_t>(size));
  build(body, size);
  int posted;
  if (timeout > 0)
    posted = PostJsonEx(body, &response, kind, timeout);
  else
    posted = PostJson(body, &response, kind);
  if (!posted) return post_failed;
  if (!check_json) return parse(response.text);
  // One parse serves the check and the parser.
  JsonAnswer answer(response.text);
  if (!answer.ok()) return post_failed;
  SharedAnswer shared(answer, response.text);
  return parse(response.text);
}

}  // namespace kvd
