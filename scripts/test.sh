#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzzer.
#   scripts/test.sh            all of it
#   scripts/test.sh --quick    the suite in the default build only
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

run_suite() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j"$(nproc)"
    ctest --preset "$1" -j"$(nproc)"
}

run_suite default
[ "${1:-}" = "--quick" ] && exit 0
run_suite sanitize
scripts/fuzz.sh 20
