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
    cmake -S "$repo" -B "$repo/build-win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-i686.cmake" >/dev/null
    ninja -C "$repo/build-win" "$@"
fi
