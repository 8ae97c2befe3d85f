#!/usr/bin/env bash
# Sets up this machine, builds the Windows program and runs the floater under Wine, on $DISPLAY or, without one,
# on an Xvfb of its own (a screenshot of that screen is written to build-win/demo.png after a few seconds).
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
"$repo/tools/install-dependencies.sh"
"$repo/tools/build.sh" windows

had_display=${DISPLAY:-}
export KF_BUILD_WIN="$repo/build-win"
source "$repo/tools/wine/env.sh"

# The demo shows the floater instead of hiding it into the notification area a second after it opens; the
# program key follows the folder the floater starts in.
cd "$KF_BUILD_WIN"
key=$(winepath -w "$KF_BUILD_WIN" | sed -e 's/\\$//' -e 's/[ \\]/_/g' -e 's/://g')
wine reg add "HKCU\\Software\\Mervanta\\$key\\KalvexFloater" /v StartMinimized /d 0 /f >/dev/null

wine KalvexFloater.exe "$@" &
floater=$!
if [ -z "$had_display" ]; then
    sleep 8
    import -window root "$KF_BUILD_WIN/demo.png" && echo "Screenshot of the demo: $KF_BUILD_WIN/demo.png"
    echo "The floater runs on the virtual display $DISPLAY; press Ctrl+C to end it."
fi
wait $floater
