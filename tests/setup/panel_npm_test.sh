#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The browser panel's npm packages in the set-up, on a machine that has the
# demo's packages (a package database that says so, DPKG_ADMINDIR):
# `scripts/setup.sh demo` never runs npm; `scripts/setup.sh panel` runs
# npm ci in demo/panel, and without npm says so and still succeeds (the
# panel works without its charts).
#   panel_npm_test.sh <source root>
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A tree of the script and the panel's lock, and a database of the demo's
# packages, all installed.
mkdir -p "$work/tree/scripts" "$work/tree/demo/panel" "$work/db/info" "$work/db/updates" "$work/bin"
cp "$top/scripts/setup.sh" "$work/tree/scripts/"
cp "$top/demo/panel/package-lock.json" "$work/tree/demo/panel/"
for p in build-essential cmake pkg-config libcurl4-openssl-dev libjson-c-dev libsqlite3-dev \
  libcpp-httplib-dev libncurses-dev; do
  printf 'Package: %s\nStatus: install ok installed\nMaintainer: x\nDescription: x\nArchitecture: amd64\nVersion: 1\n\n' "$p"
done >"$work/db/status"
for tool in bash env id dpkg-query grep dirname cmp cp cat; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
run() {
  status=0
  out=$(env -i PATH="$1" DPKG_ADMINDIR="$work/db" bash "$work/tree/scripts/setup.sh" "$2" 2>&1) || status=$?
}
fail() { printf 'FAIL: %s\n---- output ----\n%s\n' "$1" "$out" >&2; exit 1; }

# An npm that notes its call and installs nothing.
mkdir "$work/npm"
printf '#!/bin/bash\necho "npm $*" >>%q/npm.calls\n%q -p node_modules/uplot/dist\n: >node_modules/uplot/dist/uPlot.esm.js\n' \
  "$work" "$(command -v mkdir)" >"$work/npm/npm"
chmod +x "$work/npm/npm"

run "$work/bin:$work/npm" demo
[ "$status" -eq 0 ] || fail "setup.sh demo: exit status $status"
[ ! -e "$work/npm.calls" ] || fail "setup.sh demo ran npm"

run "$work/bin" panel
[ "$status" -eq 0 ] || fail "setup.sh panel without npm: exit status $status, not 0"
grep -qF "npm is not installed: the panel runs without its charts" <<<"$out" || fail "no word on the missing npm"

run "$work/bin:$work/npm" panel
[ "$status" -eq 0 ] || fail "setup.sh panel: exit status $status"
grep -qx "npm ci --no-audit --no-fund --loglevel=error" "$work/npm.calls" || fail "npm ci was not run: $(cat "$work/npm.calls")"
# Installed once, then not again while the chart library is there.
run "$work/bin:$work/npm" panel
[ "$(grep -c . "$work/npm.calls")" -eq 1 ] || fail "npm ci ran again with the chart library there"
exit 0
