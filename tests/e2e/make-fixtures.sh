#!/usr/bin/env bash
# Creates the end-to-end tests' own databases, apart from the demo's, and names them as ODBC data sources.
#   tests/e2e/make-fixtures.sh FIXTURE_FOLDER ODBC_INI
# Every tests/e2e/fixtures/NAME-record.sql becomes a record database (the demo's record schema, write-ahead logged as
# a clinic's embedded database may be) and every NAME-dental.sql a dental database (the demo's dental schema), made
# afresh in FIXTURE_FOLDER as NAME-record.db or NAME-dental.db. Each is appended to ODBC_INI as the data source
# "KfE2e-NAME-record" or "KfE2e-NAME-dental".
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
odbc_ini=$2
here=$(cd "$(dirname "$0")" && pwd)
demo="$here/../../tools/demo"

for sql in "$here"/fixtures/*-record.sql "$here"/fixtures/*-dental.sql; do
    [ -e "$sql" ] || continue
    name=$(basename "$sql" .sql)
    kind=${name##*-}
    db="$out/$name.db"
    rm -f "$db" "$db-wal" "$db-shm"
    sqlite3 "$db" < "$demo/$kind-schema.sql"
    [ "$kind" = record ] && sqlite3 "$db" 'PRAGMA journal_mode=WAL;' >/dev/null
    sqlite3 "$db" < "$sql"
    printf '\n[KfE2e-%s]\nDriver = SQLite3\nDatabase = %s\n' "$name" "$db" >> "$odbc_ini"
done
