#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in the program's folder, and exits with its exit code.
#   tools/wine/run.sh build-win/platform_contract_tests.exe --gtest_filter=Registry*
set -u
exe=$1
shift
if [ ! -f "$exe" ]; then
    echo "no $exe: build it in the Windows build folder first" >&2
    exit 2
fi
export KF_BUILD_WIN="${KF_BUILD_WIN:-$(cd "$(dirname "$exe")" && pwd)}"
source "$(dirname "${BASH_SOURCE[0]}")/env.sh" || exit 2
cd "$(dirname "$exe")"
# Not exec: when env.sh started a display of its own, it ends with this shell, and only after the prefix's own
# processes (explorer, services) have gone, so that none of them loses its display while running.
wine "$(basename "$exe")" "$@"
status=$?
[ -n "${KF_XVFB_PID:-}" ] && wineserver -w
exit $status
