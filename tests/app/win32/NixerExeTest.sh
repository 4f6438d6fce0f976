#!/bin/sh
# Nixer.exe end to end under Wine's X11 driver, on an Xvfb and in a Wine prefix of this test's own:
#   NixerExeTest.sh NIXER_EXE TEST_WINDOW_EXE WORK_DIR
# 1. With ExitTime=1 Nixer closes a window whose title holds "Microsoft Internet Explorer",
#    leaves another window be, ends by itself and writes the six lines of Nixer.ini with CR LF.
# 2. With ExitTime=0 its main window is photographed with the settings dialog and then with the
#    About dialog open, driven by the keyboard: WORK_DIR/screenshot.png.
# 3. At 150 % the stored frame, in pixels at 100 %, gives the window 1.5 times that size at 1.5
#    times that place, and Nixer.ini is written back unchanged when Alt+X ends it.
# 4. A hand-edited frame off the screen or larger than it comes up fitted to the 1024 x 768
#    screen, and the frame it had there is what is written.
set -eu

nixer=$(realpath "$1")
window=$(realpath "$2")
work=$(realpath -m "$3")
run="$work/run"
mkdir -p "$work"
rm -rf "$run"
mkdir -p "$run"

export WINEPREFIX="$work/wine-prefix"
. "$(dirname "$0")/x11-wine.sh"
trap end_wine_and_xvfb EXIT
trap 'exit 1' INT TERM

# A picture once the screen has stopped changing, so every window has finished drawing.
settled_shot() {
    tries=0
    import -window root "$1.a.png"
    while :; do
        import -window root "$1"
        [ "$(compare -metric AE "$1" "$1.a.png" null: 2>&1 || true)" = 0 ] && break
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || fail "the screen never settled for $1"
        mv "$1" "$1.a.png"
    done
    rm -f "$1.a.png"
}

start_xvfb "$work"
# The prefix is made once and kept in the build directory.
prepare_x11_prefix
# The screen's density as Wine gives it to programs started afterwards: 96 (100 %) unless set.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}
set_dpi 96

cp "$nixer" "$run/Nixer.exe"

# 1. Closing, ending by itself, saving.
printf '[Setting]\r\nExitTime=1\r\n' >"$run/Nixer.ini"
sweep_ends_by_itself "$window" "$run/Nixer.exe"

printf '[Setting]\r\nExitTime=1\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n' >"$work/expected.ini"
cmp "$work/expected.ini" "$run/Nixer.ini" || {
    od -c "$run/Nixer.ini" >&2
    fail "Nixer.ini is not the six lines expected"
}
echo "ok: closed the matching window, left the bystander, ended by itself, wrote Nixer.ini"

# 2. The three windows, photographed, with one window swept at start.
printf '[Setting]\r\nExitTime=0\r\n' >"$run/Nixer.ini"
wine "$window" "ようこそ - Microsoft Internet Explorer" </dev/null >/dev/null 2>&1 &
wait_until 60 window_named "Microsoft Internet Explorer" || fail "the second browser stand-in never appeared"
wine "$run/Nixer.exe" </dev/null >/dev/null 2>&1 &
nixer_pid=$!
wait_until 60 window_named '^Nixer Version 1\.20$' || fail "the main window never appeared"
main=$(window_named '^Nixer Version 1\.20$' | head -n1)

xdotool key --window "$main" alt+s
wait_until 30 window_named '環境設定' || fail "Alt+S did not open the settings dialog"
settled_shot "$work/settings.png"
xdotool key --window "$(window_named '環境設定' | head -n1)" alt+F4
wait_until 30 no_window_named '環境設定' || fail "Alt+F4 did not close the settings dialog"

xdotool key --window "$main" alt+a
wait_until 30 window_named 'ﾊﾞｰｼﾞｮﾝ情報' || fail "Alt+A did not open the About dialog"
settled_shot "$work/about.png"
xdotool key --window "$(window_named 'ﾊﾞｰｼﾞｮﾝ情報' | head -n1)" Escape
wait_until 30 no_window_named 'ﾊﾞｰｼﾞｮﾝ情報' || fail "Esc did not close the About dialog"

xdotool key --window "$main" alt+x
# Ended once the process is gone or only waits to be reaped.
nixer_ended() { ! ps -p "$nixer_pid" -o stat= | grep -qv Z; }
wait_until 30 nixer_ended || fail "Alt+X did not end Nixer"
wait "$nixer_pid" || fail "Nixer ended with an error"

