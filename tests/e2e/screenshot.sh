#!/usr/bin/env bash
# Shows the floater under Wine and writes a screenshot of it to floater.png in the Windows build folder, for a person
# to look at; fails when the floater's window never appears or the picture of it is blank.
set -euo pipefail
build=${KF_BUILD_WIN:?the Windows build folder}
source "$(dirname "$0")/../../tools/wine/env.sh"
cd "$build"

key=$(winepath -w "$build" | sed -e 's/\\$//' -e 's/[ \\]/_/g' -e 's/://g')
wine reg delete "HKCU\\Software\\Mervanta" /f >/dev/null 2>&1 || true
"$(dirname "$0")/../../tools/demo/make-demo.sh" "$build/screenshot-demo" "$build" >/dev/null
export ODBCINI="$build/screenshot-demo/odbc.ini"
# The floater asks the update server about the progress application at its start-up.
server_pid=$("$(dirname "$0")/../../tools/update-server/start.sh" "$build/screenshot-update-server" \
    "$build/screenshot-demo/record.db")
wine reg add "HKCU\\Software\\Mervanta\\$key\\KalvexFloater" /v StartMinimized /d 0 /f >/dev/null
wine reg add "HKCU\\Software\\Mervanta\\$key\\KalvexFloater" /v Formleft /d 40 /f >/dev/null
wine reg add "HKCU\\Software\\Mervanta\\$key\\KalvexFloater" /v Formtop /d 40 /f >/dev/null

wine KalvexFloater.exe &
floater=$!
# The progress application that the floater starts is no child of this script: the prefix's programs all end, or
# the one left running would hold ctest, which waits for the end of the script's output.
trap 'kill $floater "$server_pid" 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT
window=""
for _ in $(seq 1 60); do
    window=$(xdotool search --name '^KalvexFloaterFrm$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "the floater's window did not appear"; exit 1; }
sleep 2
import -window root -crop 320x176+0+0 "$build/floater.png"
deviation=$(convert "$build/floater.png" -format '%[fx:standard_deviation]' info:)
echo "screenshot: $build/floater.png (standard deviation $deviation)"
awk -v d="$deviation" 'BEGIN { exit !(d > 0.02) }' || { echo "the screenshot is blank"; exit 1; }
wine reg delete "HKCU\\Software\\Mervanta" /f >/dev/null 2>&1 || true
