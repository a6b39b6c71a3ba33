// SPDX-License-Identifier: Apache-2.0
// The walker of the binding getter rows (kvd_binding_rows.h).
#include "api/kvd_binding_rows.h"

#include "common/api.h"
#include "kvd_log.h"

namespace kvd::rows {

int GetFromBinding(const BindingGetter& row, int* out) {
  if (row.enter_at == Enter::kBeforeCheck) LogEnter(row.function, log::kSdk, row.enter_tail);
  if (out == nullptr) return 1;
  if (row.enter_at == Enter::kAfterCheck) LogEnter(row.function, log::kSdk, row.enter_tail);
  const int code = row.binding(out);
  if (code != 0 && row.line == ValueLine::kOnSuccess) {
    if (row.failure != nullptr) KVD_LOG(log::kSdk, "%s", row.failure);
    return 1;
  }
  if (row.line == ValueLine::kWithCode)
    KVD_LOG(log::kSdk, "%s=%d,err=%d\n", row.label, *out, code);
  else
    KVD_LOG(log::kSdk, "%s=%d\n", row.label, *out);
  return ApiResult(code);
}

}  // namespace kvd::rows
