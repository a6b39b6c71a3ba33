/* SPDX-License-Identifier: Apache-2.0 */
// The row pass of a family's row table (bindings/row_table.h): included,
// then the family's `.def`, inside the family's unnamed namespace.
#include "bindings/row_table_reset.h"

#define KVD_NUMBER_READ(exchange, row, member, request, response, wrapper) \
  constexpr ::kvd::NumberRow row{{member}};
#define KVD_TEXT_READ(exchange, row, member, request, response, wrapper) \
  constexpr ::kvd::TextRow row{{member}};
#define KVD_POSITION_READ(exchange, row, member, table, request, response, wrapper) \
  const ::kvd::PositionRow row{{member}, table};
#define KVD_RECORD_READ(exchange, row, type, request, response, wrapper)
#define KVD_LIST_READ(exchange, row, type, request, response, wrapper)
#define KVD_LIST_WRAPPER(exchange, row, request, wrapper, params, args)
#define KVD_COMMAND(exchange, row, command, request, response, wrapper) \
  constexpr ::kvd::CommandRow row{command};
#define KVD_WRITE(exchange, request, response, wrapper, params, args)
#define KVD_WRITE_WRAPPER(exchange, request, wrapper, params, args)
#define KVD_WRITE_PARSER(response)
#define KVD_PARSER(row, response, params, args)
#define KVD_READ_WRAPPER(exchange, row, request, wrapper, params, request_args, args)
