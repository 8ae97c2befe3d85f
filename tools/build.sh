#!/usr/bin/env bash
# Configures and builds both targets: build/ (native, tests under the sanitizers) and build-win/ (the Windows
# program, its stand-in peers and the tests that run under Wine).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}   # all | native | windows, then optionally the targets to build (all of them when none is given)
shift || true

if [ "$what" != windows ]; then
    cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKF_WINDOWS_BUILD_DIR="$repo/build-win" >/dev/null
    ninja -C "$repo/build" "$@"
fi
if [ "$what" != native ]; then
    # DCMTK for mingw: built once into the cache folder outside the clone, reused from there by every later build.
    dcmtk=$("$repo/tools/dicom/build-dcmtk-mingw.sh")
    # OpenJPEG for mingw likewise.
    openjpeg=$("$repo/tools/imaging/build-openjpeg-mingw.sh")
    cmake -S "$repo" -B "$repo/build-win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-i686.cmake" -DKF_DCMTK_MINGW_DIR="$dcmtk" \
        -DKF_OPENJPEG_MINGW_DIR="$openjpeg" >/dev/null
    ninja -C "$repo/build-win" "$@"
fi
