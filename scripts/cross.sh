#!/usr/bin/env bash
# Cross-builds the whole project for another CPU into build-<arch>/ with Debian's cross compiler
# and the target's development packages (installed beside the x86-64 ones through multiarch),
# runs the engine, platform, calculator and command-line tests under qemu-user, checks that its
# command line gives the same bytes as the x86-64 one on the corpus, the tests' expressions and
# 10^5 generated expressions, and builds the .deb packages, checking their architecture (and,
# where lintian is installed, the packages).
#   scripts/cross.sh arm64
# Tests that cannot run under qemu-user say so and are skipped there only.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-}
case "$arch" in
  arm64) triplet=aarch64-linux-gnu emulator=qemu-aarch64 ;;
  *) echo "usage: scripts/cross.sh arm64" >&2; exit 2 ;;
esac

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  "${as_root[@]}" dpkg --add-architecture "$arch"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
# Only libraries that several architectures can hold at once.
mapfile -t packages < <(sed 's/#.*//' scripts/cross-packages.txt | tr -s ' \t' '\n' |
                        sed '/^$/d; s/@ARCH@/'"$arch"'/g; s/@TRIPLET@/'"$triplet"'/g')
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if ((${#missing[@]})); then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build-$arch
# SQLCipher's development package is for one architecture at a time: the target's runtime
# library, with the host's headers (the same on every architecture), under a name the linker
# takes.
mkdir -p "$build/pkgconfig" "$build/lib"
ln -sf "/usr/lib/$triplet/libsqlcipher.so.0" "$build/lib/libsqlcipher.so"
cat >"$build/pkgconfig/sqlcipher.pc" <<PC
Name: SQLCipher
Description: SQL database engine
Version: 3.4
Libs: -L$PWD/$build/lib -lsqlcipher
Cflags: -I/usr/include/sqlcipher
PC
export PKG_CONFIG_LIBDIR="$PWD/$build/pkgconfig:/usr/lib/$triplet/pkgconfig:/usr/share/pkgconfig"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$triplet.cmake" \
  -DMONEYCALC_TESTS=ON -DMONEYCALC_BENCH=OFF >/dev/null
cmake --build "$build" -j2

echo "== $arch: engine, platform, calculator and command-line tests under $emulator"
ctest --test-dir "$build" -j2 --output-on-failure -L core

echo "== $arch: the same bytes as the x86-64 command line"
# The host's command line from build/, made or brought up to date first.
[ -f build/CMakeCache.txt ] ||
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target moneycalc-cli
emulated=$build/moneycalc-cli-emulated
printf '#!/bin/sh\nexec %s -L /usr/%s "%s" "$@"\n' \
  "$emulator" "$triplet" "$PWD/$build/bin/moneycalc-cli" >"$emulated"
chmod +x "$emulated"
tests/sweep/compare-cli.sh build/bin/moneycalc-cli "$emulated" 100000

echo "== $arch: packages"
# dpkg-shlibdeps finds the target's libraries by the host architecture it is told.
(cd "$build" && DEB_HOST_ARCH=$arch cpack -G DEB >/dev/null)
for deb in "$build"/*.deb; do
  built_for=$(dpkg-deb -f "$deb" Architecture)
  [ "$built_for" = "$arch" ] || [ "$built_for" = all ] ||
    { echo "$deb is for $built_for, not $arch" >&2; exit 1; }
  if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb"
  fi
done
echo "== $arch: done"
