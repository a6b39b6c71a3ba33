#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what building and testing need, from Debian's packages, when it is
# missing. Runs apt-get directly as root, through sudo otherwise; with
# neither, names the missing packages and stops.
#   scripts/setup.sh                the host's (amd64) build, tests and tools,
#                                   with chromium and the browser panel's
#                                   npm packages for its lint and browser
#                                   tests (nodejs and npm too where missing)
#   scripts/setup.sh demo           only what the demo's programs need
#                                   (scripts/demo.sh): compiler, CMake and
#                                   the libraries they link
#   scripts/setup.sh panel          the demo's, and the panel's chart library
#                                   (npm ci in demo/panel) when it is missing:
#                                   with npm only; without, the panel works
#                                   and its charts say how to get it
#   scripts/setup.sh armhf|arm64    also the cross-compiler, the target's own
#                                   -dev packages (multiarch) and qemu-user,
#                                   with binfmt_misc set up to run the
#                                   target's programs directly
set -euo pipefail

arch=${1:-}
case "$arch" in
  "" | demo | panel | armhf | arm64) ;;
  *) echo "usage: $0 [demo|panel|armhf|arm64]" >&2; exit 2 ;;
esac
top=$(cd "$(dirname "$0")/.." && pwd)
panel=$top/demo/panel

# The library, the host platform, kiv-sim, kiv-idle and the example program.
demo_packages=(build-essential cmake pkg-config libcurl4-openssl-dev libjson-c-dev
               libsqlite3-dev libcpp-httplib-dev libncurses-dev)
npm_packages=""
if [ "$arch" = demo ] || [ "$arch" = panel ]; then
  packages=("${demo_packages[@]}")
  [ "$arch" = panel ] && npm_packages=if-npm
  arch=""
else
  packages=("${demo_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev tmux
            clang libclang-rt-14-dev clang-format clang-tidy gcovr doxygen python3
            lintian abigail-tools gnuplot-nox)
  if [ -z "$arch" ]; then
    # The browser panel's tests: Debian's chromium, driven by playwright-core
    # from demo/panel's packages (npm ci, below), and node to run them; a
    # machine with its own node and npm keeps them.
    packages+=(chromium)
    command -v node > /dev/null || packages+=(nodejs)
    command -v npm > /dev/null || packages+=(npm)
    npm_packages=always
  fi
fi

# apt-get as root, or through sudo; without either, what to install by hand.
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo > /dev/null; then
  sudo=(sudo)
else
  sudo=(no-sudo)
fi
no-sudo() {
  echo "setup.sh: missing packages: ${missing[*]:-(none)}" >&2
  echo "setup.sh: \"$*\" needs root: you are not root and sudo is not installed." >&2
  echo "setup.sh: as root, run:  apt-get install ${missing[*]:-}" >&2
  exit 1
}

if [ -n "$arch" ]; then
  # The target's libraries the build links (the benchmarks are not built for
  # the target), the cross-compiler, and the emulator. qemu-user-static with
  # binfmt-support lets the kernel start the target's programs directly,
  # which the tests that start other programs need.
  packages+=("crossbuild-essential-$arch"
             "libcurl4-openssl-dev:$arch" "libjson-c-dev:$arch" "libsqlite3-dev:$arch"
             "libgtest-dev:$arch" "libgmock-dev:$arch" "libcpp-httplib-dev:$arch"
             "libncurses-dev:$arch" qemu-user-static binfmt-support)
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${sudo[@]}" dpkg --add-architecture "$arch"
    need_update=1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "${sudo[*]}" = no-sudo ] || echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
elif [ -n "${need_update:-}" ]; then
  "${sudo[@]}" apt-get update -qq
fi

# The panel's npm packages, as package-lock.json pins them: for the tests
# again when the lock changed since (its copy in node_modules says so), for
# the panel alone when its chart library is missing.
case "$npm_packages" in
  always) cmp -s "$panel/package-lock.json" "$panel/node_modules/.kvd-installed-lock" && npm_packages="" ;;
  if-npm) [ -f "$panel/node_modules/uplot/dist/uPlot.esm.js" ] && npm_packages="" ;;
esac
if [ -n "$npm_packages" ]; then
  if ! command -v npm > /dev/null; then
    echo "setup.sh: npm is not installed: the panel runs without its charts (install npm, e.g. apt-get install npm, then run scripts/setup.sh panel)" >&2
  elif (cd "$panel" && npm ci --no-audit --no-fund --loglevel=error); then
    cp "$panel/package-lock.json" "$panel/node_modules/.kvd-installed-lock"
  elif [ "$npm_packages" = always ]; then
    echo "setup.sh: npm ci in $panel failed" >&2
    exit 1
  else
    echo "setup.sh: npm ci in $panel failed: the panel runs without its charts" >&2
  fi
fi

[ -n "$arch" ] || exit 0

# binfmt_misc: the kernel hands the target's programs to the static emulator.
# Only the ARM formats are registered; the host's own programs are untouched.
case "$arch" in
  armhf) fmt=qemu-arm ;;
  arm64) fmt=qemu-aarch64 ;;
esac
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ ! -e "$binfmt/$fmt" ]; then
  # binfmt-support's own definition of the format, from qemu-user-static.
  "${sudo[@]}" update-binfmts --enable "$fmt" >/dev/null 2>&1 || true
fi
if [ ! -e "$binfmt/$fmt" ]; then
  echo "setup.sh: could not register $fmt with binfmt_misc" >&2
  exit 1
fi
