// SPDX-License-Identifier: Apache-2.0
#include "common/api.h"

#include "kvd_log.h"

namespace kvd {

ApiCall::ApiCall(const char* function, const char* module) : function_(function), module_(module) {
  KVD_LOG(module_, "%s enter\n", function_);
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
