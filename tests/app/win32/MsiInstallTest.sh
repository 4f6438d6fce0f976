#!/bin/sh
# The Windows installer under Wine, silently, in a Wine prefix this test makes and removes:
#   MsiInstallTest.sh MSI REBUILT_MSI NEWER_MSI NIXER_EXE LICENSE TEST_WINDOW_EXE
# 1. `msiexec /i MSI /qn` puts Nixer.exe and License.txt in %LOCALAPPDATA%\Programs\Nixer, a
#    shortcut in the user's Start menu and Nixer among the user's installed programs.
# 2. Started as the shortcut starts it, on an Xvfb, Nixer closes a matching window, leaves a bystander,
#    ends by itself and writes its Nixer.ini in that folder.
# 3. With that folder closed to writing, Nixer reads its Nixer.ini there and saves to
#    %APPDATA%\Nixer\Nixer.ini instead.
# 4. REBUILT_MSI (the same version, another product code) replaces it in place: one entry. Then
#    NEWER_MSI does: one entry, the newer version; MSI then refuses to go back.
# 5. `msiexec /x … /qn` removes the program, the shortcut and the entry, and keeps Nixer.ini.
# Run as root, Wine runs as `nobody`, whose folders a closed folder really refuses.
set -eu
. "$(dirname "$(realpath "$0")")/x11-wine.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/nixer-msi-XXXXXX")
chmod 755 "$work"
mkdir "$work/home" "$work/prefix"
# Copies the user of the prefix can read, wherever the build tree is.
cp "$1" "$work/Nixer.msi"
cp "$2" "$work/Nixer-rebuilt.msi"
cp "$3" "$work/Nixer-newer.msi"
cp "$6" "$work/window.exe"
nixer=$4
license=$5
export WINEPREFIX="$work/prefix" HOME="$work/home"
# No .NET or HTML engine is needed, and Wine's menu entries for the shortcut stay out of the
# desktop's menus.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$work/home" "$work/prefix"
    wine_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
