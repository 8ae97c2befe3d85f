#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages: the native toolchain and GoogleTest,
# mingw-w64 for the 32-bit Windows build, and Wine (32-bit) with Xvfb to run it. Does nothing when all is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ libgtest-dev libgmock-dev googletest
    g++-mingw-w64-i686-posix
    wine wine32:i386 xvfb x11-utils xdotool imagemagick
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
