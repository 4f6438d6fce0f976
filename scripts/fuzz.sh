#!/usr/bin/env bash
# Builds the settings-file fuzzers with clang and runs each for a bounded time.
#   scripts/fuzz.sh            about 20 seconds a target
#   scripts/fuzz.sh 3600       an hour a target
# Inputs that fail are saved as build-fuzz/artifacts/<target>-crash-*; new coverage stays in
# build-fuzz/corpus/ (copy what is worth keeping into tests/fuzz/corpus/).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-20}" in
    *[!0-9]* | "") echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
seconds="${1:-20}"
# scripts/test.sh has installed everything already.
[ -n "${NIXER_SETUP_DONE:-}" ] || scripts/setup.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
mkdir -p build-fuzz/artifacts
for target in IntConvFuzz IniReadFuzz IniWriteFuzz; do
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    echo "fuzzing $target for ${seconds}s"
    "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=0 \
        -artifact_prefix="build-fuzz/artifacts/$target-" "$corpus" "tests/fuzz/corpus/$target" 2>&1 |
        grep -E '^(Done|==[0-9]+==ERROR|SUMMARY)|deadly signal' || true
    if ls "build-fuzz/artifacts/$target-"* >/dev/null 2>&1; then
        echo "fuzz: $target found a failing input: $(ls build-fuzz/artifacts/$target-*)" >&2
        exit 1
    fi
done
echo "fuzz: no failing input found"
