#!/usr/bin/env bash
# Builds the library (warnings are errors) and runs the whole test suite with
# ctest.
#   scripts/test.sh                 plain build in build/
#   scripts/test.sh asan            AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   scripts/test.sh tsan            ThreadSanitizer in build-tsan/
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  "")   dir="$top/build";      opts=() ;;
  asan) dir="$top/build-asan"; opts=(-DKVD_SANITIZE=address,undefined -DKVD_BUILD_DEMO=ON) ;;
  tsan) dir="$top/build-tsan"; opts=(-DKVD_SANITIZE=thread -DKVD_BUILD_DEMO=OFF) ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
opts+=(-DKVD_WERROR=ON)
"$top/scripts/build.sh" "$dir" "${opts[@]}"
jobs=$(( $(nproc) * 2 ))
ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 180
