#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The lint sees each of its rules broken in a small tree (a banned call, a
# name, a hand-written enter line in each of its forms, a file outside its
# folder's scheme, a test not named after its source, an allowance without
# its reason), and passes the same tree once each is mended or allowed.
#   lint_test.sh <lint.py>
set -euo pipefail
lint=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/include "$tree"/src/{api,common} "$tree"/tests/api
printf 'int ja_dev_get_info(int *out);\n' >"$tree"/include/ja_dev.h
touch "$tree"/src/api/kvd_dev.cc "$tree"/tests/api/kvd_dev_test.cc "$tree"/tests/api/kvd_dev_pin_test.cc
cat >"$tree"/src/common/bad.cc <<'EOF'
#include <cstdio>
namespace kvd {
class Reader {
 public:
  int open(const char* path);
  int size() const { return size_; }
  int fill() const { return Refill(); }
  bool ok() const { return size_ != 0; }
 private:
  int size_ = 0;
};
int ja_dev_get_info(int* out) {
  char text[8];
  std::sprintf(text, "%d", *out);  // "strcpy(" in a comment is no call
  const char* s = "sscanf(text)";
  KVD_LOG(kSdk, "KVD_GetInfo enter\n");
  KVD_LOG(kSdk, "%s enter...\n", "KVD_GetInfo");
  const char* row = "{fn} enter\n";
  KVD_LOG(kSdk, "press enter key\n");
  return atoi(text) + exit_code(1);
}
void read_all() { strncpy(nullptr, "", 0); }  // lint: allow strncpy
}  // namespace kvd
EOF
touch "$tree"/src/api/Dev.cc "$tree"/tests/api/dev_test.cc
if out=$(python3 "$lint" "$tree"); then
  echo "the findings were not seen" >&2
  exit 1
fi
want='src/api/Dev.cc:1: file-name: scheme
src/common/bad.cc:14: banned: sprintf()
src/common/bad.cc:16: enter-line: "KVD_GetInfo enter\n"
src/common/bad.cc:17: enter-line: "%s enter...\n"
src/common/bad.cc:18: enter-line: "{fn} enter\n"
src/common/bad.cc:20: banned: atoi()
src/common/bad.cc:22: allowance: strncpy
src/common/bad.cc:22: naming: function read_all
src/common/bad.cc:5: naming: method Reader::open
src/common/bad.cc:7: naming: method Reader::fill
src/common/bad.cc:8: naming: method Reader::ok
tests/api/dev_test.cc:1: file-name: test'
# Each finding by where, rule and subject; its reason follows.
seen=$(awk -F': ' '{print $1 ": " $2 ": " $3}' <<<"$out" | sort)
if [ "$seen" != "$(sort <<<"$want")" ]; then
  printf 'findings seen:\n%s\nwanted:\n%s\n' "$out" "$want" >&2
  exit 1
fi
# Mended: the names in CamelCase, the calls replaced or allowed with a
# reason, the enter lines through the helper, the files renamed.
sed -i -e 's/int open(/int Open(/; s/int fill(/int Fill(/; s/bool ok(/bool Ok(/; s/void read_all(/void ReadAll(/' \
  -e 's|std::sprintf(text, "%d", \*out);|std::snprintf(text, sizeof text, "%d", *out);|' \
  -e 's|// lint: allow strncpy$|// lint: allow strncpy: a fixture|' \
  -e 's|KVD_LOG(kSdk, "KVD_GetInfo enter\\n");|kvd::LogEnter("KVD_GetInfo");|' \
  -e 's|KVD_LOG(kSdk, "%s enter...\\n", "KVD_GetInfo");|kvd::LogEnter("KVD_GetInfo", kSdk, "...\\n");|' \
  -e 's|"{fn} enter\\n"|kEnterLine|' -e 's|return atoi(text)|return *out|' "$tree"/src/common/bad.cc
mv "$tree"/src/api/Dev.cc "$tree"/src/api/kvd_info.cc
mv "$tree"/tests/api/dev_test.cc "$tree"/tests/api/kvd_info_test.cc
if ! out=$(python3 "$lint" "$tree"); then
  printf 'a mended tree was refused:\n%s\n' "$out" >&2
  exit 1
fi
