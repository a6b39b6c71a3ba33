#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# A user who is neither root nor has sudo, on a machine that lacks the
# demo's packages (an empty package database, DPKG_ADMINDIR), gets from
# `scripts/setup.sh demo` the packages it misses and the command to run as
# root, and a failure: no "command not found", nothing installed, and only
# the demo's packages named.
#   no_sudo_test.sh <source root>
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/db/info" "$work/db/updates" "$work/bin"
: >"$work/db/status"
# The commands the script runs, and no sudo among them.
for tool in bash env id dpkg-query grep dirname; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
chmod -R a+rX "$work"
run=()
if [ "$(id -u)" -eq 0 ]; then
  run=("$(command -v setpriv)" --reuid=nobody --regid=nogroup --clear-groups)
fi
status=0
out=$("${run[@]}" "$(command -v env)" -i PATH="$work/bin" DPKG_ADMINDIR="$work/db" \
  "$work/bin/bash" "$top/scripts/setup.sh" demo 2>&1) || status=$?
fail() { printf 'FAIL: %s\n---- output ----\n%s\n' "$1" "$out" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
want="build-essential cmake pkg-config libcurl4-openssl-dev libjson-c-dev libsqlite3-dev libcpp-httplib-dev libncurses-dev"
grep -qF "setup.sh: missing packages: $want" <<<"$out" || fail "the missing packages are not named"
grep -qF "apt-get install $want" <<<"$out" || fail "the command to run as root is not given"
grep -qi "command not found" <<<"$out" && fail "a command was not found"
grep -qE "gtest|clang|doxygen|chromium|nodejs|npm" <<<"$out" && fail "the demo asks for more than the demo's packages"
exit 0
