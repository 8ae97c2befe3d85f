#!/usr/bin/env bash
# Cross-builds DCMTK for the 32-bit Windows build, static, from Debian's source package (with Debian's patches,
# the security fixes among them), into a cache folder outside the clone, and prints that folder.
#
#   prefix=$(tools/dicom/build-dcmtk-mingw.sh)
#
# Cached as tools/cross-build-cache.sh says. Needs mingw-w64 and Wine: DCMTK's configure runs its probes as Windows
# programs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tools/cross-build-cache.sh"
kf_cross_build_begin dcmtk dcmtk 3.6.7

# With wide file names, DCMTK 3.6.7 sizes files with MSVC's struct _stat64i32, which 32-bit mingw-w64 pairs with no
# _wstat of its own (its _wstat takes struct _stat32 there); struct _stat is the one that matches on both.
sed -i 's/struct _stat64i32 fileStat;/struct _stat fileStat;/' "$source_dir/ofstd/libsrc/ofstd.cc"
grep -q 'struct _stat fileStat;' "$source_dir/ofstd/libsrc/ofstd.cc" || fail "the file-size fix no longer applies"

# DCMTK's configure runs its probes under Wine; they need mingw's C++ runtime DLLs as Wine sees the folder.
runtime_dir=$(dirname "$(i686-w64-mingw32-g++-posix -print-libgcc-file-name)")
wine_runtime="Z:${runtime_dir//\//\\}"

mkdir -p "$work/build"
cd "$work/build"
export WINEDEBUG=-all WINEARCH=win32
# Only the modules the DICOM component uses: data sets and files, networking, and the image modules for icons
# and pictures. No programs, no optional outside libraries (the build stands alone); the data dictionary is
# compiled in, as a Windows program has no dictionary file beside it; file names are wide (UTF-16), as Swedish folder
# names need. Debian's patches install the dictionaries into CMAKE_INSTALL_DATADIC, which Debian's own build sets.
cmake "$source_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-i686.cmake" \
    -DWINE_CPP_RUNTIME="$wine_runtime" -DDCMTK_WINEPREFIX="$work/wine" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_DATADIC=share/dcmtk \
    -DCMAKE_EXE_LINKER_FLAGS="-static -static-libgcc -static-libstdc++" \
    -DDCMTK_MODULES="ofstd;oflog;dcmdata;dcmimgle;dcmimage;dcmtls;dcmnet;dcmjpeg" \
    -DBUILD_APPS=OFF -DBUILD_SHARED_LIBS=OFF -DDCMTK_DEFAULT_DICT=builtin -DDCMTK_WIDE_CHAR_FILE_IO_FUNCTIONS=ON \
    -DDCMTK_WITH_ICONV=OFF -DDCMTK_WITH_OPENSSL=OFF -DDCMTK_WITH_PNG=OFF -DDCMTK_WITH_TIFF=OFF \
    -DDCMTK_WITH_XML=OFF -DDCMTK_WITH_ZLIB=OFF -DDCMTK_WITH_SNDFILE=OFF -DDCMTK_WITH_WRAP=OFF \
    -DDCMTK_WITH_DOXYGEN=OFF -DDCMTK_ENABLE_CHARSET_CONVERSION=None >>"$log" 2>&1 ||
    fail "configure failed, see $log"
echo "build-dcmtk-mingw: configured in $(($(date +%s) - start)) s" >&2
make -j"$(nproc)" install >>"$log" 2>&1 || fail "build failed, see $log"

kf_cross_build_done
