#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# multiarch_test.sh PACKAGE_DIR...
#
# Installs the runtime and development packages of several architectures
# (scripts/package.sh ARCH for each; the machine's own first, amd64 here)
# side by side with dpkg into one scratch root with its own dpkg database,
# as a Debian host that cross-builds for the device does. dpkg refuses a
# file that two Multi-Arch: same packages ship with different contents, so
# the install itself shows that the shared files (headers, manual pages,
# copyright, changelog) are the same bytes on every architecture. Then an
# outside program is built against each architecture's files of that root,
# with find_package (the architecture's toolchain file) and with pkg-config,
# and run (the ARM ones under their emulator). Installs nothing on the
# machine; needs no root (dpkg --force-not-root).
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 PACKAGE_DIR PACKAGE_DIR..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
scratch=$(mktemp -d /tmp/kvd-multiarch-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "multiarch test: $*" >&2; exit 1; }

root=$scratch/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
: >"$admin/available"
# The scratch root has no libc6, libcurl4, ...: their dependencies are left
# unchecked; nothing else is forced.
dpkg_root() {
  dpkg --root="$root" --admindir="$admin" --force-not-root --force-depends \
    --force-script-chrootless --log=/dev/null "$@"
}
native=$(dpkg --print-architecture)
arches=() debs=()
for dir in "$@"; do
  runtime=$(echo "$dir"/libdevice-ui-sdk0_*.deb)
  [ -f "$runtime" ] || fail "no runtime package in $dir"
  arch=$(dpkg-deb -f "$runtime" Architecture)
  arches+=("$arch")
  [ "$arch" = "$native" ] || dpkg_root --add-architecture "$arch"
  debs+=("$runtime" "$(echo "$dir"/libdevice-ui-sdk-dev_*_"$arch".deb)")
done
dpkg_root -i "${debs[@]}" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i"; }
for arch in "${arches[@]}"; do
  for package in libdevice-ui-sdk0 libdevice-ui-sdk-dev; do
    status=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' "$package:$arch")
    [ "$status" = "ii " ] || fail "$package:$arch is '$status', not installed"
  done
done

export KIV_ROOT=$scratch/kiv
mkdir -p "$KIV_ROOT"
for arch in "${arches[@]}"; do
  multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
  libdir=$root/usr/lib/$multiarch
  [ -f "$libdir/libDevice_UI_SDK.so.0" ] || fail "no $arch library in $libdir"
  toolchain=()
  [ "$arch" = "$native" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$arch.cmake")
  # find_package picks the architecture's CMake package by the toolchain's
  # library folder; the compiler and emulator it configured build and run
  # the pkg-config program as well.
  b=$scratch/build-$arch
  cmake -S "$here" -B "$b" "${toolchain[@]}" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
  cmake --build "$b" >/dev/null
  cc=cc emulator=()
  # shellcheck source=/dev/null
  . "$b/target.sh"
  # shellcheck disable=SC2046
  "$cc" -std=c99 -Wall -Werror "$here/consumer.c" \
    $(PKG_CONFIG_LIBDIR="$libdir/pkgconfig" PKG_CONFIG_PATH= pkg-config --cflags --libs device-ui-sdk) \
    -o "$b/with-pkg-config"
  for program in "$b/consumer" "$b/with-pkg-config"; do
    machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
    needed=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
    case "$needed:$machine" in
      x86_64:*X86-64* | arm:ARM | aarch64:AArch64) ;;
      *) fail "$program is for '$machine', not $arch" ;;
    esac
    [ "$(env LD_LIBRARY_PATH="$libdir" "${emulator[@]}" "$program")" = 45 ] ||
      fail "$(basename "$program") ($arch) did not run against the $arch packages"
  done
done
echo "multiarch: ${arches[*]} runtime and development packages installed side by side;" \
  "built against each and run"
