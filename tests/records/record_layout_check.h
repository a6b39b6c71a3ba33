/* SPDX-License-Identifier: Apache-2.0 */
/* One compile-time check per row of record_layouts.def, in C (C11) or C++:
 * the value for the target's pointer width must be the compiler's. */
#ifndef KVD_RECORD_LAYOUT_CHECK_H
#define KVD_RECORD_LAYOUT_CHECK_H

#include <stddef.h>

#include "Device_UI_SDK.h"
#include "HttpManager.h"
#include "ja_network_select.h"
#include "ja_polling.h"
#include "ja_sdcard.h"
#include "ja_wifi.h"
#include "mmi_main.h"
#include "mmi_message.h"
#include "sms_api_json.h"
#include "sms_records.h"

#ifdef __cplusplus
#define KVD_LAYOUT_ASSERT static_assert
#else
#define KVD_LAYOUT_ASSERT _Static_assert
#endif

/* The two kinds of target the table knows. */
KVD_LAYOUT_ASSERT(sizeof(void*) == 4 || sizeof(void*) == 8, "a 32- or 64-bit target");
#define KVD_BY_WIDTH(ilp32, lp64) (sizeof(void*) == 8 ? (size_t)(lp64) : (size_t)(ilp32))

#define KVD_RECORD(type, ilp32, lp64) \
  KVD_LAYOUT_ASSERT(sizeof(type) == KVD_BY_WIDTH(ilp32, lp64), "size of " #type);
#define KVD_FIELD(type, field, ilp32, lp64)                             \
  KVD_LAYOUT_ASSERT(offsetof(type, field) == KVD_BY_WIDTH(ilp32, lp64), \
                    "offset of " #type "." #field);
#include "records/record_layouts.def"
#undef KVD_RECORD
#undef KVD_FIELD

#endif /* KVD_RECORD_LAYOUT_CHECK_H */