fi
finish() {
    end_wine_and_xvfb
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM
cd "$work"

start_xvfb "$work"
prepare_x11_prefix

# Paths both ways, and a value of the prefix's registry.
unix_path() { wine_user winepath -u "$1" 2>/dev/null; }
windows_path() { wine_user winepath -w "$1" 2>/dev/null; }
windows_variable() { wine_user wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
registry() { wine_user wine reg query "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# reg tells a missing key on its standard output, and by its status.
no_key() { ! wine_user wine reg query "$1" </dev/null >/dev/null 2>&1; }
registry_value() { registry "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
msiexec() { wine_user timeout 120 wine msiexec "$@" </dev/null >/dev/null 2>&1; }
property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }

local_app_data=$(unix_path "$(windows_variable LOCALAPPDATA)")
app_data=$(unix_path "$(windows_variable APPDATA)")
[ -d "$local_app_data" ] && [ -d "$app_data" ] || fail "Wine names no LOCALAPPDATA or APPDATA folder"
folder="$local_app_data/Programs/Nixer"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Nixer.lnk"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
old_code=$(property "$work/Nixer.msi" ProductCode)
rebuilt_code=$(property "$work/Nixer-rebuilt.msi" ProductCode)
new_code=$(property "$work/Nixer-newer.msi" ProductCode)
old_version=$(property "$work/Nixer.msi" ProductVersion)
new_version=$(property "$work/Nixer-newer.msi" ProductVersion)
publisher=$(property "$work/Nixer.msi" Manufacturer)
# Products installed for this user alone are registered under HKCU, those for all users under HKLM.
products_of_user() { registry 'HKCU\Software\Microsoft\Installer\Products' /s | grep -c 'ProductName *REG_SZ *Nixer$' || true; }
products_of_machine() { registry 'HKLM\Software\Classes\Installer\Products' /s | grep -c 'ProductName *REG_SZ *Nixer$' || true; }

# 1. Installed.
msiexec /i "$(windows_path "$work/Nixer.msi")" /qn || fail "msiexec /i ended with status $?"
[ "$(ls "$folder" | tr '\n' ' ')" = "License.txt Nixer.com Nixer.exe " ] || fail "the folder holds: $(ls "$folder" | tr '\n' ' ')"
cmp -s "$nixer" "$folder/Nixer.exe" || fail "the installed Nixer.exe is not the one built"
cmp -s "$license" "$folder/License.txt" || fail "the installed License.txt is not the licence"
[ -f "$shortcut" ] || fail "no shortcut at $shortcut"
[ "$(registry_value "$uninstall\\$old_code" DisplayName)" = Nixer ] || fail "no entry $old_code among the installed programs"
[ "$(registry_value "$uninstall\\$old_code" DisplayVersion)" = "$old_version" ] || fail "the entry does not show version $old_version"
[ "$(registry_value "$uninstall\\$old_code" Publisher)" = "$publisher" ] || fail "the entry does not name the publisher $publisher"
[ "$(products_of_user)" = 1 ] || fail "Nixer is not registered for this user alone"
[ "$(products_of_machine)" = 0 ] || fail "Nixer is registered for all users"
echo "ok: installed in $folder with its shortcut and entry, version $old_version"

# 2. The program the shortcut starts (Wine's `start /wait` does not wait for a shortcut's
# program, so it is started by its path): the sweep, the automatic exit after the default 5
# seconds and Nixer.ini written beside Nixer.exe.
program="$(windows_path "$folder")\\Nixer.exe"
strings -a "$shortcut" | grep -qxF "$program" || fail "the shortcut does not start $program"
sweep_ends_by_itself "$work/window.exe" "$program"
printf '[Setting]\r\nExitTime=5\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n' >"$work/expected.ini"
cmp "$work/expected.ini" "$folder/Nixer.ini" || {
    od -c "$folder/Nixer.ini" >&2 || true
    fail "the installed Nixer did not write its Nixer.ini beside Nixer.exe"
}
echo "ok: started as its shortcut starts it, it swept, ended by itself and wrote $folder/Nixer.ini"

# 3. The folder closed to writing: what Nixer finds there are the defaults, it saves to the user's
# own file. The user must really be refused (root is not).
printf '[Setting]\r\nExitTime=1\r\n[Kept]\r\nline=1\r\n' >"$folder/Nixer.ini"
cp "$folder/Nixer.ini" "$work/beside.ini"
chmod a-w "$folder"
if wine_user sh -c 'touch "$1/probe"' sh "$folder" 2>/dev/null; then
    fail "the closed folder can still be written by Wine's user $(wine_user id -un)"
fi
status=0
wine_user timeout 90 wine "$folder/Nixer.exe" </dev/null >/dev/null 2>&1 || status=$?
chmod u+w "$folder"
[ "$status" -eq 0 ] || fail "Nixer in the closed folder ended with status $status"
cmp -s "$work/beside.ini" "$folder/Nixer.ini" || fail "Nixer.ini beside Nixer.exe changed"
user_ini="$app_data/Nixer/Nixer.ini"
[ -f "$user_ini" ] || fail "no $user_ini"
grep -q '^ExitTime=1' "$user_ini" && grep -q '^line=1' "$user_ini" && grep -q '^Width=' "$user_ini" ||
    fail "the user's Nixer.ini did not start from the one beside Nixer.exe: $(od -c "$user_ini")"
echo "ok: in a folder it cannot write, Nixer saved to %APPDATA%\\Nixer\\Nixer.ini"

# 4. A rebuild of the same version over it, then the newer version, then the older one refused.
[ "$(property "$work/Nixer-rebuilt.msi" ProductVersion)" = "$old_version" ] || fail "the rebuild is not version $old_version"
[ "$rebuilt_code" != "$old_code" ] || fail "the rebuild has the same product code $old_code"
msiexec /i "$(windows_path "$work/Nixer-rebuilt.msi")" /qn || fail "msiexec /i of the rebuild ended with status $?"
[ "$(registry_value "$uninstall\\$rebuilt_code" DisplayVersion)" = "$old_version" ] || fail "no entry for the rebuild $rebuilt_code"
no_key "$uninstall\\$old_code" || fail "the entry of the first build $old_code stayed beside the rebuild's"
[ "$(products_of_user)" = 1 ] || fail "$(products_of_user) Nixer products are registered after the rebuild"
[ -f "$folder/Nixer.exe" ] || fail "the rebuild left no Nixer.exe"
cmp -s "$work/beside.ini" "$folder/Nixer.ini" || fail "the rebuild changed Nixer.ini"
echo "ok: a rebuild of version $old_version replaced it in place"

msiexec /i "$(windows_path "$work/Nixer-newer.msi")" /qn || fail "msiexec /i of the newer version ended with status $?"
[ "$(registry_value "$uninstall\\$new_code" DisplayVersion)" = "$new_version" ] || fail "no entry for version $new_version"
no_key "$uninstall\\$rebuilt_code" || fail "the entry of version $old_version stayed"
[ "$(products_of_user)" = 1 ] || fail "$(products_of_user) Nixer products are registered after the upgrade"
[ -f "$folder/Nixer.exe" ] || fail "the upgrade left no Nixer.exe"
cmp -s "$work/beside.ini" "$folder/Nixer.ini" || fail "the upgrade changed Nixer.ini"
if msiexec /i "$(windows_path "$work/Nixer.msi")" /qn; then
    fail "the older version was installed over the newer"
fi
[ "$(registry_value "$uninstall\\$new_code" DisplayVersion)" = "$new_version" ] || fail "the older installer changed the entry"
echo "ok: version $new_version replaced $old_version in place; $old_version was refused over it"

# 5. Removed, all but the user's settings.
msiexec /x "$(windows_path "$work/Nixer-newer.msi")" /qn || fail "msiexec /x ended with status $?"
[ ! -e "$folder/Nixer.exe" ] || fail "Nixer.exe stayed"
[ ! -e "$folder/License.txt" ] || fail "License.txt stayed"
[ ! -e "$shortcut" ] || fail "the shortcut stayed"
no_key "$uninstall\\$new_code" || fail "the entry stayed among the installed programs"
[ "$(products_of_user)" = 0 ] || fail "Nixer is still registered"
no_key 'HKCU\Software\Nixer' || fail "the installer's values under HKCU\\Software\\Nixer stayed"
cmp -s "$work/beside.ini" "$folder/Nixer.ini" || fail "the uninstall removed or changed Nixer.ini"
[ -f "$user_ini" ] || fail "the uninstall removed the user's %APPDATA%\\Nixer\\Nixer.ini"
echo "ok: uninstalled; Nixer.ini beside it and in %APPDATA% kept"
