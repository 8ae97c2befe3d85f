# Sourced by the scripts that run the Windows build: a 32-bit Wine prefix of the build's own and a display.
#   KF_BUILD_WIN  the Windows build folder (default: build-win in the repository)
# After sourcing: WINEPREFIX, WINEARCH, WINEDEBUG and DISPLAY are set and the prefix is initialised.
kf_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${KF_BUILD_WIN:=$kf_repo/build-win}"
export WINEARCH=win32
export WINEPREFIX="${KF_WINEPREFIX:-$KF_BUILD_WIN/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Starts Xvfb on a free display when none is set; the server ends with the shell that sourced this file.
kf_ensure_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    local n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            KF_XVFB_PID=$!
            export DISPLAY=":$n"
            for _ in $(seq 1 50); do
                [ -e "/tmp/.X11-unix/X$n" ] && break
                sleep 0.1
            done
            trap 'kill $KF_XVFB_PID 2>/dev/null' EXIT
            return 0
        fi
    done
    echo "no free X display for Xvfb" >&2
    return 1
}

kf_ensure_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
}

kf_ensure_display && kf_ensure_prefix
