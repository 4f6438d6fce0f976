#!/bin/sh
# The Windows zip holds Nixer.exe, its console companion Nixer.com and ReadMe.txt at its root and
# nothing else, and both import only DLLs that Windows itself has (Wine's own builtin set stands in for them here).
#   package-test.sh BUILD_DIR OBJDUMP WORK_DIR
set -eu
build=$(realpath "$1")
objdump=$2
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
zip=$(ls "$work"/Nixer-*.zip)
mkdir unpacked
(cd unpacked && cmake -E tar xf "$zip")
listing=$(cd unpacked && find . -mindepth 1 | sort | tr '\n' ' ')
if [ "$listing" != "./Nixer.com ./Nixer.exe ./ReadMe.txt " ]; then
    echo "FAIL: $(basename "$zip") holds: $listing" >&2
    exit 1
fi
system_dlls=$(find /usr/lib/x86_64-linux-gnu/wine /usr/lib/wine -maxdepth 2 -iname '*.dll' -printf '%f\n' 2>/dev/null |
    tr '[:upper:]' '[:lower:]' | sort -u)
for program in Nixer.exe Nixer.com; do
    "$objdump" -p "unpacked/$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]'
done | sort -u >imports.txt
[ -s imports.txt ] || { echo "FAIL: no imports read from Nixer.exe" >&2; exit 1; }
status=0
while read -r dll; do
    if ! printf '%s\n' "$system_dlls" | grep -qxF "$dll"; then
        echo "FAIL: Nixer needs $dll, which Windows does not have" >&2
        status=1
    fi
done <imports.txt
echo "$(basename "$zip"): Nixer.exe ($(wc -c <unpacked/Nixer.exe) bytes), Nixer.com and ReadMe.txt; imports: $(tr '\n' ' ' <imports.txt)"
exit $status
