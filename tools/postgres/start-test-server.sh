#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the data-access tests and prints its ODBC connection string.
#
#   tools/postgres/start-test-server.sh [FOLDER]
#   export KF_TEST_POSTGRES_ODBC=$(tools/postgres/start-test-server.sh /tmp/kf-postgres)
#   ...run the tests...
#   tools/postgres/stop-test-server.sh /tmp/kf-postgres
#
# FOLDER (created; it must not exist or be empty; default: a new folder under /tmp) receives the cluster (data/),
# the server's log (server.log), its socket, and the connection string (odbc-connection-string). The server
# listens on 127.0.0.1 only, on the first free port from 55432 up (or KF_POSTGRES_PORT), and trusts the test user
# kf_test without a password: it is a scratch server that lives for one test run, never a place for real data.
# Only the connection string goes to stdout; progress and errors go to stderr.
set -euo pipefail

user=kf_test
database=kf_test
marker=.kf-test-postgres

fail() {
    echo "start-test-server: $*" >&2
    exit 1
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] && [ -x "$bindir/initdb" ] || fail "no PostgreSQL server found under /usr/lib/postgresql (install the postgresql package)"

# The ODBC driver's name is whatever odbcinst.ini calls it after odbc-postgresql was installed.
driver=$(grep -o '^\[PostgreSQL Unicode[^]]*\]' /etc/odbcinst.ini 2>/dev/null | head -n 1 | tr -d '[]' || true)
[ -n "$driver" ] || driver=$(grep -o '^\[[^]]*PostgreSQL[^]]*\]' /etc/odbcinst.ini 2>/dev/null | head -n 1 | tr -d '[]' || true)
[ -n "$driver" ] || fail "no PostgreSQL ODBC driver in /etc/odbcinst.ini (install odbc-postgresql)"

folder=${1:-}
if [ -z "$folder" ]; then
    folder=$(mktemp -d /tmp/kf-postgres.XXXXXX)
else
    mkdir -p "$folder"
    [ -z "$(ls -A "$folder")" ] || fail "$folder is not empty"
fi
folder=$(cd "$folder" && pwd)
touch "$folder/$marker"

# initdb and the server refuse to run as root; as root they run as the postgres account the package created.
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || fail "running as root needs the postgres account (installed with postgresql)"
    chown postgres: "$folder"
    as_owner=(runuser -u postgres --)
fi

"${as_owner[@]}" "$bindir/initdb" -D "$folder/data" -U "$user" -A trust -E UTF8 --locale=C.UTF-8 --no-instructions \
    >"$folder/initdb.log" 2>&1 || fail "initdb failed, see $folder/initdb.log"

port_is_free() {
    # A refused connection means nobody listens there.
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

started=""
for port in ${KF_POSTGRES_PORT:-$(seq 55432 55531)}; do
    port_is_free "$port" || continue
    # Another program may take the port between the check and the start; then the next one is tried.
    if "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 start \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$folder' -c fsync=off" \
        >/dev/null 2>&1; then
        started=$port
        break
    fi
done
[ -n "$started" ] || fail "the server did not start, see $folder/server.log"

"$bindir/createdb" -h 127.0.0.1 -p "$started" -U "$user" "$database" ||
    fail "could not create the database $database"

connection="Driver={$driver};Server=127.0.0.1;Port=$started;Database=$database;Uid=$user;Pwd=;"
printf '%s\n' "$connection" >"$folder/odbc-connection-string"
echo "PostgreSQL test server in $folder on port $started" >&2
printf '%s\n' "$connection"
