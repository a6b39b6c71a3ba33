#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a scratch prefix, then builds and runs an outside
# program against it twice: with pkg-config and with find_package.
# KVD_CC and KVD_TOOLCHAIN (set by the build's test) give the build's C
# compiler and toolchain file, so a cross-build is tested with the target's
# programs (started through binfmt_misc).
set -euo pipefail
cc=${KVD_CC:-cc}
toolchain=()
[ -z "${KVD_TOOLCHAIN:-}" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="$KVD_TOOLCHAIN")
build=${1:?build dir}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d /tmp/kvd-install-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
libdir=$(dirname "$(find "$scratch/prefix" -name 'device-ui-sdk.pc' | head -1)")/..
export PKG_CONFIG_PATH=$libdir/pkgconfig

# The installed library finds the platform in its own folder: its RUNPATH is
# relative to itself, so a copied or moved prefix still works, and it loads
# with no LD_LIBRARY_PATH at all.
lib=$(cd "$libdir" && pwd)/libDevice_UI_SDK.so
runpath=$(readelf -d "$lib" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN' ] || { echo "RUNPATH of the installed library: '$runpath'" >&2; exit 1; }
"$cc" -std=c99 -Wall -Werror "$here/loader.c" -ldl -o "$scratch/loader"
mv "$scratch/prefix" "$scratch/moved"
[ "$(env -u LD_LIBRARY_PATH "$scratch/loader" "$scratch/moved/${lib#"$scratch/prefix/"}")" = 2 ]
mv "$scratch/moved" "$scratch/prefix"

export LD_LIBRARY_PATH=$libdir
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Werror "$here/outside.c" $(pkg-config --cflags --libs device-ui-sdk) -o "$scratch/with-pkg-config"
[ "$("$scratch/with-pkg-config")" = 2 ]
cmake -S "$here" -B "$scratch/b" "${toolchain[@]}" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/b" >/dev/null
[ "$("$scratch/b/outside")" = 2 ]
echo "installed library usable through pkg-config and find_package"
