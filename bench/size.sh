#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Size on the device (scripts/bench.sh size runs this; docs/performance.md
# has the figures):
#   - the stripped size of libDevice_UI_SDK.so and libkiv_platform.so for
#     amd64, armhf and arm64, built RelWithDebInfo and MinSizeRel (the
#     libraries alone, in build-size/<arch>-<type>/);
#   - for armhf MinSizeRel, where the SDK library's bytes go: its largest
#     sections and its largest symbols;
#   - the resident memory of a process with the event service running
#     (bench/rss_probe.c, built in build/ by scripts/bench.sh), on the host:
#     under qemu-user a process's memory is the emulator's.
# KVD_SIZE_ARCHS="amd64 armhf" narrows the architectures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
goal_kb=256
archs=${KVD_SIZE_ARCHS:-amd64 armhf arm64}

kb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }
# Stripped: the file as a package ships it. Loaded: what its segments take
# in memory (size(1): text, data and bss), without the padding the arm64
# linker puts between segments for 64 KB pages.
echo "| Architecture | Build type | libDevice_UI_SDK.so stripped | loaded | libkiv_platform.so stripped | loaded |"
echo "|---|---|---|---|---|---|"
for arch in $archs; do
  toolchain=()
  if [ "$arch" != amd64 ]; then
    "$top/scripts/setup.sh" "$arch" >&2
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$arch.cmake")
  fi
  for type in RelWithDebInfo MinSizeRel; do
    dir=$top/build-size/$arch-$type
    cmake -S "$top" -B "$dir" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=$type -DKVD_BUILD_TESTS=OFF \
      -DKVD_BUILD_DEMO=OFF -DKVD_WERROR=ON >/dev/null
    cmake --build "$dir" -j"${KVD_JOBS:-$(nproc)}" --target Device_UI_SDK kiv_platform >/dev/null
    strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$dir/CMakeCache.txt")
    sizes=() row="| $arch | $type |"
    for lib in "$dir/libDevice_UI_SDK.so" "$dir/src/platform/libkiv_platform.so"; do
      "$strip" -o "$lib.stripped" "$lib"
      sizes+=("$(stat -c %s "$lib.stripped")")
      loaded=$(size -B "$lib.stripped" | awk 'NR == 2 { print $4 }')
      row+=" $(kb "${sizes[-1]}") KB (${sizes[-1]} B) | $(kb "$loaded") KB |"
    done
    echo "$row"
    if [ "$arch" = armhf ] && [ "$type" = MinSizeRel ]; then
      armhf_sdk=${sizes[0]}
      armhf_dir=$dir
    fi
  done
done

if [ -n "${armhf_sdk:-}" ]; then
  verdict="met"
  [ "$armhf_sdk" -le $((goal_kb * 1024)) ] || verdict="missed"
  echo
  echo "armhf MinSizeRel SDK library: $(kb "$armhf_sdk") KB stripped, goal ${goal_kb} KB: $verdict"
  lib=$armhf_dir/libDevice_UI_SDK.so.stripped
  echo
  echo "Largest sections (bytes):"
  size -A "$lib" | awk '$2 ~ /^[0-9]+$/ && $1 ~ /^\./ { print $2, $1 }' | sort -rn | awk 'NR <= 10'
  echo
  echo "Exported names: $(nm -D --defined-only "$lib" | wc -l)"
  echo "Largest symbols (bytes, unstripped build):"
  nm --size-sort --reverse-sort --radix=d -C "$armhf_dir/libDevice_UI_SDK.so" |
    awk 'NR <= 15 { size = $1 + 0; $1 = $2 = ""; sub(/^ +/, ""); print size, $0 }'
fi

probe=$top/build/bench/kvd_rss_probe
if [ -x "$probe" ]; then
  read -r _ before after hwm sdk dirty < <("$probe" | grep '^rss_kb ')
  echo
  echo "Resident memory (amd64, build/): $before KB before KVD_RegCallback, $after KB after with" \
    "the event thread running (+$((after - before)) KB; peak $hwm KB); the SDK library's" \
    "own pages $sdk KB; private dirty memory $dirty KB"
else
  echo "the RSS probe is not built (build/ with the benchmarks: scripts/bench.sh size)" >&2
fi
