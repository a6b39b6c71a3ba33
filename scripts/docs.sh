#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# docs.sh [BUILD_DIR]: builds the reference of the public headers, an HTML
# tree and one manual page per function, into BUILD_DIR/docs (build/ by
# default). Every doxygen warning is an error: a public name without an entry,
# or an entry that names an argument the declaration does not have, fails the
# run and lists the warnings.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build}
"$top/scripts/setup.sh"
out=$dir/docs
rm -rf "$out"
mkdir -p "$out"
version=$(sed -n 's/^#define KVD_VERSION_TEXT "\(.*\)"$/\1/p' "$top/include/Device_UI_SDK.h")
if ! KVD_TOP=$top KVD_DOCS_OUT=$out KVD_VERSION=$version doxygen "$top/docs/reference/Doxyfile"; then
  echo "docs.sh: the reference has $(wc -l <"$out/warnings.txt") warnings:" >&2
  cat "$out/warnings.txt" >&2
  exit 1
fi
python3 "$top/docs/reference/man_pages.py" "$out/man"
echo "reference: $out/html/index.html"
echo "manual pages: MANPATH=$out/man man KVD_GetSMSList"
