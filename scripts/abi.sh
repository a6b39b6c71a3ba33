#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The binary interface of the two shared libraries against its checked-in
# baseline (docs/abi.md): cmake/abi/<library>.abi, written by libabigail's
# abidw from a build with debug information on x86-64 (the plain build,
# build/), holding the exported functions and variables and the public
# headers' types they reach.
#   scripts/abi.sh check [BUILD_DIR]    the build's libraries against the
#                                       baselines, and every past change of
#                                       a baseline (git history)
#   scripts/abi.sh update [BUILD_DIR]   rewrite the baselines and the Debian
#                                       symbols file (cmake/debian/symbols)
#                                       from the build
#   scripts/abi.sh history              the history check alone
# BUILD_DIR is build/ by default. KVD_ABI_DIR names another folder of
# baselines, KVD_ABI_HEADERS another folder of public headers (the check's
# own test uses both).
# The rule: the build must match its baseline exactly. A new name is
# compatible, but the baseline must list it (update). Any other difference
# (a name gone, a changed signature, type or record layout) breaks callers
# built against the old library: it needs a new soname, and the baseline and
# the soname change in the same commit. check fails on a build whose soname
# is not its baseline's, and on any commit that changed a baseline
# incompatibly while keeping its soname.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
abi_dir=${KVD_ABI_DIR:-$top/cmake/abi}
headers=${KVD_ABI_HEADERS:-$top/include}
# The libraries: baseline name, file in the build folder (KVD_ABI_LIBRARIES:
# other NAME:FILE words).
libraries=(Device_UI_SDK:libDevice_UI_SDK.so kiv_platform:src/platform/libkiv_platform.so)
[ -z "${KVD_ABI_LIBRARIES:-}" ] || read -r -a libraries <<<"$KVD_ABI_LIBRARIES"
read_opts=(--drop-private-types --exported-interfaces-only)

