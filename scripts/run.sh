#!/usr/bin/env bash
# Installs what is missing, builds Nixer and starts it. Without a display, Nixer runs on a
# private virtual display and a screenshot of it is saved.
set -euo pipefail
[ $# -eq 0 ] || { echo "usage: $0  (Nixer takes no arguments)" >&2; exit 2; }
cd "$(dirname "$0")/.."
scripts/setup.sh run
# The tests need the test group's packages (scripts/test.sh); building Nixer does not.
cmake --preset default -DNIXER_BUILD_TESTS=OFF
cmake --build --preset default -j"$(nproc)" --target nixer
exe="$PWD/build/app/Nixer"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$exe"
fi

echo "No display found: starting Nixer on a private virtual display."
shot="$PWD/build/nixer-screenshot.png"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" &
pids+=($!)
read -r -t 30 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
rm -f "$fifo"
export DISPLAY=":$number"
ready=$(mktemp -u)
# Nixer starts once openbox says it runs, so its window is managed from the start.
openbox --startup "touch $ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
rm -f "$ready"

"$exe" &
nixer=$!
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
timeout 15 xdotool search --sync --onlyvisible --name "^Nixer Version ${version//./\\.}\$" >/dev/null 2>&1 || echo "Nixer's window did not appear within 15 seconds" >&2
sleep 0.5  # let the first paint land before the picture is taken
import -window root "$shot" && echo "Screenshot of Nixer on display $DISPLAY: $shot"
echo "Nixer exits by itself after its delay (see Nixer.ini beside $exe); Ctrl+C stops it now."
wait "$nixer"
