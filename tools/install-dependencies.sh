#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages: the native toolchain and GoogleTest,
# mingw-w64 for the 32-bit Windows build, and Wine (32-bit) with Xvfb to run it. Does nothing when all is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ libgtest-dev libgmock-dev googletest clang-format
    g++-mingw-w64-i686-posix
    wine wine32:i386 fonts-wine fonts-liberation xvfb x11-utils xdotool imagemagick
    # ODBC: the native driver manager and drivers, a PostgreSQL server for the data tests, and the 32-bit driver
    # manager and drivers that Wine's odbc32 reaches (unixodbc:i386 would conflict with unixodbc; its library is
    # what Wine needs). Packages installed for both architectures are named with theirs.
    unixodbc-dev unixodbc odbcinst libsqliteodbc:amd64 sqlite3 postgresql odbc-postgresql:amd64
    libodbc2:i386 libsqliteodbc:i386 odbc-postgresql:i386
)

missing=()
for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo dpkg --add-architecture i386
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
