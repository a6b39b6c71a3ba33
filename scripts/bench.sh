#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the library and its benchmarks (build/, as scripts/test.sh does) and
# runs them. Every figure is a ratio against a floor measured in the same run;
# docs/performance.md explains each one. Extra arguments go to the benchmark
# program, for example --benchmark_filter=Store or --benchmark_min_time=5.
#   scripts/bench.sh size    the libraries' stripped sizes per architecture and
#                            build type, and the resident memory with the event
#                            service running (bench/size.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
"$top/scripts/build.sh" "$dir"
if [ ! -x "$dir/bench/kvd_bench" ]; then
  echo "the benchmarks were not built: Google Benchmark (libbenchmark-dev) is missing" >&2
  exit 1
fi
[ "${1:-}" = size ] && exec "$top/bench/size.sh"
exec "$dir/bench/kvd_bench" --benchmark_min_time=1 --benchmark_counters_tabular=true "$@"
