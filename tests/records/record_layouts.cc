// SPDX-License-Identifier: Apache-2.0
// The public records' layouts, checked when a C++ program is compiled.
#include "records/record_layout_check.h"

int kvd_record_layouts_hold_in_cxx() { return 0; }
