#!/usr/bin/env bash
# The DICOM viewer under Wine, against the DICOM test servers (tools/dicom/start-test-servers.sh, whose
# test-servers.env must be sourced):
# 1. A patient's images from the local Orthanc and a DICOM folder: the viewer's window must show its thumbnails
#    (its caption counts them); a screenshot goes to viewer.png in the Windows build folder, for a person to look at,
#    and must not be blank.
# 2. A fetch that keeps waiting: Orthanc answers the searches but moves the images to KFSLOW, a destination that
#    never answers (KF_TEST_DICOM_SLOW_RECEIVER). "Avbryt" in the status window ("Status") ends the fetch: the window
#    goes at once, the viewer reports the failed move once Orthanc gives up, and shows no thumbnails.
set -euo pipefail
build=${KF_BUILD_WIN:?the Windows build folder}
: "${KF_TEST_ORTHANC:?the DICOM test servers (tools/dicom/start-test-servers.sh)}"
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$repo/tools/wine/env.sh"
cd "$build"

read -r orthanc_address orthanc_port orthanc_ae <<<"$KF_TEST_ORTHANC"
read -r receiver_ae receiver_port <<<"$KF_TEST_DICOM_RECEIVER"
key=$(winepath -w "$build" | sed -e 's/\\$//' -e 's/[ \\]/_/g' -e 's/://g')
settings="HKCU\\Software\\Mervanta\\$key"

# A demo record database with Tolvan Tolvansson (19121212-1212) as patient 1006 and the given DICOM sources.
#   demo FOLDER SQL
demo() {
    "$repo/tools/demo/make-demo.sh" "$1" "$build" >/dev/null
    sqlite3 "$1/record.db" <<SQL
INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN) VALUES (1006, '19121212-1212', 'Tolvan', 'Tolvansson');
$2
SQL
}
server_row() {  # LOPNR NAME COLOUR ADDRESS PORT TITLE
    echo "INSERT INTO DICOMSERVERS (SORTIX, LOPNR, SERVERNAMN, FARG, AUTOCONNECT, INCLUDEINMOVE, DOSTORE,
        INCLUDEINBILDGRUPPERING, LOCALPORT, REMOTEAE, SERVERADDRESS, SERVERPORT, PATIENTIDTYPE, GETONLYTHUMBS, IFMAXMOVE,
        IFNOTHUMBGETIMAGE, MAXMOVEITEMS, TAG_QUERYLEVEL, GETOBJEKTAS) VALUES
        ($1, $1, '$2', $3, 'T', 'T', 'F', 'F', $receiver_port, '$6', '$4', $5, '0', 'F', 'F', 'F', 0, 0, 1);"
}
# A window, once one whose title matches shows; fails after SECONDS.
#   wait_for_window PATTERN SECONDS
wait_for_window() {
    local found=""
    for _ in $(seq 1 $(($2 * 2))); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.5
    done
    return 1
}

wine reg delete "HKCU\\Software\\Mervanta" /f >/dev/null 2>&1 || true
# Ends this prefix's programs and, when env.sh started one, the display (whose own trap this one replaces).
finish() {
    wine reg delete "HKCU\\Software\\Mervanta" /f >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    [ -n "${KF_XVFB_PID:-}" ] && kill "$KF_XVFB_PID" 2>/dev/null
    return 0
}
trap finish EXIT

# --- 1. Orthanc and a folder ---
folder="$build/viewer-demo-folder"
rm -rf "$folder" && mkdir -p "$folder/191212121212"
# Sven Svensson's two images stand for the same person's, filed under the number without its hyphen: a folder
# takes a file whose Patient ID is either form of the number it is asked for.
cp "$KF_TEST_DICOM_DATA/image5.dcm" "$KF_TEST_DICOM_DATA/image6.dcm" "$folder/191212121212/"
folder_win=$(winepath -w "$folder")
demo "$build/viewer-demo" "$(server_row 1 Orthanc 255 "$orthanc_address" "$orthanc_port" "$orthanc_ae")
INSERT INTO DICOMDIRS (SORTIX, LOPNR, SERVERNAMN, FARG, AUTOCONNECT, DICOMDIR, SUBDIRSSTYLE, PATIENTIDSUBDIRS,
    GETONLYTHUMBS, IFNOTHUMBGETIMAGE, INCLUDEINBILDGRUPPERING, INCLUDEINMOVE, DOSTORE, PATIENTIDTYPE) VALUES
    (2, 2, 'Bildmapp', 65280, 'T', '$folder_win', 0, 'F', 'F', 'F', 'T', 'T', 'F', '0');"