# library_path BUILD_DIR NAME:FILE: FILE, under BUILD_DIR unless absolute.
library_path() {
  local file=${2#*:}
  [[ "$file" == /* ]] || file=$1/$file
  echo "$file"
}
soname_of_lib() { readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p'; }
soname_of_abi() { sed -n "1s/.* soname='\([^']*\)'.*/\1/p" "$1"; }

# write_abi LIBRARY OUT: the baseline of one library.
write_abi() {
  abidw --headers-dir "$headers" "${read_opts[@]}" --no-corpus-path --no-comp-dir-path --short-locs \
    --no-show-locs --type-id-style hash --out-file "$2" "$1"
}

# incompatible OLD NEW: abidiff's report when NEW is not OLD with, at most,
# names added; nothing when it is.
incompatible() {
  local report
  if report=$(abidiff --no-added-syms --no-show-locs "${@:3}" "$1" "$2" 2>&1); then return 0; fi
  echo "$report"
}

check_build() {
  local dir=$1 bad=0 entry name lib abi soname base report
  for entry in "${libraries[@]}"; do
    name=${entry%%:*}
    lib=$(library_path "$dir" "$entry")
    abi=$abi_dir/$name.abi
    [ -f "$lib" ] || { echo "abi: no $lib (build it first)" >&2; return 1; }
    [ -f "$abi" ] || { echo "abi: no baseline $abi (scripts/abi.sh update)" >&2; return 1; }
    soname=$(soname_of_lib "$lib")
    base=$(soname_of_abi "$abi")
    if [ "$soname" != "$base" ]; then
      echo "abi: $name: the build's soname is $soname, its baseline's $base: a new soname comes with" \
        "its baseline (scripts/abi.sh update, in the same commit)" >&2
      bad=1
      continue
    fi
    report=$(incompatible "$abi" "$lib" --exported-interfaces-only)
    if [ -n "$report" ]; then
      echo "abi: $name: the build breaks the interface of $soname (docs/abi.md: a change that is" \
        "not an addition needs a new soname, with its baseline):" >&2
      echo "$report" >&2
      bad=1
      continue
    fi
    if ! report=$(abidiff --no-show-locs --exported-interfaces-only "$abi" "$lib" 2>&1); then
      echo "abi: $name: names the baseline lacks (compatible; scripts/abi.sh update records them):" >&2
      echo "$report" >&2
      bad=1
      continue
    fi
    echo "abi: $name ($soname): as its baseline"
  done
  return "$bad"
}

# Every commit that changed a baseline: a change other than added names
# comes with a new soname.
check_history() {
  local bad=0 abi rel commit old new
  local repo tmp
  if ! repo=$(git -C "$abi_dir" rev-parse --show-toplevel 2>/dev/null); then
    echo "abi: no git history here: the baselines' past changes are not checked"
    return 0
  fi
  tmp=$(mktemp -d /tmp/kvd-abi-XXXXXX)
  for abi in "$abi_dir"/*.abi; do
    [ -f "$abi" ] || continue
    rel=$(realpath --relative-to="$repo" "$abi")
    for commit in $(git -C "$repo" log --format=%H -- "$rel"); do
      git -C "$repo" cat-file -e "$commit^:$rel" 2>/dev/null || continue
      git -C "$repo" show "$commit^:$rel" >"$tmp/old.abi"
      git -C "$repo" show "$commit:$rel" >"$tmp/new.abi" 2>/dev/null || continue
      old=$(soname_of_abi "$tmp/old.abi")
      new=$(soname_of_abi "$tmp/new.abi")
      [ "$old" = "$new" ] || continue
      if [ -n "$(incompatible "$tmp/old.abi" "$tmp/new.abi")" ]; then
        echo "abi: commit $(git -C "$repo" log -1 --format='%h (%s)' "$commit") changes $rel" \
          "incompatibly and keeps the soname $new" >&2
        bad=1
      fi
    done
  done
  rm -rf "$tmp"
  [ "$bad" = 1 ] || echo "abi: every change of the baselines in the history keeps the rule"
  return "$bad"
}

update() {
  local dir=$1 entry name lib version
  mkdir -p "$abi_dir"
  for entry in "${libraries[@]}"; do
    name=${entry%%:*}
    lib=$(library_path "$dir" "$entry")
    [ -f "$lib" ] || { echo "abi: no $lib (build it first)" >&2; return 1; }
    write_abi "$lib" "$abi_dir/$name.abi"
    echo "abi: $abi_dir/$name.abi ($(soname_of_lib "$lib"))"
  done
  [ -z "${KVD_ABI_NO_SYMBOLS:-}" ] || return 0
  # The Debian symbols file: a new name enters with the version being built,
  # a listed one keeps the version that brought it, and a name no longer
  # exported leaves (dpkg-gensymbols itself would keep it while the version
  # is the one being built).
  local version symbols=$top/cmake/debian/symbols sos=() exported=$dir/abi-exported.txt
  version=$(sed -n 's/^#define KVD_VERSION_TEXT "\([^"]*\)".*/\1/p' "$top/include/Device_UI_SDK.h")
  : >"$exported"
  for entry in "${libraries[@]}"; do
    lib=$(readlink -f "$(library_path "$dir" "$entry")")
    sos+=("-e$lib")
    readelf --dyn-syms -W "$lib" |
      awk -v so="$(soname_of_lib "$lib")" 'NF >= 8 && $4 != "SECTION" && $7 != "UND" && $7 != "Ndx" { print so, $8 }' >>"$exported"
  done
  dpkg-gensymbols -plibdevice-ui-sdk0 -v"$version" -P"$dir" "${sos[@]}" -I"$symbols" -O"$dir/abi-symbols" -q
  awk -v list="$exported" '
    BEGIN { while ((getline line < list) > 0) { split(line, w, " "); name[w[1] " " w[2]] = 1; so[w[1]] = 1 } }
    /^[^ *#]/ { lib = $1; keep = (lib in so); if (keep) print; next }
    /^\*/ { if (keep) print; next }
    /^ / { n = $1; sub(/@.*/, "", n); if (keep && ((lib " " n) in name)) print }' \
    "$dir/abi-symbols" >"$symbols"
  rm -f "$dir/abi-symbols" "$exported"
  echo "abi: $symbols"
}

case "${1:-}" in
  check)
    status=0
    check_build "${2:-$top/build}" || status=1
    check_history || status=1
    exit "$status" ;;
  update) update "${2:-$top/build}" ;;
  history) check_history ;;
  *) echo "usage: $0 check|update [BUILD_DIR] | history" >&2; exit 2 ;;
esac
