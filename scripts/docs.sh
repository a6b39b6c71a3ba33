#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# docs.sh [--write-tables] [BUILD_DIR]: builds the reference of the public
# headers, an HTML tree and the section-3 manual pages, into BUILD_DIR/docs
# (build/ by default). Every doxygen warning is an error: a public name
# without an entry, or an entry that names an argument the declaration does
# not have, fails the run and lists the warnings. So is every groff warning
# on a manual page, a function without its row in
# docs/reference/worst_case.txt, and a worst-case table in
# docs/reliability.md that is not the one those rows give (--write-tables
# rewrites it from them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
md=--check-md
if [ "${1:-}" = --write-tables ]; then md=--write-md; shift; fi
dir=${1:-$top/build}
"$top/scripts/setup.sh"
out=$dir/docs
rm -rf "$out"
mkdir -p "$out"
version=$(sed -n 's/^#define KVD_VERSION_TEXT "\([^"]*\)".*/\1/p' "$top/include/Device_UI_SDK.h")
# The worst-case table becomes a page of the reference, as in docs/reliability.md.
python3 "$top/docs/reference/man_pages.py" --table-page "$top" "$out/worst_case.md"
if ! KVD_TOP=$top KVD_DOCS_OUT=$out KVD_VERSION=$version doxygen "$top/docs/reference/Doxyfile"; then
  echo "docs.sh: the reference has $(wc -l <"$out/warnings.txt") warnings:" >&2
  cat "$out/warnings.txt" >&2
  exit 1
fi
KVD_VERSION=$version python3 "$top/docs/reference/man_pages.py" "$out/xml" "$out/man" "$top" "$md"
man3=$out/man/man3
# Every page must format without a single warning, also on an 80-column
# terminal (a word longer than the line cannot be broken).
warnings=$(cd "$out/man" && printf '%s\n' man3/*.3 | xargs -n 40 groff -ww -man -Tutf8 -rLL=78n -z 2>&1)
if [ -n "$warnings" ]; then
  echo "docs.sh: groff warns on the manual pages:" >&2
  echo "$warnings" >&2
  exit 1
fi
# No page may take the name of a section-3 page this machine already has
# (the C library's, libcurl's, json-c's ...).
clashes=$(cd "$man3" && for name in $(ls -- *.3 | sed 's/\.3$//') $(cut -d' ' -f1 ../links.txt); do
  [ -e "/usr/share/man/man3/$name.3.gz" ] || [ -e "/usr/share/man/man3/$name.3" ] && echo "$name"
done || true)
if [ -n "$clashes" ]; then
  echo "docs.sh: manual pages named like installed ones:" $clashes >&2
  exit 1
fi
# Installed compressed; a constant's name links to the page that documents it.
gzip -9n "$man3"/*.3
while read -r name target; do
  ln -s "$target.3.gz" "$man3/$name.3.gz"
done <"$out/man/links.txt"
rm "$out/man/links.txt"
echo "reference: $out/html/index.html"
echo "manual pages: MANPATH=$out/man man KVD_GetSMSList"
