#!/bin/sh
# The file store in a folder its user may not write to. Root writes anywhere, so the writer runs
# as `nobody`, in a Wine prefix of that user's own. The checkout (and so the build tree) may be
# one `nobody` cannot enter, such as below /root: the helper runs from a copy, in a temporary
# directory removed afterwards.
#   read-only-folder.sh HELPER_EXE
# Passes when the store refuses with the old Nixer.ini intact and nothing added, and, as a
# control, replaces the same file once the folder is writable.
set -eu

work=$(mktemp -d /tmp/nixer-read-only.XXXXXX)
prefix="$work/prefix"
helper="$work/helper.exe"
run_as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" WINEPREFIX="$prefix" WINEDEBUG=-all "$@" \
        </dev/null >/dev/null 2>&1
}
finish() {
    run_as_nobody wineserver -k || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

cp "$1" "$helper"
chmod 0755 "$work" "$helper"
mkdir -p "$work/home" "$prefix" "$work/case/folder"
chown nobody:nogroup "$work/home" "$prefix"
printf '[Setting]\r\nExitTime=7\r\n' >"$work/case/folder/Nixer.ini"
printf '[Setting]\r\nExitTime=30\r\n' >"$work/case/new.txt"
cp "$work/case/folder/Nixer.ini" "$work/case/old.txt"
chown -R nobody:nogroup "$work/case"
# The file itself stays writable: only the folder refuses.
chmod 0555 "$work/case/folder"

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
replace() {
    status=0
    run_as_nobody /usr/bin/wine "$helper" replace "$(windows_path "$work/case/folder/Nixer.ini")" \
        "$(windows_path "$work/case/new.txt")" || status=$?
    echo "$status"
}

status=$(replace)
if [ "$status" != 1 ]; then
    echo "FAIL: expected the store to refuse (exit 1), got exit $status" >&2
    exit 1
fi
cmp "$work/case/folder/Nixer.ini" "$work/case/old.txt" || { echo "FAIL: Nixer.ini changed" >&2; exit 1; }
left=$(ls -A "$work/case/folder")
[ "$left" = "Nixer.ini" ] || { echo "FAIL: the folder now holds: $left" >&2; exit 1; }

chmod 0755 "$work/case/folder"
status=$(replace)
[ "$status" = 0 ] || { echo "FAIL: the control write was refused (exit $status)" >&2; exit 1; }
cmp "$work/case/folder/Nixer.ini" "$work/case/new.txt" || { echo "FAIL: the control write left other bytes" >&2; exit 1; }
echo "refused in a read-only folder with Nixer.ini intact; written once the folder allows it"
