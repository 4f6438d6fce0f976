#!/bin/sh
# Nixer in a folder its user cannot write, as after a system-wide install: run as `nobody`, it
# reads the administrator's Nixer.ini beside it and saves to its user's own file, leaving the
# administrator's as it was. Root, too, saves to its own file from a system folder; an
# administrator's file that cannot be used is named on stderr, and a save that cannot be made ends
# Nixer with status 1, saying why.
#   UserSettingsTest.sh NIXER_EXECUTABLE
set -eu
nixer=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || { echo "needs root, to run Nixer as nobody"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/nixer-user-settings-XXXXXX")
system=""
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
    rm -rf "$work"
    [ -z "$system" ] || rm -rf "$system"
}
trap cleanup EXIT
chmod 755 "$work"
# The program's folder: root's, readable by all, writable by none but root.
mkdir "$work/program" "$work/home"
cp "$nixer" "$work/program/Nixer"
admin='; the administrator'"'"'s defaults\r\n[Setting]\r\nExitTime=1\r\n[Other]\r\nkept=yes\r\n'
printf "$admin" >"$work/program/Nixer.ini"
cp "$work/program/Nixer.ini" "$work/admin.before"
chown nobody:nogroup "$work/home"

as_nobody() {
    (cd "$work/home" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$work/home" QT_QPA_PLATFORM=offscreen "$@" \
        timeout 60 "$work/program/Nixer")
}

# 1. No file of the user's: the administrator's is read (ExitTime=1 ends Nixer) and copied.
as_nobody || fail "Nixer ended with status $?"
user="$work/home/.config/nixer/Nixer.ini"
[ -f "$user" ] || fail "no $user"
cmp -s "$work/program/Nixer.ini" "$work/admin.before" || fail "the administrator's file changed"
head -c 33 "$user" | grep -q "the administrator's defaults" || fail "the user's file did not start from the administrator's"
grep -q '^kept=yes' "$user" || fail "the administrator's other content was not kept"
grep -q '^Width=' "$user" || fail "the geometry was not saved in the user's file"
[ "$(stat -c %a "$work/home/.config/nixer")" = 700 ] || fail "the user's folder is not private"

# 2. XDG_CONFIG_HOME names another folder: that one is used.
mkdir "$work/home/config"
chown nobody:nogroup "$work/home/config"
as_nobody XDG_CONFIG_HOME="$work/home/config" || fail "Nixer ended with status $? under XDG_CONFIG_HOME"
[ -f "$work/home/config/nixer/Nixer.ini" ] || fail "XDG_CONFIG_HOME was not followed"
grep -q '^kept=yes' "$work/home/config/nixer/Nixer.ini" || fail "the second user's file did not start from the administrator's"

# 3. The folder made writable for the user: the file beside the program is the one, as before.
chown nobody:nogroup "$work/program" "$work/program/Nixer.ini"
rm -rf "$work/home/.config"
as_nobody || fail "Nixer ended with status $? in a folder it may write"
[ ! -e "$work/home/.config" ] || fail "a user's file was made although the program's folder can be written"
grep -q '^Width=' "$work/program/Nixer.ini" || fail "the file beside the program was not written"
# 4. Installed for the whole system and run by root, who may write there: root's own file, and
#    nothing left beside the program, no probe either.
system=$(mktemp -d /opt/nixer-user-settings-XXXXXX)
chmod 755 "$system"
cp "$nixer" "$system/Nixer"
mkdir "$work/root-home"
(cd "$work/root-home" && env -i PATH=/usr/bin:/bin HOME="$work/root-home" QT_QPA_PLATFORM=offscreen \
    timeout 60 "$system/Nixer") || fail "Nixer run by root ended with status $?"
[ -z "$(ls -A "$system" | grep -vx Nixer)" ] || fail "root's run left $(ls -A "$system") beside the program"
grep -q '^Width=' "$work/root-home/.config/nixer/Nixer.ini" || fail "root's settings were not saved in root's own file"

# 5. An administrator's file that cannot start the user's: named on stderr with the reason, and the
#    user's file starts without it.
rm -rf "$work/home/.config"
chown root:root "$work/program"
for case in "0600:the file cannot be read" "large:the file is larger than 8 MiB" \
    "utf16:the file's UTF-16 text has an odd number of bytes"; do
    kind=${case%%:*}
    why=${case#*:}
    printf "$admin" >"$work/program/Nixer.ini"
    chown root:root "$work/program/Nixer.ini"
    chmod 644 "$work/program/Nixer.ini"
    case $kind in
    0600) chmod 600 "$work/program/Nixer.ini" ;;
    large) head -c 8388609 /dev/zero | tr '\0' ';' >>"$work/program/Nixer.ini" ;;
    utf16) printf '\377\376[\000S\000]\000\r' >"$work/program/Nixer.ini" ;;
    esac
    as_nobody 2>"$work/stderr" || fail "Nixer ended with status $? ($kind)"
    expected="nixer: the administrator's settings are not used: $work/program/Nixer.ini: $why"
    grep -qxF "$expected" "$work/stderr" || { cat "$work/stderr"; fail "stderr lacks: $expected"; }
    grep -q '^Width=' "$user" || fail "no user's file made ($kind)"
    ! grep -q 'kept=yes' "$user" || fail "the user's file holds the administrator's content ($kind)"
    rm -rf "$work/home/.config"
