#!/usr/bin/env bash
# Sets up this machine, builds both targets and runs every test: the native suites, the platform contract tests
# and the end-to-end tests of the Windows build under Wine.
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
"$repo/tools/install-dependencies.sh"
"$repo/tools/build.sh" all

# A throwaway PostgreSQL server on loopback for the tests that need a real server.
postgres_folder=$(mktemp -d /tmp/kf-postgres.XXXXXX)
rmdir "$postgres_folder"
KF_TEST_POSTGRES_ODBC=$("$repo/tools/postgres/start-test-server.sh" "$postgres_folder")
export KF_TEST_POSTGRES_ODBC

# The DICOM test servers' folder; they start below, once the clean-up is in place.
dicom_folder=$(mktemp -d /tmp/kf-dicom.XXXXXX)

# One display and one Wine prefix for every test that runs the Windows build.
export KF_BUILD_WIN="$repo/build-win"
source "$repo/tools/wine/env.sh"
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "${KF_XVFB_PID:-}" ] && kill "$KF_XVFB_PID" 2>/dev/null
    "$repo/tools/postgres/stop-test-server.sh" "$postgres_folder" >/dev/null 2>&1 || true
    "$repo/tools/dicom/stop-test-servers.sh" "$dicom_folder" >/dev/null 2>&1 || true
}
trap cleanup EXIT

# The DICOM test servers on loopback (Orthanc, dcmqrscp, a silent node) with the test data loaded; their addresses
# come as KF_TEST_ORTHANC, KF_TEST_DCMQRSCP and KF_TEST_DICOM_* from the folder's test-servers.env.
"$repo/tools/dicom/start-test-servers.sh" "$dicom_folder"
source "$dicom_folder/test-servers.env"

cd "$repo/build"
ctest --output-on-failure --timeout 900 "$@"
