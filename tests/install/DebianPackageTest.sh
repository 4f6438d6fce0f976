#!/bin/sh
# Builds the Debian package, checks what it holds and what lintian says of it, installs it with
# apt, runs the installed Nixer as an ordinary user on a display of its own and purges it again.
#   DebianPackageTest.sh SOURCE_DIR PACKAGE_BUILD_DIR VERSION EXTENSION_UUID|none
# It changes the machine, so it runs only as root with apt, where no nixer package is known to
# dpkg and no file of the package is already in place; whatever happens, it purges what it
# installed and ends the display it started.
set -eu
source=$1
build=$2
version=$3
extension=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null || skip "there is no apt-get here"
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup.sh test installs it)"
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (scripts/setup.sh test installs it)"
! dpkg-query -W nixer >/dev/null 2>&1 || skip "dpkg knows a nixer package already; the test would replace it"

started=$(date +%s)
phase_start=$started
phase() {
    now=$(date +%s)
    echo "$1: $((now - phase_start)) s"
    phase_start=$now
}

work=$(mktemp -d "${TMPDIR:-/tmp}/nixer-deb-XXXXXX")
chmod 755 "$work"
xvfb_pid=
installed_here=false
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    if $installed_here && dpkg-query -W nixer >/dev/null 2>&1; then
        echo "purging the package after a failure"
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=300 nixer >/dev/null 2>&1 ||
            dpkg --purge nixer >/dev/null 2>&1 || echo "could not purge nixer: remove it by hand" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# 1. The package, built as its README says, in a build folder of the test's own.
rm -f "$build"/nixer_*.deb
cmake -S "$source" -B "$build" --preset deb >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$build" --target package -j2 >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "build"; }
name="nixer_${version}-1_$(dpkg --print-architecture).deb"
[ -f "$build/$name" ] || fail "no $name in $build: $(ls "$build"/*.deb 2>/dev/null || echo none made)"
cp "$build/$name" "$work/$name"
chmod 644 "$work/$name"
deb="$work/$name"
echo "$name: $(stat -c %s "$deb") bytes"
phase "built"

# 2. What it holds.
dpkg-deb -c "$deb" >"$work/listing"
# The paths alone, as dpkg lists them once installed ("/usr/bin/nixer").
sed 's|^.* \./|/|; s| -> .*$||; s|/$||' "$work/listing" | grep -v '^/$' >"$work/paths"
grep -v '^d' "$work/listing" | sed 's|^.* \./|/|; s| -> .*$||' >"$work/files"
holds() {
    grep -qx "$1" "$work/paths" || fail "the package lacks $1"
}
for path in /usr/bin/nixer /usr/lib/nixer/Nixer /usr/share/man/man1/nixer.1.gz \
    /usr/share/doc/nixer/copyright /usr/share/doc/nixer/changelog.Debian.gz \
    /usr/share/icons/hicolor/scalable/apps/nixer.svg /usr/share/bash-completion/completions/nixer; do
    holds "$path"
done
grep -q '^/usr/share/icons/hicolor/[0-9]*x[0-9]*/apps/nixer\.png$' "$work/paths" || fail "the package has no hicolor PNG icon"
if [ "$extension" != none ]; then
    holds "/usr/share/gnome-shell/extensions/$extension/extension.js"
    holds "/usr/share/gnome-shell/extensions/$extension/metadata.json"
