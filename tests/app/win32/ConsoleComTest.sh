#!/bin/sh
# Nixer.com beside Nixer.exe, typed as "nixer" in cmd.exe under Wine's X11 driver, on an Xvfb and
# in a Wine prefix of this test's own:
#   ConsoleComTest.sh NIXER_EXE NIXER_COM TEST_WINDOW_EXE WORK_DIR
# Each row of the table runs `wine cmd /c "cd /d RUN && nixer ARGS"` and checks cmd's status
# (its ERRORLEVEL), the bytes on standard output and which windows are left.
set -eu

exe=$(realpath "$1")
com=$(realpath "$2")
window=$(realpath "$3")
work=$(realpath -m "$4")
run="$work/run"
mkdir -p "$work"
rm -rf "$run"
mkdir -p "$run"

export WINEPREFIX="$work/wine-prefix"
. "$(dirname "$0")/x11-wine.sh"
trap end_wine_and_xvfb EXIT
trap 'exit 1' INT TERM

start_xvfb "$work"
prepare_x11_prefix
cp "$exe" "$run/Nixer.exe"
cp "$com" "$run/Nixer.com"
printf '[Setting]\r\nExitTime=0\r\n' >"$run/Nixer.ini"
cp "$run/Nixer.ini" "$work/ini-before"
windows_run=$(winepath -w "$run")

home="Home - Microsoft Internet Explorer"
kana="ようこそ - Microsoft Internet Explorer"
open_windows() {
    for title in "$home" "$kana" "Bystander" "Microsoft Internet Explore"; do
        window_named "^$title\$" >/dev/null 2>&1 && continue
        wine "$window" "$title" </dev/null >/dev/null 2>&1 &
        wait_until 60 window_named "^$title\$" || fail "the window '$title' never appeared"
    done
}

# row NAME STATUS EXPECTED_STDOUT_FILE OUTPUT ARGS...: OUTPUT is a file, or /dev/full.
row() {
    name=$1 expected_status=$2 expected=$3 output=$4
    shift 4
    status=0
    timeout 60 wine cmd /c "cd /d $windows_run && nixer $*" </dev/null >"$output" 2>"$work/$name.err" || status=$?
    [ "$status" -eq "$expected_status" ] || {
        cat "$work/$name.err" >&2
        fail "$name: status $status, not $expected_status"
    }
    if [ "$output" != /dev/full ]; then
        cmp "$expected" "$output" || {
            od -c "$output" | head -20 >&2
            fail "$name: standard output is not as expected"
        }
    fi
    echo "ok: $name"
}

open_windows
# The windows are listed topmost first; the last opened is on top.
printf '%s\n%s\n' "$kana" "$home" >"$work/list.expected"
printf '%s\0%s\0' "$kana" "$home" >"$work/list0.expected"
printf '%s : Close.\n%s : Close.\n' "$kana" "$home" >"$work/close.expected"
: >"$work/empty"

row list 0 "$work/list.expected" "$work/list.out" --list
row list-nul 0 "$work/list0.expected" "$work/list0.out" --list -0
row list-to-full-device 3 "$work/empty" /dev/full --list
row usage-error 2 "$work/empty" "$work/usage.out" --list --close

# On a console (a terminal, which Wine's console hands the Unicode text to in the terminal's
# UTF-8), the titles are written as text, not as bytes in the console's code page. The console
# draws its own cursor and line ends around them, which the comparison leaves aside.
status=0
LANG=C.UTF-8 timeout 60 script -qec "wine cmd /c \"cd /d $windows_run && nixer --list\"" /dev/null \
    </dev/null >"$work/console.raw" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "list-on-a-console: status $status"
sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console.raw" | tr -d '\r' | grep -v '^$' >"$work/console.out" || true
cmp "$work/list.expected" "$work/console.out" || {
    od -c "$work/console.raw" | head -20 >&2
    fail "list-on-a-console: the console does not show the titles as they are"
}
echo "ok: list-on-a-console"
window_named "^$home\$" >/dev/null || fail "--list closed a window"

row close 0 "$work/close.expected" "$work/close.out" --close --wait 20
no_window_named "^$home\$" || fail "--close left '$home' open"
no_window_named "^$kana\$" || fail "--close left '$kana' open"
window_named "^Bystander\$" >/dev/null || fail "--close closed the bystander"
row none-matching 1 "$work/empty" "$work/none.out" --close
row list-none 1 "$work/empty" "$work/list-none.out" --list
cmp "$work/ini-before" "$run/Nixer.ini" || fail "Nixer.ini was touched"

# With no console option, Nixer.com hands over to Nixer.exe, which shows its window; cmd.exe
# does not wait for it.
status=0
timeout 60 wine cmd /c "cd /d $windows_run && nixer" </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "plain nixer: status $status"
wait_until 60 window_named '^Nixer Version 1\.20$' || fail "plain nixer did not open Nixer's window"
echo "ok: plain nixer opens the window"
