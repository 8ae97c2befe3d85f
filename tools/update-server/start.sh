#!/usr/bin/env bash
# Starts the stand-in update server in the background on a free loopback port and names it in record databases.
#   tools/update-server/start.sh FOLDER [RECORD_DB ...]
# The program is $KF_UPDATE_SERVER, or else the native build's (build/update-server; ninja -C build update-server).
# FOLDER gets served/ (the files it serves: the Windows build's floater and progress application from
# $KF_BUILD_WIN, so that they find themselves up to date), control (its control file, empty), log and port. Each
# RECORD_DB, a SQLite record database, that names no update server yet gets the server row of FIELDCOUNTERS:
# TABLENAME "MVUpdateServer" (the key the suite's programs look for), FIELDNAME "127.0.0.1", COUNTER the port.
# Prints the server's process id; end it with kill.
set -euo pipefail
server=${KF_UPDATE_SERVER:-$(cd "$(dirname "$0")/../.." && pwd)/build/update-server}
[ -x "$server" ] || { echo "no update server at $server (ninja -C build update-server)" >&2; exit 1; }
folder=$(mkdir -p "$1" && cd "$1" && pwd)
shift
rm -rf "$folder/served" "$folder/port" "$folder/log"
mkdir -p "$folder/served"
cp "${KF_BUILD_WIN:?the Windows build folder}/KalvexFloater.exe" "$KF_BUILD_WIN/VAVeredivaDidI4.exe" "$folder/served/"
: > "$folder/control"
"$server" --folder="$folder/served" --port-file="$folder/port" --log="$folder/log" --control="$folder/control" \
    >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 100); do
    [ -s "$folder/port" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the update server did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$folder/port" ] || { echo "the update server wrote no port" >&2; kill "$pid"; exit 1; }
port=$(cat "$folder/port")
for db in "$@"; do
    sqlite3 "$db" "INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER)
                   SELECT 'MVUpdateServer', '127.0.0.1', $port
                   WHERE NOT EXISTS (SELECT 1 FROM FIELDCOUNTERS WHERE TABLENAME = 'MVUpdateServer');"
done
echo "$pid"
