#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The rank check sees a breach in every include form: a bare name found in
# include/, a folder-prefixed name, a relative path and an angle-bracket
# include, and it passes a tree whose includes go down only.
#   rank_check_test.sh <rank_check.py>
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/include "$tree"/src/{base,common,web,bindings,platform/host}
touch "$tree"/include/ja_wifi.h "$tree"/include/kiv_platform.h "$tree"/src/base/n.h \
  "$tree"/src/web/w.h "$tree"/src/common/c.h
printf '#include "kiv_platform.h"\n#include "base/n.h"\n#include "c.h"\n#include <vector>\n' \
  >"$tree"/src/common/fine.cc
printf '#include "common/c.h"\n#include "../common/c.h"\n' >"$tree"/src/web/fine.cc
python3 "$check" "$tree" || { echo "a tree with downward includes was refused" >&2; exit 1; }
printf '#include "ja_wifi.h"\n#include "web/w.h"\n#include "../web/w.h"\n#include <web/w.h>\n' \
  >"$tree"/src/common/up.cc
printf '#include "common/c.h"\n' >"$tree"/src/platform/host/up.cc
if out=$(python3 "$check" "$tree"); then
  echo "breaches were not seen" >&2
  exit 1
fi
want='common -> bindings: src/common/up.cc:1 includes include/ja_wifi.h
common -> web: src/common/up.cc:2 includes src/web/w.h
common -> web: src/common/up.cc:3 includes src/web/w.h
common -> web: src/common/up.cc:4 includes src/web/w.h
platform -> common: src/platform/host/up.cc:1 includes src/common/c.h'
if [ "$(sort <<<"$out")" != "$want" ]; then
  printf 'breaches seen:\n%s\nwanted:\n%s\n' "$out" "$want" >&2
  exit 1
fi
