#!/usr/bin/env bash
# Sets up this machine, builds the Windows programs and runs the whole story under Wine: the dental practice
# system's stand-in with the demo patients, the floater following them with names, lock colours and counts from the
# demo databases, and the Tessel32 stand-in switching along. Uses $DISPLAY when set; otherwise an Xvfb of its own,
# on which it switches through a few patients and writes a screenshot of each to build-win/demo-*.png.
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
"$repo/tools/install-dependencies.sh"
"$repo/tools/build.sh" windows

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

export KF_TESSEL_LOG
KF_TESSEL_LOG=$(winepath -w "$build/demo/tessel32-log.txt")
cleanup() { wine KalvexDental.exe --quit >/dev/null 2>&1 || true; wineserver -k 2>/dev/null || true; }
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
wait $floater
