#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The recipe check sees a code block no snippet file holds, a table entry
# naming a file that does not exist and a file of the worked family the
# table leaves out; it passes the page once each is mended.
#   recipe_check_test.sh <recipe_check.py>
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/docs/recipe "$tree"/src/api "$tree"/bench
printf 'int Kept() {\n  return 1;\n}\n' >"$tree"/docs/recipe/snippets.cc
echo 'reads the widget' >"$tree"/src/api/kvd_widget.cc
echo 'times the widget' >"$tree"/bench/widget_bench.cc
cat >"$tree"/docs/adding-a-family.md <<'PAGE'
# Adding a family
## Files a family touches
The worked family (`git grep -il widget`).

| # | What | Where |
|---|---|---|
| 1 | Functions | `src/api/kvd_<area>.cc` (new) |
| 2 | Pages | `docs/<area>.md` (new) |

## 1. Code

```cpp
  return 1;
}
```

```cpp
int Gone() { return 0; }
```
PAGE
if out=$(python3 "$check" "$tree"); then
  echo "the faults were not seen" >&2
  exit 1
fi
want='docs/adding-a-family.md:17: a block that no file of docs/recipe/ holds: int Gone() { return 0; }
docs/adding-a-family.md: the table names docs/<area>.md, and no such file is in the tree
docs/adding-a-family.md: bench/widget_bench.cc is a file of the worked family the table does not name'
if [ "$out" != "$want" ]; then
  printf 'faults seen:\n%s\nwanted:\n%s\n' "$out" "$want" >&2
  exit 1
fi
sed -i -e 's/int Gone() { return 0; }/int Kept() {/' -e 's|`docs/<area>.md` (new)|`bench/<area>_bench.cc` (new)|' \
  "$tree"/docs/adding-a-family.md
if ! out=$(python3 "$check" "$tree"); then
  printf 'a true page was refused:\n%s\n' "$out" >&2
  exit 1
fi
