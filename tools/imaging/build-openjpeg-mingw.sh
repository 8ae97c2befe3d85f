#!/usr/bin/env bash
# Cross-builds OpenJPEG (the JPEG 2000 codec) for the 32-bit Windows build, static, from Debian's source package
# (with Debian's patches), into a cache folder outside the clone, and prints that folder.
#
#   prefix=$(tools/imaging/build-openjpeg-mingw.sh)
#
# The folder (${KF_CACHE_DIR:-$HOME/.cache/kalvexfloater}/openjpeg-2.5.0-mingw) is complete when its stamp file is
# there; the stamp is written last, so an interrupted build is simply done again, and a complete one is reused by
# every later build and every clone. Concurrent callers wait for each other on a lock. Needs Debian's source lists
# (tools/enable-source-lists.sh) and mingw-w64. Progress and errors go to stderr, the build's log to the cache
# folder; only the prefix goes to stdout.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
version=2.5.0
cache=${KF_CACHE_DIR:-$HOME/.cache/kalvexfloater}
prefix=$cache/openjpeg-$version-mingw
stamp=$prefix/.kf-build-complete
log=$cache/openjpeg-$version-mingw.log

fail() {
    echo "build-openjpeg-mingw: $*" >&2
    exit 1
}

[ -f "$stamp" ] && { echo "$prefix"; exit 0; }
mkdir -p "$cache"
exec 9>"$cache/openjpeg-$version-mingw.lock"
flock 9
[ -f "$stamp" ] && { echo "$prefix"; exit 0; }

work=$(mktemp -d "$cache/openjpeg-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
echo "build-openjpeg-mingw: building OpenJPEG $version for mingw into $prefix (log: $log)" >&2
: >"$log"

(cd "$work" && apt-get source -q "openjpeg2" >>"$log" 2>&1) ||
    fail "apt-get source openjpeg2 failed (are Debian's deb-src lists enabled? see $log)"
source_dir=$work/openjpeg2-$version
[ -f "$source_dir/CMakeLists.txt" ] ||
    fail "Debian's openjpeg2 source is not version $version: $(ls "$work" | tr '\n' ' ')"

rm -rf "$prefix"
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

echo "openjpeg $(cd "$work" && ls -- *.dsc) built $(date -u +%FT%TZ) in $(($(date +%s) - start)) s" >"$stamp"
echo "build-openjpeg-mingw: built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