wine reg add "$settings\\DICOMSettings" /v DICOMLocalAE /d "$receiver_ae" /f >/dev/null
wine reg add "$settings\\TabsheetBKGColor" /v DefaultColor /d 12632256 /f >/dev/null
export ODBCINI="$build/viewer-demo/odbc.ini"
wine dicom-viewer.exe 1006 &
viewer=$!
# Orthanc's four images of 19121212-1212 are IO (three) and PX (one); the folder adds two IO images: the IO tab
# comes first and shows five.
window=$(wait_for_window '^DICOM-bilder: 19121212-1212 \(5 bilder\)$' 60) || {
    echo "the viewer did not show the five thumbnails of the IO tab (what shows: $build/viewer.png)"
    import -window root -crop 840x600+0+0 "$build/viewer.png"
    xdotool search --name 'DICOM|Status|Fel|Information' getwindowname %@ 2>/dev/null || true
    exit 1
}
sleep 2
import -window root -crop 840x600+0+0 "$build/viewer.png"
deviation=$(convert "$build/viewer.png" -format '%[fx:standard_deviation]' info:)
echo "screenshot: $build/viewer.png (standard deviation $deviation)"
awk -v d="$deviation" 'BEGIN { exit !(d > 0.02) }' || { echo "the screenshot is blank"; exit 1; }
kill $viewer 2>/dev/null || true
wait $viewer 2>/dev/null || true
wineserver -w

# --- 2. A move that keeps the fetch waiting, and "Avbryt" ---
demo "$build/viewer-slow-demo" "$(server_row 1 Orthanc 255 "$orthanc_address" "$orthanc_port" "$orthanc_ae")"
wine reg add "$settings\\DICOMSettings" /v DICOMLocalAE /d "${KF_TEST_DICOM_SLOW_RECEIVER:?}" /f >/dev/null
export ODBCINI="$build/viewer-slow-demo/odbc.ini"
wine dicom-viewer.exe 1006 &
viewer=$!
status=$(wait_for_window '^Status$' 60) || { echo "the status window did not appear"; exit 1; }
sleep 1
import -window root -crop 840x600+0+0 "$build/viewer-status.png"
# "Avbryt" sits in the middle of the window's bottom panel, 20 pixels above the bottom edge.
eval "$(xdotool getwindowgeometry --shell "$status")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 22)) click 1
for _ in $(seq 1 6); do
    xdotool search --onlyvisible --name '^Status$' >/dev/null 2>&1 || break
    sleep 0.5
done
if xdotool search --onlyvisible --name '^Status$' >/dev/null 2>&1; then
    echo "Avbryt did not close the status window"
    exit 1
fi
echo "the status window closed on Avbryt"
# The fetch goes on until Orthanc gives up on the destination; the failed move is reported, then that no images
# came back.
for box in 1 2; do
    dialog=$(wait_for_window '^(Information|Error|Warning|Confirm)$' 45) || { echo "report $box of the cancelled fetch missing"; exit 1; }
    # The box's one button, "OK", is its default: Enter presses it once the box has the keyboard.
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1 key Return
    sleep 1
done
wait_for_window '^DICOM-bilder: 19121212-1212 \(0 bilder, avbrutet\)$' 20 >/dev/null || {
    echo "the viewer did not end the fetch without thumbnails"
    exit 1
}
echo "the cancelled fetch ended; no thumbnails shown"
