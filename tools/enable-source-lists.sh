#!/usr/bin/env bash
# Makes Debian's source packages reachable for `apt-get source` (the DCMTK cross-build needs dcmtk's): adds a deb-src
# entry beside every Debian deb entry, with the same address, suites and components, in the deb822 format of
# /etc/apt/sources.list.d/*.sources and in the one-line format of /etc/apt/sources.list. Does nothing when source
# lists are already there. Prints "changed" when it added any, so the caller knows to run apt-get update.
set -euo pipefail

has_sources() {
    grep -qsE '^[[:space:]]*Types:.*\bdeb-src\b' /etc/apt/sources.list.d/*.sources ||
        grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}
has_sources && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Only Debian's own archives: other vendors' lists rarely carry source packages.
    grep -qs 'debian.org' "$file" || continue
    target=/etc/apt/sources.list.d/kalvexfloater-src-$(basename "$file")
    # Each stanza keeps its address, suites, components and key; only its type becomes deb-src.
    sed -E 's/^([[:space:]]*Types:).*$/\1 deb-src/' "$file" | $sudo tee "$target" >/dev/null
done
if grep -qsE '^[[:space:]]*deb[[:space:]].*debian\.org' /etc/apt/sources.list; then
    grep -E '^[[:space:]]*deb[[:space:]].*debian\.org' /etc/apt/sources.list | sed -E 's/^([[:space:]]*)deb /\1deb-src /' |
        $sudo tee /etc/apt/sources.list.d/kalvexfloater-src.list >/dev/null
fi
has_sources || {
    echo "enable-source-lists: no Debian deb entry found to mirror as deb-src" >&2
    exit 1
}
echo changed
