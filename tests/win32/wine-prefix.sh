#!/bin/sh
# The Wine prefix the Windows tests run in, kept inside the build directory.
#   wine-prefix.sh setup PREFIX     creates it once, starts its persistent wineserver
#   wine-prefix.sh cleanup PREFIX   ends that wineserver and every Wine process of the prefix
# Every Wine process started here gets /dev/null for its standard streams: Wine's background
# services outlive the command that started them, and a pipe they inherit from CTest would never
# see its end.
set -eu

action=$1
WINEPREFIX=$(realpath -m "$2")
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
# No display at all: the prefix uses Wine's null graphics driver.
unset DISPLAY WAYLAND_DISPLAY

wineserver=${NIXER_WINESERVER:-wineserver}
wine=${NIXER_WINE:-/usr/bin/wine}

# Runs a Wine command detached from this script's streams and from its lock, which a lasting
# Wine process would otherwise hold for as long as it lives.
quietly() {
    "$@" </dev/null >/dev/null 2>&1 9>&-
}

case "$action" in
setup)
    mkdir -p "$WINEPREFIX"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    # Stays up between the tests' processes, so none of them pays Wine's start and shutdown, and
    # none starts a server (and Wine's services, on its own output pipes) afresh: the bound is
    # longer than any test that leaves the prefix idle. It still ends by itself five minutes after
    # its last process when the cleanup never runs (a ctest run that only lists tests).
    quietly "$wineserver" -p300 || true  # one already running is fine
    quietly "$wine" cmd /c exit 0
    if [ ! -e "$WINEPREFIX/.nixer-ready" ]; then
        quietly "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
        # Japanese texts: Windows has this font; Debian's Wine needs it mapped to a font it has.
        LC_ALL=C.UTF-8 quietly "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
            /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f
        if [ -d /usr/share/wine/fonts ]; then
            mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
            find /usr/share/wine/fonts -maxdepth 1 -type f -exec cp -f {} "$WINEPREFIX/drive_c/windows/Fonts/" \;
        fi
        # Processes started before the driver was chosen (the desktop among them) start again with it.
        quietly "$wineserver" -k || true
        quietly "$wineserver" -w || true
        quietly "$wineserver" -p300 || true
        quietly "$wine" cmd /c exit 0
        touch "$WINEPREFIX/.nixer-ready"
    fi
    ;;
cleanup)
    quietly "$wineserver" -k || true
    # Gone before this returns, so a run started next cannot meet a server on its way out.
    quietly "$wineserver" -w || true
    ;;
*)
    echo "usage: $0 setup|cleanup PREFIX" >&2
    exit 2
    ;;
esac
