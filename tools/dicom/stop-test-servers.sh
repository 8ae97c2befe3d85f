#!/usr/bin/env bash
# Stops the DICOM test servers that start-test-servers.sh started in FOLDER and removes the folder.
#
#   tools/dicom/stop-test-servers.sh FOLDER [--keep]
#
# --keep leaves the folder (storage, configurations, logs) for a look after a failed run. A folder without the start
# script's marker is left alone, so a wrong argument cannot delete anything else.
set -euo pipefail

folder=${1:?usage: stop-test-servers.sh FOLDER [--keep]}
keep=${2:-}
[ -f "$folder/.kf-test-dicom" ] || {
    echo "stop-test-servers: $folder was not made by start-test-servers.sh; nothing done" >&2
    exit 1
}

for server in orthanc dcmqrscp silent; do
    pidfile=$folder/$server/pid
    [ -f "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
done
if [ "$keep" != --keep ]; then
    rm -rf -- "$folder"
fi
