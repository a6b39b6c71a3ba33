#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The concurrency soak under ThreadSanitizer (build-tsan/): threads of every
# family, a numbered record flood and a callback that calls back into the
# library. Bounded by default (3 s, 8 threads); long on demand:
#   KVD_SOAK_SECONDS=600 KVD_SOAK_THREADS=16 scripts/soak.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-tsan
"$top/scripts/setup.sh"
cmake -S "$top" -B "$dir" -DKVD_SANITIZE=thread -DKVD_BUILD_DEMO=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target reliability_tests >/dev/null
export TSAN_OPTIONS="suppressions=$top/tests/tsan.supp halt_on_error=1 ${TSAN_OPTIONS:-}"
"$dir/tests/reliability_tests" --gtest_filter='Soak.*'
