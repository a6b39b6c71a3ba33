#!/usr/bin/env bash
# The simulated device with the terminal idle screen, in this terminal.
#   scripts/demo.sh                 build, then kiv-sim (default profile and
#                                   scenario) with kiv-idle; quit with q
#   scripts/demo.sh ctl STEP...     drive the running demo from a second
#                                   terminal, e.g. scripts/demo.sh ctl charger ac
#   scripts/demo.sh example         the example program's printed run
# Set KIV_DEMO_SCENARIO to play another scenario (demo/scenarios/*.scn).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
export KIV_ROOT=${KIV_ROOT:-/tmp/kiv-demo-$(id -u)}

case "${1:-}" in
  ctl)
    shift
    [ -x "$build/demo/kiv-sim" ] || { echo "build first: scripts/demo.sh" >&2; exit 1; }
    exec "$build/demo/kiv-sim" ctl "$@"
    ;;
  example)
    "$top/scripts/build.sh" "$build"
    KIV_ROOT=$(mktemp -d /tmp/kvd-demo-XXXXXX)
    echo "KIV_ROOT=$KIV_ROOT"
    exec "$build/demo/kiv-sim" "$build/demo/kvd_example"
    ;;
  "")
    "$top/scripts/build.sh" "$build"
    if "$build/demo/kiv-sim" ctl note "another demo starts" 2>/dev/null; then
      echo "a demo already runs under KIV_ROOT=$KIV_ROOT (quit it first, or set KIV_ROOT)" >&2
      exit 1
    fi
    rm -rf "$KIV_ROOT"
    mkdir -p -m 700 "$KIV_ROOT"
    scenario=${KIV_DEMO_SCENARIO:-$top/demo/scenarios/default.scn}
    echo "Starting the simulated device (KIV_ROOT=$KIV_ROOT, scenario $scenario)."
    echo "Drive it from a second terminal: scripts/demo.sh ctl charger ac"
    sleep 1
    exec "$build/demo/kiv-sim" --profile "$top/demo/profiles/default.profile" \
      --scenario "$scenario" -- "$build/demo/kiv-idle"
    ;;
  *) sed -n '2,9p' "$0" >&2; exit 2 ;;
esac
