/* SPDX-License-Identifier: Apache-2.0 */
// KVD_ getters whose number comes from one web binding, as rows of constant
// tables walked by one function (as the store getters are, common/
// store_rows.h).
//
// Contract of GetFromBinding(row, out): the enter line ("<function>
// enter" and `enter_tail`) before or after the null check of the output; a
// null output gives 1. Then the binding runs with the output and gives its
// code. The value's line is "<label>=<value>\n", or with kWithCode
// "<label>=<value>,err=<code>\n": kAlways and kWithCode write it whatever
// the code; kOnSuccess writes `failure` (when not null) in its place after
// a non-zero code. The result is 1 for a non-zero code, else 0.
#ifndef KVD_API_KVD_BINDING_ROWS_H
#define KVD_API_KVD_BINDING_ROWS_H

#include <string_view>

#include "common/store_rows.h"

namespace kvd::rows {

enum class ValueLine { kOnSuccess, kAlways, kWithCode };

struct BindingGetter {
  std::string_view function;
  int (*binding)(int* out) = nullptr;
  Enter enter_at = Enter::kAfterCheck;
  const char* enter_tail = "\n";
  const char* label = nullptr;
  ValueLine line = ValueLine::kWithCode;
  const char* failure = nullptr;
};
int GetFromBinding(const BindingGetter& row, int* out);

}  // namespace kvd::rows

#define KVD_BINDING_GETTER(table, fn) \
  int fn(int* out) { return ::kvd::rows::GetFromBinding(::kvd::rows::Find(table, #fn), out); }

#endif  // KVD_API_KVD_BINDING_ROWS_H
