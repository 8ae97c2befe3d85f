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
cd "$build"
wine e2e_tests.exe "$@"
status=$?
[ -n "${KF_XVFB_PID:-}" ] && wineserver -w
exit $status
