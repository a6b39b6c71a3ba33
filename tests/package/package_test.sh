#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# package_test.sh ARCH PACKAGE_DIR [cmake options...]
#
# Checks the Debian packages of one architecture without installing them:
# their control fields, then everything unpacked into one scratch root
# (dpkg-deb -x), the libraries' names and RUNPATH, and an outside program
# built against the root three ways and run:
#   - with pkg-config, the libraries found through LD_LIBRARY_PATH, as in
#     the standard folder;
#   - against the SDK library alone, with no LD_LIBRARY_PATH: the platform
#     library is found only through the SDK library's own RUNPATH;
#   - with find_package(DeviceUISDK) (the cmake options, a toolchain file
#     for ARM, go to that build; its compiler and emulator serve the others).
# Then the simulator tools run from the root: kiv-sim checks the packaged
# profile and scenario. Before all that: the Debian files (Multi-Arch, the
# ldconfig trigger, copyright and changelog, the symbols file checked
# against the library with dpkg-gensymbols) and lintian, which must find no
# error and no warning other than those docs/packaging.md explains
# (KVD_LINTIAN_MANUAL=0 leaves out its manual-page check, which takes most
# of its time: CI checks the pages once, on amd64, and
# tests/package/multiarch_test.sh shows the other architectures' pages to be
# the same bytes).
set -euo pipefail
arch=${1:?architecture}
debs=$(cd "${2:?package folder}" && pwd)
shift 2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d /tmp/kvd-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test ($arch): $*" >&2; exit 1; }

runtime=$(echo "$debs"/libdevice-ui-sdk0_*_"$arch".deb)
dev=$(echo "$debs"/libdevice-ui-sdk-dev_*_"$arch".deb)
tools=$(echo "$debs"/device-ui-sdk-sim_*_"$arch".deb)
for deb in "$runtime" "$dev" "$tools"; do
  [ -f "$deb" ] || fail "missing package $deb"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$deb: not $arch"
done
# The runtime depends on the system's libraries (found by dpkg-shlibdeps);
# the development package and the tools depend on the runtime of their
# version.
version=$(dpkg-deb -f "$runtime" Version)
depends=$(dpkg-deb -f "$runtime" Depends)
for lib in libc6 libcurl4 libjson-c5 libsqlite3-0 libstdc++6; do
  [[ ",$depends" == *", $lib ("* || ",$depends" == *",$lib ("* ]] || fail "runtime Depends lacks $lib: $depends"
done
for deb in "$dev" "$tools"; do
  [[ "$(dpkg-deb -f "$deb" Depends)" == *"libdevice-ui-sdk0 (= $version)"* ]] ||
    fail "$deb does not depend on the runtime $version"
done
# Each file belongs to one package: the runtime has the libraries only.
runtime_files=$(dpkg-deb -c "$runtime")
dev_files=$(dpkg-deb -c "$dev")
grep -q '\.h$' <<<"$runtime_files" && fail "headers in the runtime package"
grep -q '/lib[A-Za-z_]*\.so$' <<<"$runtime_files" && fail "link names in the runtime package"
grep -q '/usr/share/man/man3/KVD_RegCallback\.3\.gz$' <<<"$dev_files" ||
  fail "no compressed manual pages in the development package"

# The runtime and development packages install side by side with those of
# other architectures; the runtime has dpkg's ldconfig trigger and no
# maintainer scripts.
for deb in "$runtime" "$dev"; do
  [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] || fail "$deb is not Multi-Arch: same"
done
dpkg-deb -e "$runtime" "$scratch/control"
[ "$(cat "$scratch/control/triggers")" = "activate-noawait ldconfig" ] || fail "runtime: no ldconfig trigger"
for script in preinst postinst prerm postrm; do
  [ ! -e "$scratch/control/$script" ] || fail "runtime: a $script script"
done
# Each package has the copyright file and the changelog, whose latest entry
# is the package's version.
for deb in "$runtime" "$dev" "$tools"; do
  package=$(dpkg-deb -f "$deb" Package)
  files=$(dpkg-deb -c "$deb")
  for doc in copyright changelog.gz; do
    grep -q " \./usr/share/doc/$package/$doc\$" <<<"$files" || fail "$package: no /usr/share/doc/$package/$doc"
  done
done
dpkg-deb --fsys-tarfile "$runtime" | tar -xO ./usr/share/doc/libdevice-ui-sdk0/changelog.gz | gunzip >"$scratch/changelog"
logged=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[ "$logged" = "$version" ] || fail "the changelog's latest entry is $logged, the packages' version $version"

