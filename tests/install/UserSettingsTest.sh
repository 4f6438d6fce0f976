#!/bin/sh
# Nixer in a folder its user cannot write, as after a system-wide install: run as `nobody`, it
# reads the administrator's Nixer.ini beside it and saves to its user's own file, leaving the
# administrator's as it was.
#   UserSettingsTest.sh NIXER_EXECUTABLE
set -eu
nixer=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || { echo "needs root, to run Nixer as nobody"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/nixer-user-settings-XXXXXX")
trap 'rm -rf "$work"' EXIT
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
echo "administrator's defaults read, user's file written, portable folder kept"