fi
outside=$(grep -v '^/usr\(/\|$\)' "$work/paths" || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
! grep -q 'Nixer\.ini' "$work/paths" || fail "the package holds a Nixer.ini"
! grep -v ' root/root ' "$work/listing" || fail "files above not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/bin/nixer$' "$work/listing" || fail "the launcher is not executable"
entries=$(grep -c '^/usr/share/applications/[^/]*\.desktop$' "$work/paths" || true)
[ "$entries" -eq 1 ] || fail "expected one desktop entry, found $entries"
entry=$(grep '^/usr/share/applications/[^/]*\.desktop$' "$work/paths")
id=$(basename "$entry" .desktop)
holds "/usr/share/metainfo/$id.metainfo.xml"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = nixer ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "version $(field Version)"
[ "$(field Section)" = x11 ] || fail "section $(field Section)"
field Depends | grep -q 'libqt6widgets6' || fail "the dependencies were not computed: $(field Depends)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no extended description"

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
# The menu entry and the AppStream data name each other by the same id.
desktop-file-validate "$root$entry" || fail "desktop-file-validate refused the desktop entry"
grep -qx 'Exec="/usr/bin/nixer"' "$root$entry" || fail "the desktop entry does not start /usr/bin/nixer"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo file"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lacks release $version"
# Machine-readable copyright, with the licence's own notice and text.
copyright="$root/usr/share/doc/nixer/copyright"
head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not in the machine-readable format"
notice=$(grep -m1 '^Copyright (c) ' "$source/LICENSE" | sed 's/^Copyright (c) //')
grep -qx "Copyright: $notice" "$copyright" || fail "the copyright file lacks \"$notice\""
grep -qx ' Permission is hereby granted, free of charge, to any person obtaining a copy' "$copyright" ||
    fail "the copyright file lacks the licence's text"
zcat "$root/usr/share/doc/nixer/changelog.Debian.gz" | head -n1 | grep -q "^nixer ($version-1) " ||
    fail "the changelog's first entry is not $version-1"
# What a hardened, stripped build shows: PIE, full RELRO with bind-now, fortified calls, no symbols.
program="$root/usr/lib/nixer/Nixer"
readelf -h "$program" | grep -q 'Type: *DYN' || fail "the executable is not position-independent"
readelf -l "$program" | grep -q 'GNU_RELRO' || fail "no RELRO"
readelf -d "$program" | grep -q 'BIND_NOW\|FLAGS_1.*NOW' || fail "not bound at once (bind-now)"
readelf --dyn-syms -W "$program" | grep -q '__[a-z_]*_chk' || fail "no fortified calls"
! readelf -S -W "$program" | grep -q '\.symtab\|\.debug_\|\.comment' || fail "the executable is not stripped"
phase "contents checked"

# 3. lintian, as an ordinary user: no error, warning or information tag. It starts in a folder of
# its own, since that user may not enter the folder the test was started in (a checkout under /root).
mkdir "$work/lintian-home"
chown nobody:nogroup "$work/lintian-home"
(cd "$work/lintian-home" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$work/lintian-home" TMPDIR="$work/lintian-home" \
    lintian --display-info --pedantic --show-overrides "$deb") >"$work/lintian.log" 2>&1 || lintian_status=$?
echo "lintian says:"
sed 's/^/  /' "$work/lintian.log"
[ "${lintian_status:-0}" -eq 0 ] || fail "lintian ended with status $lintian_status"
! grep -q '^[EWI]: ' "$work/lintian.log" || fail "lintian reported the tags above"
phase "lintian"

# 4. Installed with apt, which must add nothing beside it: the machine stays as it was.
find /usr -name '*nixer*' -o -name 'Nixer*' | sort >"$work/usr.before"
while IFS= read -r path; do
    [ ! -e "$path" ] || skip "$path is already in place (installed without dpkg?)"
done <"$work/files"
export DEBIAN_FRONTEND=noninteractive
apt-get install -s "$deb" >"$work/simulated" 2>&1 || { cat "$work/simulated"; fail "apt-get cannot install the package"; }
others=$(sed -n 's/^Inst \([^ ]*\) .*/\1/p' "$work/simulated" | grep -vx nixer || true)
[ -z "$others" ] || skip "apt would install more than the package: $others"
installed_here=true
apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
dpkg-query -W -f='${Status}' nixer | grep -q 'install ok installed' || fail "dpkg does not list nixer as installed"
phase "installed"

# 5. The installed Nixer, as nobody in a home of its own.
mkdir "$work/home" "$work/home/config"
chown nobody:nogroup "$work/home" "$work/home/config"
as_user() {
    (cd "$work/home" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" "$@")
}
[ "$(as_user sh -c 'command -v nixer')" = /usr/bin/nixer ] || fail "nixer is not on PATH"
answer=$(as_user nixer --version) || fail "nixer --version ended with status $?"
[ "$answer" = "Nixer $version" ] || fail "nixer --version said \"$answer\""

# A display of its own: Xvfb picks a free number and tells it.
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
until grep -q '^[0-9][0-9]*$' "$work/display"; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb ended"; }
    sleep 0.1
done
display=":$(head -n1 "$work/display")"
# No settings anywhere: Nixer ends by itself after its default delay and saves its window's frame
# in the user's own file, since it may not write beside /usr/lib/nixer/Nixer.
status=0
as_user DISPLAY="$display" timeout 60 nixer >"$work/nixer.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/nixer.log"; fail "the installed nixer ended with status $status"; }
user="$work/home/config/nixer/Nixer.ini"
[ -f "$user" ] || { cat "$work/nixer.log"; fail "no settings in $user"; }
for key in ExitTime Top Left Width Height; do
    grep -q "^$key=" "$user" || fail "$user lacks $key"
done
[ "$(stat -c %U "$user")" = nobody ] || fail "$user is not the user's"
[ ! -e /usr/lib/nixer/Nixer.ini ] || fail "Nixer wrote /usr/lib/nixer/Nixer.ini"
[ ! -e "$work/home/.config" ] || fail "XDG_CONFIG_HOME was not followed"
# Root, who may write anywhere, keeps its settings in its own file too: the package's folder
# gets none, so the purge can remove it.
mkdir "$work/root-home"
status=0
(cd "$work/root-home" && env -i PATH=/usr/bin:/bin HOME="$work/root-home" DISPLAY="$display" \
    timeout 60 nixer >"$work/nixer-root.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || { cat "$work/nixer-root.log"; fail "nixer run by root ended with status $status"; }
grep -q '^Width=' "$work/root-home/.config/nixer/Nixer.ini" || fail "root's settings are not in root's own file"
[ -z "$(ls -A /usr/lib/nixer | grep -vx Nixer)" ] || fail "root's run left files in /usr/lib/nixer"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
phase "ran as nobody and as root"

# 6. Purged: nothing of it is left in /usr.
apt-get purge -y -q -o DPkg::Lock::Timeout=300 nixer >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get purge"; }
installed_here=false
! dpkg-query -W nixer >/dev/null 2>&1 || fail "dpkg still knows nixer after the purge"
while IFS= read -r path; do
    [ ! -e "$path" ] || fail "the purge left $path"
done <"$work/files"
for folder in /usr/lib/nixer /usr/share/doc/nixer "/usr/share/gnome-shell/extensions/$extension"; do
    [ ! -e "$folder" ] || [ "$folder" = /usr/share/gnome-shell/extensions/none ] || fail "the purge left $folder"
done
find /usr -name '*nixer*' -o -name 'Nixer*' | sort >"$work/usr.after"
cmp -s "$work/usr.before" "$work/usr.after" || { diff "$work/usr.before" "$work/usr.after"; fail "/usr changed"; }
phase "purged"
echo "built, checked, installed, run as nobody and purged in $(($(date +%s) - started)) s"