root=$scratch/root
for deb in "$runtime" "$dev" "$tools"; do dpkg-deb -x "$deb" "$root"; done
pc=$(find "$root/usr/lib" -name device-ui-sdk.pc)
[ -n "$pc" ] || fail "no pkg-config files under /usr/lib"
pcdir=$(dirname "$pc")
libdir=$(dirname "$pcdir")
for lib in Device_UI_SDK kiv_platform; do
  soname=$(readelf -d "$libdir/lib$lib.so.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "lib$lib.so.0" ] || fail "soname of lib$lib: '$soname'"
done
runpath=$(readelf -d "$libdir/libDevice_UI_SDK.so.0" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
# shellcheck disable=SC2016
[ "$runpath" = '$ORIGIN' ] || fail "RUNPATH of the SDK library: '$runpath'"
sections=$(readelf -S "$libdir/libDevice_UI_SDK.so.0")
grep -q '\.debug_info' <<<"$sections" && fail "the SDK library is not stripped"

# The symbols file (cmake/debian/symbols, docs/abi.md) lists exactly the
# names each library exports: dpkg-gensymbols -c4 fails on a new name or
# library, and a listed name that is gone is caught by the comparison below
# (dpkg-gensymbols lets the names of the version being built vanish).
symbols=$scratch/control/symbols
dpkg-gensymbols -plibdevice-ui-sdk0 -v"$version" -a"$arch" -P"$root" -e"$libdir/lib*.so.0" \
  -I"$symbols" -O"$scratch/symbols" -c4 >&2 ||
  fail "the symbols file lacks exported names (scripts/abi.sh update)"
for lib in libDevice_UI_SDK.so.0 libkiv_platform.so.0; do
  listed=$(awk -v lib="$lib" '/^[^ *]/ { in_lib = ($1 == lib) } in_lib && /^ / { sub(/@.*/, "", $1); print $1 }' \
    "$symbols" | LC_ALL=C sort)
  exported=$(readelf --dyn-syms -W "$libdir/$lib" | awk 'NF >= 8 && $4 != "SECTION" && $7 != "UND" && $7 != "Ndx" { print $8 }' |
    LC_ALL=C sort)
  [ "$listed" = "$exported" ] || fail "the symbols file's names for $lib are not the exported ones:
$(diff <(echo "$listed") <(echo "$exported") | sed -n 's/^< /- /p; s/^> /+ /p')"
done

# lintian: no error, and only the warnings docs/packaging.md explains. Its
# findings are kept beside the packages (lintian.txt).
# None is explained now: every warning fails. A tag added here needs its
# paragraph in docs/packaging.md.
allowed_warnings=()
lintian_opts=(-I --pedantic)
[ "${KVD_LINTIAN_MANUAL:-1}" != 0 ] || lintian_opts+=(-X documentation/manual)
findings=$(lintian "${lintian_opts[@]}" "$runtime" "$dev" "$tools" 2>&1 | grep -v '^running with root' || true)
echo "$findings" >"$debs/lintian.txt"
unexplained=$(grep -E '^[EW]: ' <<<"$findings" || true)
if [ ${#allowed_warnings[@]} -gt 0 ]; then
  unexplained=$(grep -v -E "^W: [^ ]+ ($(IFS='|'; echo "${allowed_warnings[*]}")) " <<<"$unexplained" || true)
fi
[ -z "$unexplained" ] || fail "lintian:
$unexplained"
echo "lintian ($arch): $(grep -c '^E: ' <<<"$findings" || true) errors," \
  "$(grep -c '^W: ' <<<"$findings" || true) warnings (explained)," \
  "$(grep -c '^[IP]: ' <<<"$findings" || true) notes"

export KIV_ROOT=$scratch/kiv
mkdir -p "$KIV_ROOT"

# find_package first: its configured compiler and emulator build and run the
# other two.
cmake -S "$here" -B "$scratch/b" "$@" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$scratch/b" >/dev/null
cc=cc emulator=()
# shellcheck source=/dev/null
. "$scratch/b/target.sh"
# run [VAR=VALUE | -u VAR]... PROGRAM: under the emulator when there is one.
run() {
  local vars=()
  while [[ "$1" == *=* || "$1" == -u ]]; do
    [ "$1" = -u ] && { vars+=("$1"); shift; }
    vars+=("$1"); shift
  done
  env "${vars[@]}" "${emulator[@]}" "$@"
}
[ "$(run "$scratch/b/consumer")" = 45 ] || fail "find_package build did not run"

export PKG_CONFIG_PATH=$pcdir PKG_CONFIG_LIBDIR=$pcdir
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Werror "$here/consumer.c" $(pkg-config --cflags --libs device-ui-sdk) \
  -o "$scratch/with-pkg-config"
[ "$(run LD_LIBRARY_PATH="$libdir" "$scratch/with-pkg-config")" = 45 ] || fail "pkg-config build did not run"

# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Werror "$here/consumer.c" $(pkg-config --cflags device-ui-sdk) \
  "$libdir/libDevice_UI_SDK.so.0" -Wl,-rpath,"$libdir" -o "$scratch/sdk-only"
[ "$(run -u LD_LIBRARY_PATH "$scratch/sdk-only")" = 45 ] || fail "the SDK library did not find the platform library"

# The tools find the libraries through their RUNPATH in the same tree.
run -u LD_LIBRARY_PATH "$root/usr/bin/kiv-sim" --check \
  --profile "$root/usr/share/device-ui-sdk/profiles/default.profile" \
  --scenario "$root/usr/share/device-ui-sdk/scenarios/default.scn" >/dev/null ||
  fail "kiv-sim from the unpacked tools package"
for tool in kiv-idle device-ui-sdk-example; do
  [ -x "$root/usr/bin/$tool" ] || fail "no $tool in the tools package"
done
echo "packages ($arch): unpacked, built against with pkg-config and find_package, run"
