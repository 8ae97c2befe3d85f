#!/usr/bin/env bash
# Cross-builds OpenJPEG (the JPEG 2000 codec) for the 32-bit Windows build, static, from Debian's source package
# (with Debian's patches), into a cache folder outside the clone, and prints that folder.
#
#   prefix=$(tools/imaging/build-openjpeg-mingw.sh)
#
# Cached as tools/cross-build-cache.sh says. Needs mingw-w64.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tools/cross-build-cache.sh"
kf_cross_build_begin openjpeg openjpeg2 2.5.0

mkdir -p "$work/build"
cd "$work/build"
# The library alone: no codec programs, no shared library, no outside image libraries.
cmake "$source_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF >>"$log" 2>&1 ||
    fail "configure failed, see $log"
make -j"$(nproc)" install >>"$log" 2>&1 || fail "build failed, see $log"
[ -f "$prefix/lib/libopenjp2.a" ] || fail "no libopenjp2.a after the build, see $log"

kf_cross_build_done
