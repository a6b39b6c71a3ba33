#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, when it is
# missing. Runs apt-get directly as root, through sudo otherwise.
#   scripts/setup.sh                the host's (amd64) build, tests and tools
#   scripts/setup.sh armhf|arm64    also the cross-compiler, the target's own
#                                   -dev packages (multiarch) and qemu-user,
#                                   with binfmt_misc set up to run the
#                                   target's programs directly
set -euo pipefail

arch=${1:-}
case "$arch" in
  "" | armhf | arm64) ;;
  *) echo "usage: $0 [armhf|arm64]" >&2; exit 2 ;;
esac

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

packages=(build-essential cmake pkg-config libcurl4-openssl-dev libjson-c-dev
          libsqlite3-dev libgtest-dev libgmock-dev libcpp-httplib-dev
          libbenchmark-dev libncurses-dev tmux
          clang libclang-rt-14-dev clang-format clang-tidy gcovr doxygen python3 gnuplot-nox)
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
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
elif [ -n "${need_update:-}" ]; then
  "${sudo[@]}" apt-get update -qq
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
