#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Formats the tree's C and C++ sources with the root .clang-format (and
# include/.clang-format for the public headers), and keeps the licence line
# (SPDX-License-Identifier, LICENSE) at the top of every source: C, C++,
# headers, scripts, CMake, the linker script, the pkg-config templates and
# the browser panel's page (JavaScript, CSS, HTML).
#   scripts/format.sh          rewrite the files in place, adding a missing
#                              licence line
#   scripts/format.sh --check  list the files that are not formatted or lack
#                              the licence line; exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cc' '*.h')
mapfile -t licensed < <(git ls-files '*.c' '*.cc' '*.h' '*.def' '*.sh' '*.py' '*.cmake' '*.cmake.in' \
  '*.pc.in' '*.map' '*CMakeLists.txt' '*.js' '*.mjs' '*.css' '*.html' .ci/run docs/reference/Doxyfile)
spdx='SPDX-License-Identifier: Apache-2.0'
# has_licence FILE: the line is among the first two (after a #! line or an
# HTML page's doctype).
has_licence() { head -n 2 "$1" | grep -q "$spdx"; }
# add_licence FILE: the line in the file's own comment style, below a #! line.
add_licence() {
  local f=$1 line
  case "$f" in
    *.c | *.h | *.def | *.map | *.css) line="/* $spdx */" ;;
    *.cc | *.js | *.mjs) line="// $spdx" ;;
    *.html) line="<!-- $spdx -->" ;;
    *) line="# $spdx" ;;
  esac
  if head -n 1 "$f" | grep -qE '^(#!|<!DOCTYPE)'; then
    sed -i "1a $line" "$f"
  else
    sed -i "1i $line" "$f"
  fi
}
case "${1:-}" in
  "")
    for f in "${licensed[@]}"; do has_licence "$f" || add_licence "$f"; done
    clang-format -i "${files[@]}" ;;
  --check)
    bad=0
    for f in "${files[@]}"; do
      if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then echo "$f"; bad=1; fi
    done
    for f in "${licensed[@]}"; do
      if ! has_licence "$f"; then echo "$f: no '$spdx' line"; bad=1; fi
    done
    exit "$bad" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
