#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, a short run of each fuzzer, the Windows
# builds' tests under Wine, and the desktop suites again in a Debian 13 system of their own.
#   scripts/test.sh            all of it
#   scripts/test.sh --quick    the suite in the default build only
#   scripts/test.sh --windows  the Windows builds and their tests under Wine only
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
windows_only=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    --windows) windows_only=true ;;
    *) echo "usage: $0 [--quick|--windows]" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "usage: $0 [--quick|--windows]" >&2; exit 2; }
scripts/setup.sh test

run_suite() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j"$(nproc)"
    ctest --preset "$1" -j"$(nproc)"
}

# --- Windows -------------------------------------------------------------------------------
# Cross-built with mingw-w64: the 64-bit build with every test under Wine (in a prefix inside
# build-win64, which the tests make and end themselves), the 32-bit build compiled and linked,
# and its MSI's tables read.
run_windows() {
    cmake --preset windows-x64
    cmake --build --preset windows-x64 -j"$(nproc)"
    ctest --preset windows-x64 -j"$(nproc)"
    cmake --preset windows-x86
    cmake --build --preset windows-x86 -j"$(nproc)"
    ctest --preset windows-x86
}
if $windows_only; then
    run_windows
    exit 0
fi
# -------------------------------------------------------------------------------------------

run_suite default
$quick && exit 0
run_suite sanitize
NIXER_SETUP_DONE=1 scripts/fuzz.sh 20
run_windows

# --- Today's desktops ----------------------------------------------------------------------
# The desktop suites in Debian 13 (Qt 6.8, Plasma 6, GNOME 48), made with debootstrap. On
# Debian 13 itself the runs above already were that; another system has no Debian mirror to
# make it from.
. /etc/os-release
if [ "${ID:-}" != debian ]; then
    echo "Not Debian: the desktop suites in Debian 13 are left out."
elif [ "${VERSION_ID:-}" = 13 ]; then
    echo "This is Debian 13: the desktop suites above already ran on it."
else
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo scripts/debian-chroot.sh
fi
