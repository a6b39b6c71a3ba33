#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The shared module sits below every other source folder: nothing in
# src/common includes a header of src/web, src/bindings, src/api,
# src/events, src/coding or src/platform, so the folders' includes go one way.
#   layering_test.sh <source root>
set -euo pipefail
src="$1/src"
if found=$(grep -rnE '#include "(web|bindings|api|events|coding|platform)/' "$src/common"); then
  echo "src/common includes another source folder:" >&2
  echo "$found" >&2
  exit 1
fi
