#!/usr/bin/env bash
# Formats the tree's C and C++ sources with the root .clang-format (and
# include/.clang-format for the public headers).
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  list the files that are not formatted; exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cc' '*.h')
case "${1:-}" in
  "") clang-format -i "${files[@]}" ;;
  --check)
    bad=0
    for f in "${files[@]}"; do
      if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then echo "$f"; bad=1; fi
    done
    exit "$bad" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
