#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# exported_names_test.sh LIBRARY LIST: the names the shared library exports
# (defined dynamic symbols) are exactly the names of LIST, one a line. A name
# that appears or vanishes is printed with "+" (exported, not listed) or "-"
# (listed, not exported). Names that a sanitizer or the coverage counters
# add (one "__odr_asan." marker for each exported variable, runtime entry
# points, the coverage runtime's mangle_path) are not the library's and are
# left out.
set -euo pipefail
lib=${1:?library}
list=${2:?list of names}
diff=$(diff <(LC_ALL=C sort -u "$list") \
            <(nm -D --defined-only "$lib" | awk '{print $3}' |
              grep -Ev '^(__(odr_asan\.|asan_|ubsan_|tsan_|sanitizer_|gcov_|llvm_)|mangle_path$)' |
              LC_ALL=C sort -u) |
       sed -n 's/^> /+ /p; s/^< /- /p') || true
if [ -n "$diff" ]; then
  echo "$(basename "$lib") exports other names than $(basename "$list") lists:"
  echo "$diff"
  exit 1
fi
echo "$(basename "$lib"): $(wc -l <"$list") names, as listed"
