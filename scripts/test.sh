#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzzer.
#   scripts/test.sh            all of it
#   scripts/test.sh --quick    the suite in the default build only
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "usage: $0 [--quick]" >&2; exit 2; }
scripts/setup.sh test

run_suite() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j"$(nproc)"
    ctest --preset "$1" -j"$(nproc)"
}

run_suite default
$quick && exit 0
run_suite sanitize
NIXER_SETUP_DONE=1 scripts/fuzz.sh 20
