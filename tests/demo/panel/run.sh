#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The panel's page: its lint, its unit tests and its browser tests (ctest's
# panel.* cases).
#   run.sh lint|unit|browser SOURCE_DIR BUILD_DIR
# What a case needs and is missing makes it skip (status 77) with the
# reason: node, the packages of demo/panel (npm ci), chromium. With
# KVD_PANEL_TESTS_REQUIRED=1 (CI) a missing one is a failure instead.
set -euo pipefail
what=$1 top=$2 build=$3
modules=$top/demo/panel/node_modules
missing() {
  if [ -n "${KVD_PANEL_TESTS_REQUIRED:-}" ]; then
    echo "panel tests: $* (KVD_PANEL_TESTS_REQUIRED is set)" >&2
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}
command -v node > /dev/null || missing "node is not installed (scripts/setup.sh installs it)"
npm_ci="run scripts/setup.sh, or npm ci in demo/panel"
case "$what" in
  lint)
    [ -x "$modules/.bin/eslint" ] || missing "eslint is not installed: $npm_ci"
    cd "$top"
    exec "$modules/.bin/eslint" -c demo/panel/eslint.config.mjs demo/panel tests/demo/panel ;;
  unit)
    exec node --test --test-reporter=tap "$top/tests/demo/panel/steps.test.mjs" ;;
  browser)
    [ -f "$modules/playwright-core/package.json" ] || missing "playwright-core is not installed: $npm_ci"
    [ -f "$modules/uplot/dist/uPlot.esm.js" ] || missing "the chart library is not installed: $npm_ci"
    chromium=${KVD_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
    [ -x "$chromium" ] || missing "chromium is not installed (scripts/setup.sh installs it; KVD_CHROMIUM names another)"
    # kiv-sim, and a user interface for it: the events example.
    for p in demo/kiv-sim tests/doc_example_events; do
      [ -x "$build/$p" ] || missing "$p is not built in $build"
    done
    # The page's folder of this build, with the chart library copied in.
    [ -f "$build/demo/panel/www/uPlot.esm.js" ] || cmake --build "$build" --target kiv_panel_www > /dev/null
    export KVD_CHROMIUM=$chromium KVD_SOURCE_DIR=$top KVD_BUILD_DIR=$build
    exec node --test --test-reporter=tap "$top/tests/demo/panel/panel.test.mjs" ;;
  *) echo "usage: $0 lint|unit|browser SOURCE_DIR BUILD_DIR" >&2; exit 2 ;;
esac
