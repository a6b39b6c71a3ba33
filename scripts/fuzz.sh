#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds and runs the libFuzzer targets of fuzz/ (clang, ASan+UBSan) in a
# build of their own (build-fuzz/), so the normal gcc build is unaffected.
#
#   scripts/fuzz.sh build                  configure and build every target
#   scripts/fuzz.sh regress                each target once over its seeds and
#                                          its kept regression inputs
#   scripts/fuzz.sh run SECONDS [TARGET..] each target (default: all) for
#                                          SECONDS, growing its corpus in
#                                          build-fuzz/corpus/<target>/
#   scripts/fuzz.sh ci                     build, regress, then run each target
#                                          for KVD_FUZZ_CI_SECONDS (default 5)
#
# KVD_FUZZ_RUNS=N also ends a run after N executions (whichever comes first).
#
# A run prints one summary line per target: executions, seconds, result.
# A finding stops that target's run with libFuzzer's report; the input is
# left in build-fuzz/findings/<target>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-fuzz
jobs=${KVD_FUZZ_BUILD_JOBS:-4}

targets() {
  local t
  for t in "$top"/fuzz/*_fuzz.cc; do basename "$t" .cc; done
}

build() {
  "$top/scripts/setup.sh"
  CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -DKVD_FUZZ=ON -DKVD_BUILD_TESTS=OFF \
    -DKVD_BUILD_DEMO=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j"$jobs" >/dev/null
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The library's log lines go to the scratch root's files only.
unset KIV_LOG_STDERR

# Seeds and kept regression inputs of a target (folders that exist).
inputs() {
  local t=$1 d
  for d in "$top/fuzz/corpus/$t" "$top/fuzz/regressions/$t"; do
    [ -d "$d" ] && echo "$d"
  done
  return 0
}

regress() {
  local t
  for t in $(targets); do
    mapfile -t dirs < <(inputs "$t")
    if [ ${#dirs[@]} -eq 0 ]; then
      echo "$t: no seeds" >&2
      return 1
    fi
    "$dir/fuzz/$t" -runs=0 "${dirs[@]}" >"$dir/$t.regress.log" 2>&1 ||
      { cat "$dir/$t.regress.log" >&2; echo "$t: FAILED over its seeds and regressions" >&2; return 1; }
    echo "$t: seeds and regressions pass"
  done
}

run() {
  local seconds=$1 t status=0
  shift
  local list=("$@")
  [ ${#list[@]} -eq 0 ] && mapfile -t list < <(targets)
  for t in "${list[@]}"; do
    local work=$dir/corpus/$t findings=$dir/findings/$t
    mkdir -p "$work" "$findings"
    mapfile -t dirs < <(inputs "$t")
    local dict=() limit=()
    [ -n "${KVD_FUZZ_RUNS:-}" ] && limit=(-runs="$KVD_FUZZ_RUNS")
    [ -f "$top/fuzz/$t.dict" ] && dict=(-dict="$top/fuzz/$t.dict")
    local log=$dir/$t.${log_tag:-run}.log
    if "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
         -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "${limit[@]}" \
         "$work" "${dirs[@]}" >"$log" 2>&1; then
      result=clean
    else
      result=FINDING
      status=1
      tail -60 "$log" >&2
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    echo "$t: ${runs:-?} executions in ${took:-?} s: $result"
  done
  return $status
}

case "${1:-}" in
  build) build ;;
  regress) regress ;;
  run) [ $# -ge 2 ] || { echo "usage: $0 run SECONDS [TARGET...]" >&2; exit 2; }; shift; run "$@" ;;
  ci) build; regress; log_tag=ci run "${KVD_FUZZ_CI_SECONDS:-5}" ;;
  *) echo "usage: $0 build|regress|run SECONDS [TARGET...]|ci" >&2; exit 2 ;;
esac
