#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the library and its benchmarks (build/, as scripts/test.sh does) and
# runs them. Every figure is a ratio against a floor measured in the same run;
# docs/performance.md explains each one. Extra arguments go to the benchmark
# program, for example --benchmark_filter=Store or --benchmark_min_time=5.
#   scripts/bench.sh size    the libraries' stripped sizes per architecture and
#                            build type, and the resident memory with the event
#                            service running (bench/size.sh)
#   scripts/bench.sh --report DIR [--compare OLD.json] [program arguments]
#                            also keeps the run's JSON (DIR/raw.json), writes its
#                            figures (DIR/figures.json) and draws them
#                            (DIR/chart.svg: every figure against its goal, and
#                            the SMS list's time and heap against the message
#                            count); with --compare, sets an earlier run's
#                            raw.json or figures.json beside it (DIR/compare.txt)
#   scripts/bench.sh --compare OLD.json NEW.json
#                            only compares two runs' JSON
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
if [ "${1:-}" = --compare ]; then
  exec python3 "$top/scripts/bench_report.py" --compare "${2:?OLD.json}" "${3:?NEW.json}"
fi
report="" old=""
if [ "${1:-}" = --report ]; then
  report=${2:?report directory}
  shift 2
  if [ "${1:-}" = --compare ]; then
    old=$(realpath "${2:?OLD.json}")
    shift 2
  fi
  mkdir -p "$report"
  report=$(realpath "$report")
fi
"$top/scripts/build.sh" "$dir"
if [ ! -x "$dir/bench/kvd_bench" ]; then
  echo "the benchmarks were not built: Google Benchmark (libbenchmark-dev) is missing" >&2
  exit 1
fi
[ "${1:-}" = size ] && exec "$top/bench/size.sh"
args=(--benchmark_min_time=1 --benchmark_counters_tabular=true)
if [ -z "$report" ]; then
  exec "$dir/bench/kvd_bench" "${args[@]}" "$@"
fi
# A count above its goal fails the run (status 1); the report is written all the same.
status=0
"$dir/bench/kvd_bench" "${args[@]}" --benchmark_out="$report/raw.json" \
  --benchmark_out_format=json "$@" || status=$?
python3 "$top/scripts/bench_report.py" "$report" ${old:+--compare "$old"}
exit "$status"
