#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# tidy.sh [BUILD_DIR]: clang-tidy (the checks of the root .clang-tidy) over
# the library's and the host platform's sources, with the compile commands of
# BUILD_DIR (build/ by default; configured there when missing). Any finding
# fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build}
"$top/scripts/setup.sh"
[ -f "$dir/compile_commands.json" ] || cmake -S "$top" -B "$dir" -DKVD_WERROR=ON >/dev/null
cd "$top"
# clang-tidy counts the warnings of the unchecked rules on standard error:
# those lines are dropped, findings and errors are shown.
git ls-files 'src/*.cc' |
  xargs -P "${KVD_JOBS:-$(nproc)}" -n 4 clang-tidy -p "$dir" --quiet 2>&1 |
  { grep -Ev '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' || true; }
echo "clang-tidy: no findings"
