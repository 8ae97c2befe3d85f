#!/usr/bin/env bash
# Stops the throwaway PostgreSQL cluster that start-test-server.sh made in FOLDER and removes the folder.
#
#   tools/postgres/stop-test-server.sh FOLDER [--keep]
#
# --keep leaves the folder (cluster and logs) in place for a look after a failed run. A folder without the
# start script's marker is left alone, so a wrong argument cannot delete anything else.
set -euo pipefail

folder=${1:?usage: stop-test-server.sh FOLDER [--keep]}
keep=${2:-}
marker=.kf-test-postgres

[ -f "$folder/$marker" ] || {
    echo "stop-test-server: $folder was not made by start-test-server.sh; nothing done" >&2
    exit 1
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_owner=()
[ "$(id -u)" -eq 0 ] && as_owner=(runuser -u postgres --)

if [ -f "$folder/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
fi
if [ "$keep" != --keep ]; then
    rm -rf -- "$folder"
fi
