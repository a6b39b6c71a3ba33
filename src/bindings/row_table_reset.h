/* SPDX-License-Identifier: Apache-2.0 */
// Included by each pass of a family's row table (bindings/row_table.h)
// before it defines the row kinds: the kinds of the pass before are
// forgotten. No include guard: every pass includes it afresh.
#include "bindings/row_table.h"

#undef KVD_NUMBER_READ
#undef KVD_TEXT_READ
#undef KVD_POSITION_READ
#undef KVD_RECORD_READ
#undef KVD_LIST_READ
#undef KVD_LIST_WRAPPER
#undef KVD_COMMAND
#undef KVD_WRITE
#undef KVD_WRITE_WRAPPER
#undef KVD_WRITE_PARSER
#undef KVD_PARSER
#undef KVD_READ_WRAPPER
