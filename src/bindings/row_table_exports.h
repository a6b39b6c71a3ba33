/* SPDX-License-Identifier: Apache-2.0 */
// The export pass of a family's row table (bindings/row_table.h): included,
// then the family's `.def`, inside extern "C".
#include "bindings/row_table_reset.h"

#define KVD_NUMBER_READ(exchange, row, member, request, response, wrapper) \
  KVD_READ_EXPORTS(exchange, row, request, response, wrapper, (int* out), (out))
#define KVD_TEXT_READ(exchange, row, member, request, response, wrapper) \
  KVD_READ_EXPORTS(exchange, row, request, response, wrapper, (char* out, int size), (out, size))
#define KVD_POSITION_READ(exchange, row, member, table, request, response, wrapper) \
  KVD_READ_EXPORTS(exchange, row, request, response, wrapper, (int* out), (out))
/* NOLINTBEGIN(bugprone-macro-parentheses): `type` declares the output */
#define KVD_RECORD_READ(exchange, row, type, request, response, wrapper) \
  KVD_READ_EXPORTS(exchange, row, request, response, wrapper, (type * out), (out))
#define KVD_LIST_READ(exchange, row, type, request, response, wrapper) \
  KVD_READ_EXPORTS(exchange, row, request, response, wrapper, (type * *out), (out))
/* NOLINTEND(bugprone-macro-parentheses) */
#define KVD_LIST_WRAPPER(exchange, row, request, wrapper, params, args) \
  int wrapper(KVD_ROW_UNPAREN params) {                                 \
    return (exchange).Read(request, row, KVD_ROW_UNPAREN args);         \
  }
#define KVD_COMMAND(exchange, row, command, request, response, wrapper)    \
  int request(char* buffer, int size) { return Build(row, buffer, size); } \
  int response(const char* text) { return ::kvd::ParseText(row, text); }   \
  int wrapper(void) { return (exchange).Read(row); }
#define KVD_WRITE(exchange, request, response, wrapper, params, args) \
  KVD_WRITE_PARSER(response)                                          \
  KVD_WRITE_WRAPPER_EXPORT(exchange, request, wrapper, params, args)
#define KVD_WRITE_WRAPPER(exchange, request, wrapper, params, args) \
  KVD_WRITE_WRAPPER_EXPORT(exchange, request, wrapper, params, args)
#define KVD_WRITE_PARSER(response) \
  int response(const char* text) { return ::kvd::CommandText(text); }
#define KVD_PARSER(row, response, params, args)               \
  int response(KVD_ROW_UNPAREN params, const char* text) {    \
    return ::kvd::ParseText(row, text, KVD_ROW_UNPAREN args); \
  }
#define KVD_READ_WRAPPER(exchange, row, request, wrapper, params, request_args, args)     \
  int wrapper(KVD_ROW_UNPAREN params) {                                                   \
    return (exchange).Read(                                                               \
        [&](char* b, int n) { return request(b, n, KVD_ROW_UNPAREN request_args); }, row, \
        KVD_ROW_UNPAREN args);                                                            \
  }
