#!/usr/bin/env bash
# Runs the platform contract tests of the Windows build under Wine and exits with their result. Builds nothing:
# build platform_contract_tests in the Windows build folder first.
#   KF_BUILD_WIN  the Windows build folder (default: build-win in the repository)
# Arguments are passed to the test program (for example --gtest_filter=Registry*).
set -u
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
export KF_BUILD_WIN="${KF_BUILD_WIN:-$repo/build-win}"
exe="$KF_BUILD_WIN/platform_contract_tests.exe"
if [ ! -f "$exe" ]; then
    echo "no $exe: build the platform_contract_tests target of the Windows build first" >&2
    exit 2
fi
# shellcheck source=../../../tools/wine/env.sh
source "$repo/tools/wine/env.sh" || exit 2
# Not exec: the display started by env.sh ends with this shell through its exit trap, and only after the
# prefix's own processes (explorer, services) have gone, so that none of them loses its display while running.
wine "$exe" "$@"
status=$?
wineserver -w
exit $status
