// SPDX-License-Identifier: Apache-2.0
#include "common/api.h"

#include "kvd_log.h"

namespace kvd {

void LogEnter(std::string_view function, const char* module, const char* tail, CallLine where) {
  KVD_LOG_AT(module, where.line,
             "%.*s enter%s",  // lint: allow enter-line: the helper itself
             static_cast<int>(function.size()), function.data(), tail);
}

void LogEnter(std::string_view function, const char* module, const char* what, int value,
              CallLine where) {
  KVD_LOG_AT(module, where.line,
             "%.*s enter  %s=%d\n",  // lint: allow enter-line: the helper itself
             static_cast<int>(function.size()), function.data(), what, value);
}

ApiCall::ApiCall(const char* function, const char* module) : function_(function), module_(module) {
  LogEnter(function_, module_);
}

int ApiCall::Done(int code) const {
  KVD_LOG(module_, "%s ,err=%d\n", function_, code);
  return ApiResult(code);
}

int ApiCall::Done(int code, const char* what, const char* value) const {
  KVD_LOG(module_, "%s %s=%s,err=%d\n", function_, what, value != nullptr ? value : "", code);
  return ApiResult(code);
}

int ApiCall::Done(int code, const char* what, int value) const {
  KVD_LOG(module_, "%s %s=%d,err=%d\n", function_, what, value, code);
  return ApiResult(code);
}

}  // namespace kvd
