#!/bin/sh
# What the Windows installer holds, read from its tables with msiinfo (no Windows program runs):
#   msi-tables.sh MSI ARCH VERSION PUBLISHER LICENSE OBJDUMP WORK_DIR
# ARCH is x64 or x86. Each row below is a table and a line that must stand in it; then the rows
# that must not, the package's summary and the Nixer.exe it carries.
set -eu
msi=$1
arch=$2
version=$3
publisher=$4
license=$5
objdump=$6
work=$(realpath -m "$7")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -f "$msi" ] || fail "no $msi (is wixl installed?)"
rm -rf "$work"
mkdir -p "$work"

case "$arch" in
x64) template='x64;1033' component=260 exe_format=pei-x86-64 ;;  # 256: a 64-bit component
x86) template='Intel;1033' component=4 exe_format=pei-i386 ;;
*) fail "unknown architecture $arch" ;;
esac
# Every installed copy of Nixer is found by this code: a new one would leave them behind.
upgrade_code='{9EF40982-ED49-4F86-BECE-9D8355CD992E}'
# Earlier versions and this same one (a rebuild has another product code) are removed:
# MigrateFeatures (1) with VersionMaxInclusive (512). Newer ones are only detected (2).
# The version as a pattern: its dots are dots.
v=$(printf '%s' "$version" | sed 's/\./\\./g')
tab=$(printf '\t')

status=0
while IFS="$tab" read -r table line; do
    [ -n "$table" ] || continue
    # msiinfo ends its lines in CR LF.
    msiinfo export "$msi" "$table" | tr -d '\r' >"$work/$table.idt"
    [ -s "$work/$table.idt" ] || fail "msiinfo cannot read the table $table"
    if ! grep -Eq "^$line\$" "$work/$table.idt"; then
        echo "FAIL: $table has no row $line" >&2
        status=1
    fi
done <<EOF
Property	ProductName	Nixer
Property	ProductVersion	$v
Property	Manufacturer	$publisher
Property	UpgradeCode	\\$upgrade_code
Directory	UserProgramsFolder	LocalAppDataFolder	Programs
Directory	INSTALLDIR	UserProgramsFolder	Nixer
File	NixerExe	Program	Nixer\\.exe	[0-9]+	.*
File	NixerCom	Program	Nixer\\.com	[0-9]+	.*
File	License	Program	License\\.txt	[0-9]+	.*
Component	Program	\\{[0-9A-F-]+\\}	INSTALLDIR	$component		[A-Za-z0-9]+
Component	StartMenuShortcut	\\{[0-9A-F-]+\\}	ProgramMenuFolder	$component		[A-Za-z0-9]+
Shortcut	NixerShortcut	ProgramMenuFolder	Nixer	StartMenuShortcut	\\[INSTALLDIR\\]Nixer\\.exe	.*	INSTALLDIR	.*
Upgrade	\\$upgrade_code		$v		513		WIX_UPGRADE_DETECTED
Upgrade	\\$upgrade_code	$v			2		WIX_DOWNGRADE_DETECTED
InstallExecuteSequence	RemoveExistingProducts		[0-9]+
LaunchCondition	NOT WIX_DOWNGRADE_DETECTED	.+
RemoveFile	RemoveInstallDir	Program		INSTALLDIR	2
EOF

# A per-machine install would set ALLUSERS; per user it stays unset.
if grep -q '^ALLUSERS' "$work/Property.idt"; then
    echo "FAIL: the package sets ALLUSERS: $(grep '^ALLUSERS' "$work/Property.idt")" >&2
    status=1
fi
# The folder alone is removed, and only when empty: no row names a file, so the user's Nixer.ini stays.
removed=$(tail -n +4 "$work/RemoveFile.idt" | awk -F "$tab" '$3 != ""')
if [ -n "$removed" ]; then
    echo "FAIL: the uninstall removes files by name: $removed" >&2
    status=1
fi

msiinfo export "$msi" _SummaryInformation | tr -d '\r' >"$work/summary.idt"
grep -qx "7${tab}${template}" "$work/summary.idt" || {
    echo "FAIL: the package is not for $template: $(grep '^7' "$work/summary.idt")" >&2
    status=1
}
# Word count bit 8: no elevated privileges needed, so Windows asks for no administrator.
word_count=$(awk -F "$tab" '$1 == 15 { print $2 }' "$work/summary.idt")
[ $((${word_count:-0} & 8)) -eq 8 ] || {
    echo "FAIL: the package asks for elevation (word count ${word_count:-none})" >&2
    status=1
}

mkdir "$work/files"
msiextract -C "$work/files" "$msi" >/dev/null || fail "msiextract cannot unpack $msi"
"$objdump" -f "$work/files/Programs/Nixer/Nixer.exe" | grep -q "file format $exe_format" ||
    fail "Nixer.exe is not a $exe_format program"
"$objdump" -p "$work/files/Programs/Nixer/Nixer.com" | grep -q "Subsystem.*(Windows CUI)" ||
    fail "Nixer.com is not a console program"
cmp -s "$license" "$work/files/Programs/Nixer/License.txt" || fail "License.txt is not the licence"
[ $status -eq 0 ] || exit $status
echo "$(basename "$msi") ($(wc -c <"$msi") bytes): per-user, $template, Nixer.exe ($exe_format) and License.txt"
