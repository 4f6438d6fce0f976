#!/bin/sh
# Runs the Windows sweep benchmark under Wine, in the tests' prefix of build-win64, and ends
# that prefix's wineserver afterwards. Build it first:
#   cmake --preset windows-x64 -DNIXER_BUILD_BENCHMARKS=ON
#   cmake --build build-win64 --target nixer_win32_benchmark nixer_win32_view_benchmark
set -eu
cd "$(dirname "$0")/.."
build=build-win64
if [ ! -f "$build/benchmarks/nixer_win32_benchmark.exe" ]; then
    echo "Build the benchmark first (see the top of $0)." >&2
    exit 1
fi
prefix=$PWD/$build/wine-prefix
tests/win32/wine-prefix.sh setup "$prefix"
trap 'tests/win32/wine-prefix.sh cleanup "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all
nixer_exe=$(find "$build/app" -maxdepth 1 -name Nixer.exe 2>/dev/null | head -n 1)
set -- "$(winepath -w "$build/tests/platform/win32/TestWindows.exe")"
[ -n "$nixer_exe" ] && set -- "$@" "$(winepath -w "$nixer_exe")"
/usr/bin/wine "$build/benchmarks/nixer_win32_benchmark.exe" "$@" </dev/null
if [ -f "$build/benchmarks/nixer_win32_view_benchmark.exe" ]; then
    echo
    /usr/bin/wine "$build/benchmarks/nixer_win32_view_benchmark.exe" </dev/null
fi
