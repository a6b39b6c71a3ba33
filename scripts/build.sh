#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# build.sh BUILD_DIR [cmake options...]: set up, configure and build
# (KVD_JOBS parallel jobs, the number of processors by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?build directory}
shift
"$top/scripts/setup.sh"
cmake -S "$top" -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"${KVD_JOBS:-$(nproc)}"