# The main window (214, 171) with each dialog, centred on the 1024 x 768 screen, side by side.
convert "$work/settings.png" "$work/about.png" -crop 480x340+190+160 +repage +append "$work/screenshot.png"
echo "ok: screenshot of the three windows in $work/screenshot.png"

# 3. At 150 %, odd sizes: 361 x 187 are 541.5 x 280.5 pixels, rounded up.
set_dpi 144
# Wine 10 keeps the density its session began with: the session of the parts before ends first.
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -w </dev/null >/dev/null 2>&1 || true
printf '[Setting]\r\nExitTime=0\r\nTop=171\r\nLeft=214\r\nWidth=361\r\nHeight=187\r\n' >"$work/expected.ini"
cp "$work/expected.ini" "$run/Nixer.ini"
wine "$run/Nixer.exe" </dev/null >/dev/null 2>&1 &
nixer_pid=$!
wait_until 60 window_named '^Nixer Version 1\.20$' || fail "the main window never appeared at 150 %"
main=$(window_named '^Nixer Version 1\.20$' | head -n1)
geometry=$(xdotool getwindowgeometry "$main" | tr -d ' ' | tr '\n' ' ')
set_dpi 96
case "$geometry" in
*Position:321,257*Geometry:542x281*) ;;
*) fail "at 150 % the main window is not at 321, 257 and 542 x 281: $geometry" ;;
esac
xdotool key --window "$main" alt+x
wait_until 30 nixer_ended || fail "Alt+X did not end Nixer at 150 %"
wait "$nixer_pid" || fail "Nixer ended with an error at 150 %"
cmp "$work/expected.ini" "$run/Nixer.ini" || {
    od -c "$run/Nixer.ini" >&2
    fail "at 150 % Nixer.ini did not come back unchanged"
}
echo "ok: at 150 % the window is 1.5 times the stored frame; Nixer.ini came back unchanged"

# 4. Back at 100 %, each case in a session of its own begun at that density, so that no window
#    state Wine keeps from the case before can hold up the next. No countdown: the window must be
#    on the screen for Alt+X to reach it and end Nixer.
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
# fitted WHAT STORED_FRAME LEFT TOP WIDTH HEIGHT: the window comes up at that frame, which is written.
fitted() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    printf '[Setting]\r\nExitTime=0\r\n%b' "$2" >"$run/Nixer.ini"
    wine "$run/Nixer.exe" </dev/null >/dev/null 2>&1 &
    nixer_pid=$!
    wait_until 60 window_named '^Nixer Version 1\.20$' || fail "stored $1, the main window never appeared"
    main=$(window_named '^Nixer Version 1\.20$' | head -n1)
    geometry=$(xdotool getwindowgeometry "$main" | tr -d ' ' | tr '\n' ' ')
    case "$geometry" in
    *"Position:$3,$4"*"Geometry:$5x$6"*) ;;
    *) fail "stored $1, the main window is not at $3, $4 and $5 x $6: $geometry" ;;
    esac
    # A key sent before Wine has given the new window the focus can be lost.
    wait_until 30 has_focus "$main" || fail "stored $1, the main window never got the focus"
    xdotool key --window "$main" alt+x
    wait_until 30 nixer_ended || fail "stored $1, Alt+X did not end Nixer"
    wait "$nixer_pid" || fail "stored $1, Nixer ended with an error"
    printf '[Setting]\r\nExitTime=0\r\nTop=%s\r\nLeft=%s\r\nWidth=%s\r\nHeight=%s\r\n' "$4" "$3" "$5" "$6" \
        >"$work/expected.ini"
    cmp "$work/expected.ini" "$run/Nixer.ini" || {
        od -c "$run/Nixer.ini" >&2
        fail "stored $1, Nixer.ini does not hold the frame the window had"
    }
}
fitted "off the screen" 'Top=2000\r\nLeft=3000\r\nWidth=359\r\nHeight=188\r\n' 665 580 359 188
fitted "at the largest values" 'Top=-2147483647\r\nLeft=2147483647\r\nWidth=2147483647\r\nHeight=2147483647\r\n' \
    0 0 1024 768
fitted "larger than the screen" 'Top=171\r\nLeft=214\r\nWidth=40000\r\nHeight=40000\r\n' 0 0 1024 768
echo "ok: a stored frame off or larger than the screen came up fitted to it and was written as it was"
