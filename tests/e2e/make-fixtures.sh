#!/usr/bin/env bash
# Creates the end-to-end tests' own databases, apart from the demo's, and names them as ODBC data sources.
#   tests/e2e/make-fixtures.sh FIXTURE_FOLDER ODBC_INI
# Every tests/e2e/fixtures/NAME-record.sql becomes a record database (the demo's record schema, write-ahead logged as
# a clinic's embedded database may be) and every NAME-dental.sql a dental database (the demo's dental schema), made
# afresh in FIXTURE_FOLDER as NAME-record.db or NAME-dental.db. Each is appended to ODBC_INI as the data source
# "KfE2e-NAME-record" or "KfE2e-NAME-dental".
#
# A fixture may name ${KF_E2E_...} variables, which are filled in here from the DICOM test servers' environment
# (tools/dicom/start-test-servers.sh): the archive (KF_TEST_ORTHANC), a node nobody listens on (KF_TEST_DICOM_CLOSED)
# and a DICOM folder made here from the test data (KF_TEST_DICOM_DATA), by its Windows path. A fixture naming a
# variable that cannot be filled in is left out, and its tests skip. A fixture may take in another with
# ".read OTHER.sql"; both are filled in first.
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
odbc_ini=$2
here=$(cd "$(dirname "$0")" && pwd)
demo="$here/../../tools/demo"

# A node "address port AETitle" as KF_E2E_<PREFIX>_ADDRESS, _PORT and _AE.
export_node() {
    [ -n "${2:-}" ] || return 0
    read -r address port ae <<<"$2"
    export "KF_E2E_$1_ADDRESS=$address" "KF_E2E_$1_PORT=$port" "KF_E2E_$1_AE=$ae"
}
export_node ORTHANC "${KF_TEST_ORTHANC:-}"
export_node CLOSED "${KF_TEST_DICOM_CLOSED:-}"
# The sensor's folder: the hyphenated patient's images 1 and 3, the number without its hyphen in a sub-folder (image
# 5), and another patient's image 7.
if [ -n "${KF_TEST_DICOM_DATA:-}" ]; then
    folder="$out/dicom-folder"
    rm -rf "$folder"
    mkdir -p "$folder/2023"
    cp "$KF_TEST_DICOM_DATA"/image{1,3,7}.dcm "$folder/"
    cp "$KF_TEST_DICOM_DATA/image5.dcm" "$folder/2023/"
    KF_E2E_DICOM_FOLDER=$(winepath -w "$folder")
    export KF_E2E_DICOM_FOLDER
fi

filled="$out/sql"
rm -rf "$filled"
mkdir -p "$filled"
for sql in "$here"/fixtures/*.sql; do
    [ -e "$sql" ] || continue
    names=$(grep -o '\${KF_E2E_[A-Z_]*}' "$sql" | sort -u | tr '\n' ' ' || true)
    missing=""
    for name in $names; do
        variable=${name:2:-1}
        [ -n "${!variable:-}" ] || missing="$missing $variable"
    done
    if [ -n "$missing" ]; then
        echo "make-fixtures: $(basename "$sql") left out, not set:$missing" >&2
        continue
    fi
    envsubst "$names" <"$sql" >"$filled/$(basename "$sql")"
done

for sql in "$filled"/*-record.sql "$filled"/*-dental.sql; do
    [ -e "$sql" ] || continue
    name=$(basename "$sql" .sql)
    kind=${name##*-}
    db="$out/$name.db"
    rm -f "$db" "$db-wal" "$db-shm"
    sqlite3 "$db" < "$demo/$kind-schema.sql"
    [ "$kind" = record ] && sqlite3 "$db" 'PRAGMA journal_mode=WAL;' >/dev/null
    (cd "$filled" && sqlite3 -bail "$db" < "$sql")
    printf '\n[KfE2e-%s]\nDriver = SQLite3\nDatabase = %s\n' "$name" "$db" >> "$odbc_ini"
done