done

# 6. The user's file cannot be saved: its folder is no folder, or lies in a home the user cannot
#    enter (setpriv keeps root's). The error box is answered, and Nixer ends with status 1, saying
#    on stderr which file and why.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    printf "$admin" >"$work/program/Nixer.ini"
    chmod 644 "$work/program/Nixer.ini"
    : >"$work/home/not-a-folder"
    chown nobody:nogroup "$work/home/not-a-folder"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    tries=0
    until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || fail "Xvfb did not start"
        sleep 0.1
    done
    display=":$(head -n1 "$work/display")"
    not_a_folder="$work/home/not-a-folder"
    for case in \
        "XDG_CONFIG_HOME=$not_a_folder|$not_a_folder/nixer/Nixer.ini: cannot create the folder $not_a_folder/nixer: Not a directory" \
        "HOME=/root|/root/.config/nixer/Nixer.ini: cannot create the folder /root/.config: Permission denied"; do
        setting=${case%%|*}
        expected="nixer: Unable to write to ${case#*|}"
        kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb ended before the case $setting"; }
        (cd "$work/home" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i PATH=/usr/bin:/bin HOME="$work/home" "$setting" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
            timeout 60 "$work/program/Nixer") 2>"$work/stderr" &
        nixer_pid=$!
        # Return presses Exit, which has the focus, and then answers the error box, whose title is
        # the program's too.
        tries=0
        until ! kill -0 "$nixer_pid" 2>/dev/null; do
            for window in $(DISPLAY=$display xdotool search --onlyvisible --name '^Nixer Version' 2>/dev/null); do
                DISPLAY=$display xdotool windowfocus "$window" key Return 2>/dev/null || true
            done
            tries=$((tries + 1))
            [ "$tries" -lt 300 ] || { kill "$nixer_pid"; fail "Nixer did not end after its error box was answered"; }
            sleep 0.1
        done
        status=0
        wait "$nixer_pid" || status=$?
        [ "$status" -eq 1 ] || { cat "$work/stderr"; fail "a run that could not save ended with status $status ($setting)"; }
        grep -qxF "$expected" "$work/stderr" || { cat "$work/stderr"; fail "stderr lacks: $expected"; }
    done
else
    echo "Xvfb or xdotool missing: the refused save at exit is not tried"
fi
echo "administrator's defaults read or passed over saying why, user's file written, root's kept apart, portable folder kept"
