# Sourced by the scripts that cross-build a library for the Windows build from Debian's source package (with
# Debian's patches) into a cache folder outside the clone: tools/dicom/build-dcmtk-mingw.sh and
# tools/imaging/build-openjpeg-mingw.sh.
#
#   source "$repo/tools/cross-build-cache.sh"
#   kf_cross_build_begin NAME PACKAGE VERSION
#   ... configure and build into "$prefix" from "$source_dir" in "$work", logging to "$log"; `fail` on errors ...
#   kf_cross_build_done
#
# The folder (${KF_CACHE_DIR:-$HOME/.cache/kalvexfloater}/NAME-VERSION-mingw) is complete when its stamp file is
# there; the stamp is written last, so an interrupted build is simply done again, and a complete one is reused by
# every later build and every clone: kf_cross_build_begin then prints the folder and ends the script. Concurrent
# callers wait for each other on a lock. Needs Debian's source lists (tools/enable-source-lists.sh). Progress and
# errors go to stderr, the build's log to the cache folder; only the folder goes to stdout.

fail() {
    echo "$kf_tool: $*" >&2
    exit 1
}

# Sets prefix, log, start, work (a scratch folder removed at exit) and source_dir (the unpacked source in it).
kf_cross_build_begin() {
    local name=$1 package=$2 version=$3
    local cache=${KF_CACHE_DIR:-$HOME/.cache/kalvexfloater}
    kf_tool=build-$name-mingw
    prefix=$cache/$name-$version-mingw
    kf_stamp=$prefix/.kf-build-complete
    log=$cache/$name-$version-mingw.log
    kf_package=$package

    [ -f "$kf_stamp" ] && { echo "$prefix"; exit 0; }
    mkdir -p "$cache"
    exec 9>"$cache/$name-$version-mingw.lock"
    flock 9
    [ -f "$kf_stamp" ] && { echo "$prefix"; exit 0; }

    work=$(mktemp -d "$cache/$name-build.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    start=$(date +%s)
    echo "$kf_tool: building $name $version for mingw into $prefix (log: $log)" >&2
    : >"$log"

    (cd "$work" && apt-get source -q "$package" >>"$log" 2>&1) ||
        fail "apt-get source $package failed (are Debian's deb-src lists enabled? see $log)"
    source_dir=$work/$package-$version
    [ -f "$source_dir/CMakeLists.txt" ] ||
        fail "Debian's $package source is not version $version: $(ls "$work" | tr '\n' ' ')"
    rm -rf "$prefix"
}

# Writes the stamp (naming the source package's version) and prints the folder.
kf_cross_build_done() {
    echo "$kf_package $(cd "$work" && ls -- *.dsc) built $(date -u +%FT%TZ) in $(($(date +%s) - start)) s" >"$kf_stamp"
    echo "$kf_tool: built in $(($(date +%s) - start)) s" >&2
    echo "$prefix"
}
