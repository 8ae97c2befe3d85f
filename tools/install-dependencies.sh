#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages: the native toolchain and GoogleTest,
# mingw-w64 for the 32-bit Windows build, and Wine (32-bit) with Xvfb to run it. Does nothing when all is there.
# Also enables Debian's source lists, from which tools/dicom/build-dcmtk-mingw.sh and
# tools/imaging/build-openjpeg-mingw.sh take DCMTK's and OpenJPEG's sources.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(
    cmake ninja-build g++ libgtest-dev libgmock-dev googletest clang-format
    g++-mingw-w64-i686-posix
    wine wine32:i386 fonts-wine fonts-liberation xvfb x11-utils xdotool imagemagick
    # ODBC: the native driver manager and drivers, a PostgreSQL server for the data tests, and the 32-bit driver
    # manager and drivers that Wine's odbc32 reaches (unixodbc:i386 would conflict with unixodbc; its library is
    # what Wine needs). Packages installed for both architectures are named with theirs.
    unixodbc-dev unixodbc odbcinst libsqliteodbc:amd64 sqlite3 postgresql odbc-postgresql:amd64
    libodbc2:i386 libsqliteodbc:i386 odbc-postgresql:i386
    # DICOM: DCMTK for the native build and its tools (the test data, the stricter test server dcmqrscp), Orthanc as
    # the test run's archive, and dpkg-dev for `apt-get source dcmtk` (the Windows build's DCMTK is cross-built).
    # python3 runs the silent test node (tools/dicom/silent-peer.py).
    libdcmtk-dev dcmtk orthanc dpkg-dev python3
    # JPEG 2000: OpenJPEG for the native build, and its opj_decompress, the picture benchmark's baseline (the Windows
    # build's OpenJPEG is cross-built from Debian's source, tools/imaging/build-openjpeg-mingw.sh).
    libopenjp2-7-dev libopenjp2-tools
)

missing=()
for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
sources_changed=$("$here/enable-source-lists.sh")
[ ${#missing[@]} -eq 0 ] && [ -z "$sources_changed" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo dpkg --add-architecture i386
$sudo apt-get update -q
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
