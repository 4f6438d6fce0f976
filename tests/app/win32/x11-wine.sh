# Sourced by the tests that run Nixer.exe under Wine's X11 driver on an Xvfb of their own. The
# sourcing script exports WINEPREFIX and may redefine wine_user, which runs a command as the
# user who owns the prefix (by default the caller).

wine_user() { "$@"; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a command until it succeeds, for at most $1 seconds.
wait_until() {
    bound=$(($1 * 10))
    shift
    tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt "$bound" ] || return 1
        sleep 0.1
    done
}

window_named() { xdotool search --onlyvisible --name "$1"; }
no_window_named() { ! xdotool search --onlyvisible --name "$1"; }

export WINEDEBUG=-all
unset WAYLAND_DISPLAY
# Window captions follow the locale; without the Japanese one they show as question marks.
if locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    export LC_ALL=ja_JP.UTF-8
else
    export LC_ALL=C.UTF-8
fi

# A display of our own in DISPLAY: Xvfb picks a free number and tells it in $1/display.
xvfb_pid=""
start_xvfb() {
    rm -f "$1/display"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$1/display" 2>"$1/xvfb.log" &
    xvfb_pid=$!
    display_told() { grep -q '^[0-9][0-9]*$' "$1/display"; }
    wait_until 30 display_told "$1" || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$1/display")"
    export DISPLAY
}

# Ends every Wine process of the prefix, then the display.
end_wine_and_xvfb() {
    wine_user wineserver -k </dev/null >/dev/null 2>&1 || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}

# The prefix, made once. No window manager runs, so Wine draws the frames itself, with its own
# fonts; the design font maps to the IPA font Debian has. Wine is told that no window manager
# runs (Managed=N): Wine 10 otherwise waits for one to acknowledge each change, and a dialog the
# program has hidden stays on the X screen.
prepare_x11_prefix() {
    if [ ! -e "$WINEPREFIX/.nixer-x11-ready-2" ]; then
        wine_user wine cmd /c exit 0 </dev/null >/dev/null 2>&1
        wine_user wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >/dev/null 2>&1
        wine_user wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
        LC_ALL=C.UTF-8 wine_user wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
            /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f </dev/null >/dev/null 2>&1
        if [ -d /usr/share/wine/fonts ]; then
            wine_user mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
            wine_user cp -f /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        fi
        wine_user wineserver -w </dev/null >/dev/null 2>&1 || true
        wine_user touch "$WINEPREFIX/.nixer-x11-ready-2"
    fi
    wine_user wineserver -p60 </dev/null >/dev/null 2>&1 || true
}

# Opens a window whose title holds "Microsoft Internet Explorer" and a bystander with the test
# program $1, then runs the rest of the arguments under Wine as Nixer, which must end by itself
# with status 0 within 90 seconds, having closed the first window and left the bystander.
sweep_ends_by_itself() {
    window=$1
    shift
    wine_user wine "$window" "Nixer test - Microsoft Internet Explorer" </dev/null >/dev/null 2>&1 &
    wine_user wine "$window" "Nixer test - Bystander" </dev/null >/dev/null 2>&1 &
    wait_until 60 window_named "Microsoft Internet Explorer" || fail "the browser stand-in never appeared"
    wait_until 60 window_named "Nixer test - Bystander" || fail "the bystander never appeared"

    status=0
    wine_user timeout 90 wine "$@" </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "Nixer did not end by itself within 90 seconds"
    [ "$status" -eq 0 ] || fail "Nixer ended with status $status"
    wait_until 30 no_window_named "Microsoft Internet Explorer" || fail "the matching window is still open"
    window_named "Nixer test - Bystander" >/dev/null || fail "the bystander was closed too"
}
