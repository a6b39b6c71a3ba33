#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages (prefix /usr, stripped) for one architecture and
# checks them: their Debian files and lintian's findings, then each is
# unpacked into a scratch root and an outside program is built and run
# against it (tests/package/package_test.sh; docs/packaging.md).
#   scripts/package.sh [amd64|armhf|arm64]     amd64 by default
# The packages land in build-package-<arch>/packages/. KVD_PACKAGE_CHECK=0
# builds them without the check; KVD_LINTIAN_MANUAL=0 leaves lintian's
# manual-page check out of it. The packages' maintainer field is the CMake
# setting KVD_DEB_MAINTAINER (cmake/Packaging.cmake states its default);
# KVD_DEB_MAINTAINER="Name <address>" in the environment sets it. The build
# type is the one the suites test, RelWithDebInfo (-O2), compiled without
# debug information since the packed files are stripped (the same code in
# about half the compile time);
# KVD_PACKAGE_BUILD_TYPE=MinSizeRel gives the smallest libraries
# (docs/performance.md, Size on the device).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-amd64}
case "$arch" in
  amd64) toolchain=() ;;
  armhf | arm64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$arch.cmake") ;;
  *) echo "usage: $0 [amd64|armhf|arm64]" >&2; exit 2 ;;
esac
dir="$top/build-package-$arch"
# The libraries go to Debian's folder for the architecture (CMake picks it by
# itself only for the host's).
multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
# The cross-compiler, the target's libraries and the emulator for ARM.
[ "$arch" = amd64 ] || "$top/scripts/setup.sh" "$arch"
"$top/scripts/build.sh" "$dir" "${toolchain[@]}" -DCMAKE_BUILD_TYPE="${KVD_PACKAGE_BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" -DKVD_BUILD_TESTS=OFF -DKVD_BUILD_DEMO=ON -DKVD_WERROR=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  ${KVD_DEB_MAINTAINER:+-DKVD_DEB_MAINTAINER="$KVD_DEB_MAINTAINER"}
# The manual pages of the development package. Their date is the latest
# changelog entry's (SOURCE_DATE_EPOCH), so that the same version's pages
# are the same bytes whenever and for whichever architecture they are built:
# the development packages of several architectures share them.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$top/cmake/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
"$top/scripts/docs.sh" "$dir" >/dev/null
rm -rf "$dir/packages"
# dpkg-shlibdeps looks up the target's libraries (the :armhf ones when
# cross-compiling) by the host architecture it is told.
(cd "$dir" && DEB_HOST_ARCH=$arch cpack -G DEB >/dev/null)
ls "$dir"/packages/*.deb
if [ "${KVD_PACKAGE_CHECK:-1}" != 0 ]; then
  "$top/tests/package/package_test.sh" "$arch" "$dir/packages" "${toolchain[@]}"
fi
