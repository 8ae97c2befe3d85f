#!/usr/bin/env bash
# Makes the DICOM test data with DCMTK's own dump2dcm, from text dumps written here (no binary fixtures):
#
#   tools/dicom/make-test-data.sh FOLDER     (FOLDER/*.dcm; FOLDER is created and must be empty)
#
# Three patients, four studies, five series, seven images (tests/dicom/component/TestServers.h names them; study n
# has the UID 2.25.4711000000.n, its series s .n.s, image i of that series .n.s.i):
#   19121212-1212  Tolvansson^Tolvan  study 1 (20240105): series 1 IO with images 1 and 2, series 2 PX with image 3;
#                                     study 2 (20240610): series 1 IO with image 4, multi-frame (3 frames)
#   191212121212   Svensson^Sven      study 3 (20230301): series 1 IO with images 5 and 6; image 6 carries an Icon
#                                     Image Sequence
#   20010101-0002  Öberg^Åsa          study 4 (20220915): series 1 OT with image 7 (Latin-1 name, ISO_IR 100)
# The images are 16 by 16 pixels, 8 bits, grey, with a pattern of their own; the UIDs are fixed, so the
# data is the same on every run.
set -euo pipefail

folder=${1:?usage: make-test-data.sh FOLDER}
mkdir -p "$folder"
[ -z "$(ls -A "$folder")" ] || { echo "make-test-data: $folder is not empty" >&2; exit 1; }
dumps=$(mktemp -d)
trap 'rm -rf "$dumps"' EXIT

root=2.25.4711000000
secondary_capture=1.2.840.10008.5.1.4.1.1.7
multiframe_grey=1.2.840.10008.5.1.4.1.1.7.2

# The bytes of `count` pixels, "\"-separated hexadecimal as dcmdump writes OB values, a pattern seeded by `seed`.
pixels() {
    awk -v count="$1" -v seed="$2" 'BEGIN { for (i = 0; i < count; i++) printf "%s%02x", (i ? "\\" : ""), (i * 5 + seed * 37) % 256 }'
}

# image NUMBER PATIENT_ID NAME STUDY SERIES MODALITY DATE FRAMES [icon]
image() {
    local number=$1 patient=$2 name=$3 study=$4 series=$5 modality=$6 date=$7 frames=$8 icon=${9:-}
    local dump=$dumps/$number.dump class=$secondary_capture
    [ "$frames" -gt 1 ] && class=$multiframe_grey
    {
        echo "(0008,0005) CS [ISO_IR 100]"
        echo "(0008,0016) UI [$class]"
        echo "(0008,0018) UI [$root.$study.$series.$number]"
        echo "(0008,0020) DA [$date]"
        echo "(0008,0021) DA [$date]"
        echo "(0008,0022) DA [$date]"
        echo "(0008,0030) TM [101500]"
        echo "(0008,0031) TM [1016$((10 + series))]"
        echo "(0008,0050) SH [ACC$study]"
        echo "(0008,0060) CS [$modality]"
        echo "(0008,0064) CS [WSD]"
        echo "(0008,103e) LO [Serie $series]"
        echo "(0010,0010) PN [$name]"
        echo "(0010,0020) LO [$patient]"
        echo "(0010,0030) DA [19121212]"
        echo "(0010,0040) CS [O]"
        echo "(0020,000d) UI [$root.$study]"
        echo "(0020,000e) UI [$root.$study.$series]"
        echo "(0020,0010) SH [$study]"
        echo "(0020,0011) IS [$series]"
        echo "(0020,0013) IS [$number]"
        echo "(0020,4000) LT [Testbild $number]"
        echo "(0028,0002) US 1"
        echo "(0028,0004) CS [MONOCHROME2]"
        [ "$frames" -gt 1 ] && echo "(0028,0008) IS [$frames]"
        echo "(0028,0010) US 16"
        echo "(0028,0011) US 16"
        echo "(0028,0100) US 8"
        echo "(0028,0101) US 8"
        echo "(0028,0102) US 7"
        echo "(0028,0103) US 0"
        if [ -n "$icon" ]; then
            echo "(0088,0200) SQ (Sequence with explicit length)"
            echo "(fffe,e000) na (Item with explicit length)"
            echo "(0028,0002) US 1"
            echo "(0028,0004) CS [MONOCHROME2]"
            echo "(0028,0010) US 8"
            echo "(0028,0011) US 8"
            echo "(0028,0100) US 8"
            echo "(0028,0101) US 8"
            echo "(0028,0102) US 7"
            echo "(0028,0103) US 0"
            echo "(7fe0,0010) OB $(pixels 64 "$number")"
            echo "(fffe,e00d) na (ItemDelimitationItem for re-encoding)"
            echo "(fffe,e0dd) na (SequenceDelimitationItem for re-encod.)"
        fi
        echo "(7fe0,0010) OB $(pixels $((256 * frames)) "$number")"
    } >"$dump"
    dump2dcm --quiet +te "$dump" "$folder/image$number.dcm"
}

# Latin-1, as the data set declares: "Öberg^Åsa".
swedish_name=$(printf '\xd6berg^\xc5sa')

image 1 19121212-1212 "Tolvansson^Tolvan" 1 1 IO 20240105 1
image 2 19121212-1212 "Tolvansson^Tolvan" 1 1 IO 20240105 1
image 3 19121212-1212 "Tolvansson^Tolvan" 1 2 PX 20240105 1
image 4 19121212-1212 "Tolvansson^Tolvan" 2 1 IO 20240610 3
image 5 191212121212 "Svensson^Sven" 3 1 IO 20230301 1
image 6 191212121212 "Svensson^Sven" 3 1 IO 20230301 1 icon
image 7 20010101-0002 "$swedish_name" 4 1 OT 20220915 1
