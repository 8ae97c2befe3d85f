#!/usr/bin/env bash
# Sets up this machine, builds both targets and runs every test: the native suites, the platform contract tests
# and the end-to-end tests of the Windows build under Wine.
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
"$repo/tools/install-dependencies.sh"
"$repo/tools/build.sh" all

# One display and one Wine prefix for every test that runs the Windows build.
export KF_BUILD_WIN="$repo/build-win"
source "$repo/tools/wine/env.sh"
trap 'wineserver -k 2>/dev/null || true; [ -n "${KF_XVFB_PID:-}" ] && kill "$KF_XVFB_PID" 2>/dev/null || true' EXIT

cd "$repo/build"
ctest --output-on-failure --timeout 900 "$@"
