#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The simulated device with the terminal idle screen, in this terminal.
#   scripts/demo.sh                 build, then kiv-sim (default profile and
#                                   scenario) with kiv-idle; quit with q
#   scripts/demo.sh ctl STEP...     drive the running demo from a second
#                                   terminal, e.g. scripts/demo.sh ctl charger ac
#   scripts/demo.sh example         the example program's printed run
#   scripts/demo.sh panel           the demo with the browser panel: prints its
#                                   address (KIV_PANEL_PORT sets the port, 8080
#                                   by default; 0 picks a free one)
# KIV_DEMO_SCENARIO=NAME|FILE plays another scenario (a shipped one by its
# name, e.g. sms, or a file);
# KIV_ROOT names the device's root folder (a new or empty one; by default a
# private folder of the user, removed again on quitting); KVD_BUILD_DIR the
# build folder (build/ by default). Only the demo's programs are built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KVD_BUILD_DIR:-$top/build}
programs=(kiv-sim kiv-idle kvd_example)

built() {
  local p
  for p in "${programs[@]}"; do [ -x "$build/demo/$p" ] || return 1; done
}

# Configures (once) and builds the demo's programs and what they need; a
# build folder that cannot be written is used as it is when it holds them.
build_demo() {
  local probe=$build
  while [ ! -e "$probe" ]; do probe=$(dirname "$probe"); done
  if [ ! -w "$probe" ]; then
    if built; then
      echo "The build folder $build cannot be written: running its programs as they are." >&2
      return 0
    fi
    echo "demo.sh: cannot write the build folder $build; set KVD_BUILD_DIR to a folder you can write, e.g. KVD_BUILD_DIR=\$HOME/kvd-build scripts/demo.sh" >&2
    exit 1
  fi
  # The panel's demo also installs its chart library (npm ci, when npm is there).
  "$top/scripts/setup.sh" "${setup:-demo}"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    # The demo's packages hold no test framework: the tests are configured
    # by scripts/test.sh when it first builds here.
    cmake -S "$top" -B "$build" -DKVD_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" -j"${KVD_JOBS:-$(nproc)}" --target "${programs[@]}"
}

case "${1:-}" in
  ctl)
    shift
    [ -x "$build/demo/kiv-sim" ] || { echo "build first: scripts/demo.sh" >&2; exit 1; }
    exec "$build/demo/kiv-sim" ctl "$@"
    ;;
  example)
    build_demo
    # A root of its own, removed afterwards.
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    KIV_ROOT=$tmp/root "$build/demo/kiv-sim" "$build/demo/kvd_example"
    ;;
  panel)
    port=${KIV_PANEL_PORT:-8080}
    [[ $port =~ ^[0-9]+$ ]] || { echo "demo.sh: KIV_PANEL_PORT is a port number, not $port" >&2; exit 2; }
    setup=panel build_demo
    scenario=${KIV_DEMO_SCENARIO:-default}
    sim=("$build/demo/kiv-sim" --panel="$port" --profile "$top/demo/profiles/default.profile"
      --scenario "$scenario")
    if [ ! -t 0 ] || [ ! -t 1 ]; then
      # No terminal for the idle screen: the device and its panel alone
      # (the library's events appear once a user interface runs).
      echo "Starting the simulated device with its panel, without the idle screen (no terminal); stop it with Ctrl-C."
      exec "${sim[@]}"
    fi
    printf 'Starting the simulated device (scenario %q) with its panel.\n' "$scenario"
    # The address before the idle screen takes the terminal (it is on the
    # screen again after quitting, and in sim/panel-url of the root).
    exec "${sim[@]}" -- /bin/sh -c 'printf "\nOpen the panel: %s\n" "$(cat "$KIV_ROOT/sim/panel-url")"; sleep 3; exec "$0"' "$build/demo/kiv-idle"
    ;;
  "")
    if [ ! -t 0 ] || [ ! -t 1 ]; then
      echo "demo.sh: the idle screen needs a terminal for its input and output (not a pipe or a file); run scripts/demo.sh in a terminal, and drive or watch it with scripts/demo.sh ctl from another one" >&2
      exit 1
    fi
    build_demo
    scenario=${KIV_DEMO_SCENARIO:-default}
    printf 'Starting the simulated device (scenario %q).\n' "$scenario"
    echo "Drive it from a second terminal: scripts/demo.sh ctl charger ac"
    sleep 1
    exec "$build/demo/kiv-sim" --profile "$top/demo/profiles/default.profile" \
      --scenario "$scenario" -- "$build/demo/kiv-idle"
    ;;
  *) sed -n '2,15p' "$0" >&2; exit 2 ;;
esac
