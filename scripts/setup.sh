#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, when it is
# missing. Runs apt-get directly as root, through sudo otherwise.
set -euo pipefail

packages=(build-essential cmake pkg-config libcurl4-openssl-dev libjson-c-dev
          libsqlite3-dev libgtest-dev libgmock-dev libcpp-httplib-dev
          libbenchmark-dev libncurses-dev tmux
          clang libclang-rt-14-dev clang-format clang-tidy gcovr doxygen)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
