#!/bin/sh
# Installs the build into a temporary prefix (with a blank in its path, as home directories may
# have), checks what lands where, starts the installed launcher and uninstalls again.
# Arguments: build directory, uninstall script, desktop-file-validate, the GNOME Shell
# extension's uuid (none when built without it), the application's id.
set -eu
build=$1
uninstall=$2
validate=$3
extension=$4
id=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/nixer-install-XXXXXX")
prefix="$work/my prefix"
manifest="$build/install_manifest.txt"
# The build's manifest belongs to the user's own install; keep it.
[ -f "$manifest" ] && cp "$manifest" "$work/manifest.saved"
cleanup() {
    if [ -f "$work/manifest.saved" ]; then cp "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

program="$prefix/lib/nixer/Nixer"
launcher="$prefix/bin/nixer"
entry="$prefix/share/applications/$id.desktop"
[ -x "$program" ] || fail "no executable at $program"
[ -x "$launcher" ] || fail "no launcher at $launcher"
[ -f "$entry" ] || fail "no menu entry at $entry"
[ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no AppStream metainfo for $id"
gzip -t "$prefix/share/man/man1/nixer.1.gz" || fail "no manual page"
[ -f "$prefix/share/icons/hicolor/scalable/apps/nixer.svg" ] || fail "no scalable icon"
# A PNG's width and height are the big-endian words at bytes 16 and 20 of its header.
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/nixer.png"
    [ -f "$icon" ] || fail "no ${size} px icon"
    shape=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$shape" = "${size}x${size}" ] || fail "the ${size} px icon is $shape"
done

# GNOME Shell finds an extension in <data dir>/gnome-shell/extensions/<uuid>.
extension_dir="$prefix/share/gnome-shell/extensions/$extension"
if [ "$extension" != none ]; then
    [ -f "$extension_dir/extension.js" ] || fail "no GNOME Shell extension at $extension_dir"
    grep -q "\"uuid\": \"$extension\"" "$extension_dir/metadata.json" || fail "the extension's metadata lacks its uuid"
fi

"$validate" "$entry" || fail "desktop-file-validate refused $entry"
exec_line=$(grep '^Exec=' "$entry")
[ "$exec_line" = "Exec=\"$launcher\"" ] || fail "unexpected $exec_line"
grep -qx 'Icon=nixer' "$entry" || fail "entry does not name the icon"
# The catalogue where gettext looks for it, and the menu entry and AppStream data merged from it.
[ -f "$prefix/share/locale/ja/LC_MESSAGES/nixer.mo" ] || fail "no Japanese catalogue"
grep -qx 'Comment\[ja\]=開いているInternet Explorerのウィンドウを一度に全て閉じます' "$entry" ||
    fail "the entry has no Japanese comment"
grep -q '<summary xml:lang="ja">開いているInternet Explorerのウィンドウを一度に全て閉じます</summary>' \
    "$prefix/share/metainfo/$id.metainfo.xml" || fail "the AppStream data has no Japanese summary"

# Started from elsewhere, with a delay of one second, the program ends by itself and writes its
# settings beside the installed executable.
ini="$prefix/lib/nixer/Nixer.ini"
printf '[Setting]\nExitTime=1\n' >"$ini"
mkdir "$work/elsewhere"
status=0
(cd "$work/elsewhere" && QT_QPA_PLATFORM=offscreen timeout 30 "$launcher") || status=$?
[ "$status" -eq 0 ] || fail "the launched program ended with status $status"
for key in ExitTime Top Left Width Height; do
    grep -q "^$key=" "$ini" || fail "Nixer.ini beside the executable lacks $key"
done
grep -q '^ExitTime=1' "$ini" || fail "ExitTime was not kept"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the program wrote into the working directory"

cmake -DNIXER_MANIFEST="$manifest" -P "$uninstall" >/dev/null || fail "uninstall"
while IFS= read -r file; do
    [ ! -e "$file" ] || fail "uninstall left $file"
done <"$manifest"
[ -f "$ini" ] || fail "uninstall removed the user's Nixer.ini"
[ "$extension" = none ] || [ ! -e "$extension_dir" ] || fail "uninstall left the extension's directory"
echo "installed, launched and uninstalled from $prefix"
