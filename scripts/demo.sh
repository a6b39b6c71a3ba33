#!/usr/bin/env bash
# Builds the library and runs the example user-interface program against the
# simulated device (web server and message services in a private network
# namespace, a seeded store in a fresh KIV_ROOT).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" "$top/build"
export KIV_ROOT
KIV_ROOT=$(mktemp -d /tmp/kvd-demo-XXXXXX)
echo "KIV_ROOT=$KIV_ROOT"
"$top/build/demo/kiv-sim" "$top/build/demo/kvd_example"
