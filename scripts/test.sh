#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the library (warnings are errors) and runs the whole test suite with
# ctest.
#   scripts/test.sh                 plain build in build/
#   scripts/test.sh asan            AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   scripts/test.sh tsan            ThreadSanitizer in build-tsan/
#   scripts/test.sh armhf|arm64     cross-built for 32-/64-bit ARM in build-armhf/
#                                   or build-arm64/, the suite run under qemu-user
#   scripts/test.sh coverage        plain build with coverage counters in
#                                   build-cov/, then the line and branch
#                                   coverage of src/ (build-cov/coverage.txt)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  "")   dir="$top/build";      opts=() ;;
  asan) dir="$top/build-asan"; opts=(-DKVD_SANITIZE=address,undefined -DKVD_BUILD_DEMO=ON) ;;
  tsan) dir="$top/build-tsan"; opts=(-DKVD_SANITIZE=thread -DKVD_BUILD_DEMO=OFF) ;;
  # Coverage of the library: the suite's tests, without building the
  # benchmarks (their figures need the optimised build).
  coverage) dir="$top/build-cov"; opts=(-DKVD_COVERAGE=ON -DKVD_BUILD_BENCH=OFF) ;;
  # The benchmarks stay on the host: their figures are the host's.
  armhf | arm64)
    "$top/scripts/setup.sh" "$1"
    dir="$top/build-$1"
    opts=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$1.cmake" -DKVD_BUILD_BENCH=OFF)
    # KVD_NO_DEBUG_INFO=1: the same optimised code without debug information,
    # which takes close to half of a cross-build's compile time (CI sets it).
    if [ -n "${KVD_NO_DEBUG_INFO:-}" ]; then
      flags="-O2 -DNDEBUG"
    else
      flags="-O2 -g -DNDEBUG"
    fi
    opts+=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags") ;;
  *) echo "usage: $0 [asan|tsan|coverage|armhf|arm64]" >&2; exit 2 ;;
esac
opts+=(-DKVD_WERROR=ON)
# Tests on, also in a build folder that scripts/demo.sh configured first.
"$top/scripts/build.sh" "$dir" -DKVD_BUILD_TESTS=ON "${opts[@]}"
if [ "${1:-}" = coverage ]; then find "$dir" -name '*.gcda' -delete; fi
jobs=$(( $(nproc) * 2 ))
ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 180
if [ "${1:-}" = coverage ]; then
  # The library's and the host platform's own code; branches the compiler
  # adds for exceptions and unreachable code are not counted.
  gcovr --root "$top" --object-directory "$dir" --filter "$top/src/" \
    --exclude-throw-branches --exclude-unreachable-branches \
    --txt "$dir/coverage.txt" --print-summary
fi
