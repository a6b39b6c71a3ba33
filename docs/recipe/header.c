/* SPDX-License-Identifier: Apache-2.0 */
/* The public-header snippet of docs/adding-a-family.md, compiled as C99
 * after the header it comes from: the page cannot drift from it. */
#include "ja_polling.h"

/* In the public headers' own form (include/.clang-format). */
/* clang-format off */
#define POLLING_MODEM_DOMAIN_STATE_COUNT 4
extern const char *const polling_modem_domain_state[POLLING_MODEM_DOMAIN_STATE_COUNT];
/* clang-format on */
