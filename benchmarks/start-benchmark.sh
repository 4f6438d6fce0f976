#!/bin/sh
# Nixer's start cost as whole processes against a minimal Qt Widgets window (nixer_minimal_window),
# side by side, on a private Xvfb under openbox:
#   start-benchmark.sh BUILD_DIR [RUNS]
# Nixer runs from a copy of its executable beside a Nixer.ini with ExitTime=1, so both end after a
# second; each pair runs in turn at 100 % and 200 % (QT_SCALE_FACTOR), then `Nixer --list` alone.
# Prints the median CPU time (user + system) and peak resident memory of RUNS (9) runs each, and
# the medians of the pairs' ratios, which hold when the machine's speed drifts between runs.
set -eu

build=$(realpath "$1")
runs=${2:-9}
minimal="$build/benchmarks/nixer_minimal_window"
. "$(dirname "$0")/x11-display.sh"

for program in "$build/app/Nixer" "$minimal"; do
    [ -x "$program" ] || { echo "Build $program first (see the README's benchmark section)." >&2; exit 1; }
done
mkdir "$work/nixer"
cp "$build/app/Nixer" "$work/nixer/Nixer"
nixer="$work/nixer/Nixer"
ini() { printf '[Setting]\nExitTime=1\n' >"$work/nixer/Nixer.ini"; }

start_xvfb -screen 0 1920x1080x24
openbox >/dev/null 2>&1 &
pids="$pids $!"
wait_for xprop -root _NET_SUPPORTING_WM_CHECK

# One run: "CPU_SECONDS PEAK_KIB" appended to the file named first, from the kernel's own account of
# the finished process (wait4), to the microsecond.
one_run() {
    out=$1
    shift
    python3 -c '
import os, sys
pid = os.fork()
if pid == 0:
    quiet = os.open(os.devnull, os.O_WRONLY)
    os.dup2(quiet, 1)
    os.dup2(quiet, 2)
    os.execvp(sys.argv[1], sys.argv[1:])
usage = os.wait4(pid, 0)[2]
print("%.6f %d" % (usage.ru_utime + usage.ru_stime, usage.ru_maxrss))
' "$@" >>"$out"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column_median() { awk -v c="$2" '{ print $c }' "$1" | median; }
# Ratio of each run in A to the run of the same pair in B, column C.
ratio_median() {
    paste -d' ' "$1" "$2" | awk -v c="$3" '{ print $c / $(c + 2) }' | median
}

echo "Whole-process medians of $runs runs, $(nproc) cores, load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-34s %10s %12s\n' "" "CPU" "peak RSS"
for scale in 1 2; do
    : >"$work/nixer-$scale"
    : >"$work/minimal-$scale"
    i=0
    # A warm-up pair, not counted: the files' pages and the fonts' caches are then warm for both.
    ini
    one_run "$work/warm" env QT_SCALE_FACTOR=$scale "$nixer"
    one_run "$work/warm" env QT_SCALE_FACTOR=$scale "$minimal"
    while [ "$i" -lt "$runs" ]; do
        ini
        one_run "$work/nixer-$scale" env QT_SCALE_FACTOR=$scale "$nixer"
        one_run "$work/minimal-$scale" env QT_SCALE_FACTOR=$scale "$minimal"
        i=$((i + 1))
    done
    for name in nixer minimal; do
        printf '  %-34s %8.1f ms %8.1f MiB\n' "$name, scale $scale" \
            "$(column_median "$work/$name-$scale" 1 | awk '{ print $1 * 1000 }')" \
            "$(column_median "$work/$name-$scale" 2 | awk '{ print $1 / 1024 }')"
    done
    printf '  %-34s %9.2f× %11.3f×\n' "Nixer ÷ minimal, scale $scale" \
        "$(ratio_median "$work/nixer-$scale" "$work/minimal-$scale" 1)" \
        "$(ratio_median "$work/nixer-$scale" "$work/minimal-$scale" 2)"
done

: >"$work/list"
one_run "$work/warm" "$nixer" --list
i=0
while [ "$i" -lt "$runs" ]; do
    one_run "$work/list" "$nixer" --list
    i=$((i + 1))
done
printf '  %-34s %8.1f ms %8.1f MiB\n' "Nixer --list" \
    "$(column_median "$work/list" 1 | awk '{ print $1 * 1000 }')" \
    "$(column_median "$work/list" 2 | awk '{ print $1 / 1024 }')"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
