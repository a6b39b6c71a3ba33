/* SPDX-License-Identifier: Apache-2.0 */
// A family's row table, expanded twice: a family's `.def` file lists its
// rows, one line each, and its source includes it after each of the two
// headers below.
//   bindings/row_table_rows.h    each line defines its row (a record row is
//                                defined beside its field table instead)
//   bindings/row_table_exports.h each line defines the row's three exported
//                                functions: the request builder, the
//                                answer parser and the wrapper
// Kinds (the exchange runs the wrapper; the parser gives the row's refused
// code when anything throws):
//   KVD_NUMBER_READ(exchange, row, member, request, response, wrapper)
//       int request(char*, int); int response(int*, const char*);
//       int wrapper(int*)
//   KVD_TEXT_READ(exchange, row, member, request, response, wrapper)
//       int response(char* out, int size, const char*); int wrapper(char*, int)
//   KVD_POSITION_READ(exchange, row, member, table, request, response, wrapper)
//       as a number read
//   KVD_RECORD_READ(exchange, row, type, request, response, wrapper)
//       int response(type*, const char*); int wrapper(type*)
//   KVD_LIST_READ(exchange, row, type, request, response, wrapper)
//       int response(type** list, const char*); int wrapper(type** list)
//       (a list row is defined beside its field table)
//   KVD_LIST_WRAPPER(exchange, row, request, wrapper, params, args)
//       the wrapper of a list row whose body the family's hand-written
//       request builder writes (request(buffer, size), no arguments): int
//       wrapper(params), which runs the row's read with outputs `args`
//   KVD_COMMAND(exchange, row, command, request, response, wrapper)
//       int response(const char*); int wrapper(void)
//   KVD_WRITE(exchange, request, response, wrapper, params, args)
//       a write whose body the family's hand-written request builder
//       writes from the arguments: int response(const char*) (the answer
//       code) and int wrapper(params), which runs request(buffer, size,
//       args) through the exchange's Write
//   KVD_WRITE_WRAPPER(exchange, request, wrapper, params, args)
//       the same without a parser of its own
//   KVD_WRITE_PARSER(response)
//       the parser alone of a write whose wrapper is the family's own:
//       int response(const char*) (the answer code)
//   KVD_READ_WRAPPER(exchange, row, request, wrapper, params, request_args,
//                    args)
//       the wrapper of a row whose body the family's request builder
//       writes from the caller's arguments (request(buffer, size,
//       request_args)): int wrapper(params), which runs the row's read
//       with outputs `args`
//   KVD_PARSER(row, response, params, args)
//       the parser alone of a row whose builder and wrapper are the
//       family's own: int response(params, const char*), which parses the
//       text as the row does with outputs `args`
#ifndef KVD_BINDINGS_ROW_TABLE_H
#define KVD_BINDINGS_ROW_TABLE_H

#include "bindings/exchange.h"
#include "bindings/rows.h"

#define KVD_ROW_UNPAREN(...) __VA_ARGS__

// The three exported functions of a read row whose outputs are `params`
// (passed on as `args`).
#define KVD_READ_EXPORTS(exchange, row, request, response, wrapper, params, args) \
  int request(char* buffer, int size) { return Build(row, buffer, size); }        \
  int response(KVD_ROW_UNPAREN params, const char* text) {                        \
    return ::kvd::ParseText(row, text, KVD_ROW_UNPAREN args);                     \
  }                                                                               \
  int wrapper(KVD_ROW_UNPAREN params) { return (exchange).Read(row, KVD_ROW_UNPAREN args); }

// The wrapper of a write whose body `request` writes from `args`.
#define KVD_WRITE_WRAPPER_EXPORT(exchange, request, wrapper, params, args)                        \
  int wrapper(KVD_ROW_UNPAREN params) {                                                           \
    return (exchange).Write([&](char* b, int n) { return request(b, n, KVD_ROW_UNPAREN args); }); \
  }

#endif  // KVD_BINDINGS_ROW_TABLE_H
