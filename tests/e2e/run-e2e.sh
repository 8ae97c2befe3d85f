#!/usr/bin/env bash
# Runs the end-to-end tests of the Windows build under Wine, with the demo databases and the batch test's databases
# (made afresh) reachable through the host's ODBC driver manager. Arguments go to the test program (for example
# --gtest_filter=FloaterStartup*).
set -u
build=${KF_BUILD_WIN:?the Windows build folder}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/wine/env.sh" || exit 2
demo="$build/e2e-demo"
"$here/../../tools/demo/make-demo.sh" "$demo" "$build" >/dev/null || exit 2
"$here/make-fixtures.sh" "$build/e2e-fixtures" "$demo/odbc.ini" || exit 2
# Enough patients that a batch run over them is still going when the test ends it.
export KF_E2E_BATCH_PATIENTS=20000
"$here/make-batch-databases.sh" "$demo" "$KF_E2E_BATCH_PATIENTS" || exit 2
export ODBCINI="$demo/odbc.ini"
# The stand-in update server, named in every record database the tests use: each start-up asks it about the
# progress application, so it serves the current programs unless a test tells it otherwise.
updates="$build/e2e-update-server"
server_pid=$("$here/../../tools/update-server/start.sh" "$updates" "$demo/record.db" \
    "$demo/batch-record.db" "$build/e2e-fixtures/"*-record.db) || exit 2
trap 'kill "$server_pid" 2>/dev/null; [ -n "${KF_XVFB_PID:-}" ] && kill "$KF_XVFB_PID" 2>/dev/null' EXIT
KF_UPDATE_SERVER_FOLDER=$(winepath -w "$updates/served")
KF_UPDATE_SERVER_CONTROL=$(winepath -w "$updates/control")
KF_UPDATE_SERVER_LOG=$(winepath -w "$updates/log")
export KF_UPDATE_SERVER_FOLDER KF_UPDATE_SERVER_CONTROL KF_UPDATE_SERVER_LOG
cd "$build"
wine e2e_tests.exe "$@"
status=$?
# Wait for the tests' programs to end, but not for ever: a program left running (a progress application a test did
# not end) would otherwise hold the run, and ctest with it, until its time-out.
if [ -n "${KF_XVFB_PID:-}" ] && ! timeout 60 wineserver -w; then
    echo "run-e2e: Wine programs still ran 60 s after the tests; ending them" >&2
    wineserver -k
fi
exit $status
