#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# abi_check_test.sh: the rules of scripts/abi.sh on a small library of its
# own (a record and two functions), built in versions that keep, extend and
# break its interface:
#   - a build like its baseline passes; an added name fails until the
#     baseline records it; a name gone, a changed record or signature, and
#     a soname other than the baseline's fail;
#   - in the git history, a baseline changed incompatibly fails unless its
#     soname changed in the same commit; added names need no new soname.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
abi=$here/../../scripts/abi.sh
scratch=$(mktemp -d /tmp/kvd-abi-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# build VERSION SONAME: libfix.so with that soname, from the header and
# source of the version, into $scratch/VERSION-SONAME.
build() {
  local v=$1 soname=$2 dir=$scratch/$1-$2
  mkdir -p "$dir/include"
  case "$v" in
    base) record='int a; int b;'         extra=''                          second='int fix_count(void)' ;;
    added) record='int a; int b;'        extra='int fix_more(void);'       second='int fix_count(void)' ;;
    record) record='int a; long c; int b;' extra=''                        second='int fix_count(void)' ;;
    signature) record='int a; int b;'    extra=''                          second='int fix_count(int n)' ;;
    removed) record='int a; int b;'      extra=''                          second='' ;;
  esac
  {
    echo "struct fix_record { $record };"
    echo "int fix_read(struct fix_record* r);"
    [ -z "$second" ] || echo "$second;"
    echo "$extra"
  } >"$dir/include/fix.h"
  {
    echo '#include "fix.h"'
    echo 'int fix_read(struct fix_record* r) { return r->a + r->b; }'
    [ -z "$second" ] || echo "$second { return 2; }"
    [ -z "$extra" ] || echo 'int fix_more(void) { return 3; }'
  } >"$dir/fix.c"
  cc -g -O0 -shared -fPIC -I"$dir/include" -Wl,-soname,"$soname" "$dir/fix.c" -o "$dir/libfix.so"
  echo "$dir"
}

# run_abi ABI_DIR BUILD_DIR COMMAND: scripts/abi.sh on the fixture library.
run_abi() {
  KVD_ABI_DIR=$1 KVD_ABI_HEADERS=$2/include KVD_ABI_LIBRARIES="fix:libfix.so" KVD_ABI_NO_SYMBOLS=1 \
    "$abi" "$3" "$2" >"$scratch/out" 2>&1
}

base=$(build base libfix.so.0)
mkdir -p "$scratch/baseline"
run_abi "$scratch/baseline" "$base" update || fail "update: $(cat "$scratch/out")"
run_abi "$scratch/baseline" "$base" check || fail "the baseline's own build: $(cat "$scratch/out")"

# Against the baseline of version base (soname libfix.so.0): each build and
# whether it passes.
while read -r version soname expect why; do
  dir=$(build "$version" "$soname")
  if run_abi "$scratch/baseline" "$dir" check; then got=pass; else got=fail; fi
  [ "$got" = "$expect" ] || fail "$version ($soname): $got, wanted $expect ($why): $(cat "$scratch/out")"
done <<'EOF'
added     libfix.so.0 fail a-name-the-baseline-lacks
record    libfix.so.0 fail a-field-inserted-in-a-record
signature libfix.so.0 fail a-changed-signature
removed   libfix.so.0 fail a-name-gone
base      libfix.so.1 fail a-soname-the-baseline-does-not-have
EOF
added=$(build added libfix.so.0)
mkdir -p "$scratch/extended"
cp "$scratch/baseline/fix.abi" "$scratch/extended/"
run_abi "$scratch/extended" "$added" update
run_abi "$scratch/extended" "$added" check || fail "an added name, once recorded: $(cat "$scratch/out")"

# The history: one repository per sequence of baselines, each a commit.
while read -r name steps; do
  expect=${name%%:*}
  repo=$scratch/repo-${name#*:}
  git init -q "$repo"
  mkdir -p "$repo/abi"
  for step in $steps; do
    dir=$(build "${step%%@*}" "${step#*@}")
    run_abi "$repo/abi" "$dir" update
    git -C "$repo" add abi
    git -C "$repo" -c user.name=t -c user.email=t@t.invalid commit -q -m "$step"
  done
  if run_abi "$repo/abi" "$dir" history; then got=pass; else got=fail; fi
  [ "$got" = "$expect" ] || fail "history ${name#*:}: $got, wanted $expect: $(cat "$scratch/out")"
done <<'EOF'
pass:additions base@libfix.so.0 added@libfix.so.0
pass:new-soname base@libfix.so.0 record@libfix.so.1
fail:same-soname base@libfix.so.0 record@libfix.so.0
fail:later-same-soname base@libfix.so.0 added@libfix.so.0 removed@libfix.so.0
EOF

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "abi check: builds and histories judged as the rule says"
