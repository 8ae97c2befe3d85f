#!/usr/bin/env bash
# Sets up this machine, builds the Windows programs and runs the whole story under Wine: the dental practice
# system's stand-in with the demo patients, the floater following them with names, lock colours and counts from the
# demo databases, and the Tessel32 stand-in switching along. Uses $DISPLAY when set; otherwise an Xvfb of its own,
# on which it switches through a few patients and writes a screenshot of each to build-win/demo-*.png.
# With --self-update first, it also shows the program updating itself: the stand-in update server offers a floater
# one build number higher, which the floater downloads into the suite folder at its start-up, starts, and hands
# over to. Other arguments go to the floater.
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
self_update=0
if [ "${1:-}" = --self-update ]; then
    self_update=1
    shift
fi
"$repo/tools/install-dependencies.sh"
"$repo/tools/build.sh" windows
"$repo/tools/build.sh" native update-server

had_display=${DISPLAY:-}
export KF_BUILD_WIN="$repo/build-win"
source "$repo/tools/wine/env.sh"
build=$KF_BUILD_WIN
cd "$build"

# The demo databases and their DataProvider files, and the floater's settings for the demo: it stays visible, and
# every change of patient also switches Tessel32 (adding a patient Tessel32 does not know yet, without asking).
"$repo/tools/demo/make-demo.sh" "$build/demo" "$build"
export ODBCINI="$build/demo/odbc.ini"
key=$(winepath -w "$build" | sed -e 's/\\$//' -e 's/[ \\]/_/g' -e 's/://g')
settings="HKCU\\Software\\Mervanta\\$key\\KalvexFloater"
wine reg add "$settings" /v StartMinimized /d 0 /f >/dev/null
wine reg add "$settings" /v ChangePatInTesselRealtime /d -1 /f >/dev/null
wine reg add "$settings" /v AskIfNotPatFound /d 0 /f >/dev/null
wine reg add "$settings" /v Formleft /d 700 /f >/dev/null
wine reg add "$settings" /v Formtop /d 40 /f >/dev/null

# The suite's progress application, which the floater starts to show its connecting.
suite="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Mervanta/Mervanta Suite"
mkdir -p "$suite" && cp "$build/VAVeredivaDidI4.exe" "$suite/"

# The update server, which the floater asks about the progress application (and, with --self-update, about itself).
server_pid=$("$repo/tools/update-server/start.sh" "$build/demo-update-server" "$build/demo/record.db")
if [ "$self_update" = 1 ]; then
    cp "$build/KalvexFloaterNext.exe" "$build/demo-update-server/served/KalvexFloater.exe"
    sqlite3 "$build/demo/record.db" \
        "UPDATE FIELDCOUNTERS SET COUNTER = 1 WHERE TABLENAME = 'Internet' AND FIELDNAME = 'AutoUppdateraTessel32'"
    rm -f "$suite/KalvexFloater.exe"
fi

export KF_TESSEL_LOG
KF_TESSEL_LOG=$(winepath -w "$build/demo/tessel32-log.txt")
cleanup() {
    wine KalvexDental.exe --quit >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    kill "$server_pid" 2>/dev/null || true
}
trap cleanup EXIT
wine tessel32.exe &
wine KalvexDental.exe 19781103-2394 &
sleep 3
wine KalvexFloater.exe "$@" &
floater=$!

if [ -z "$had_display" ]; then
    sleep 10
    import -window root "$build/demo-1.png"
    for patient in 19900630-7788 19650101-0013 19420218-1155; do
        wine KalvexDental.exe "$patient"
        sleep 4
        import -window root "$build/demo-$patient.png"
    done
    echo "Screenshots: $build/demo-*.png; what Tessel32 received: $build/demo/tessel32-log.txt"
    echo "The demo runs on the virtual display $DISPLAY; press Ctrl+C to end it."
else
    echo "Switch patients in the Kalvex Dental window (click a name); close the floater with its X to end the demo."
fi
status=0
wait $floater || status=$?
if [ "$status" = 1 ]; then
    # It handed over to its newer copy in the suite folder, which carries on until it is closed.
    echo "The floater updated itself: the newer copy in $suite runs on (the server's log: $build/demo-update-server/log)."
    while xdotool search --name '^KalvexFloaterFrm$' >/dev/null 2>&1; do sleep 1; done
fi
