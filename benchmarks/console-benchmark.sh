#!/bin/sh
# The console form as whole processes against the tools a script would otherwise use, over the
# same 1,000 windows (every tenth one's title holds the text) on a private Xvfb under openbox:
#   console-benchmark.sh BUILD_DIR [RUNS]
# Listing: `Nixer --list`, `wmctrl -l | grep -F`, `xdotool search --name`. Closing (fresh windows
# each run, not timed while they are made): `Nixer --close`, and wmctrl asked once per window that
# `wmctrl -l | grep -F` found. Prints the median wall time of RUNS (5) runs of each, side by side.
set -eu

build=$(realpath "$1")
runs=${2:-5}
nixer="$build/app/Nixer"
client="$build/tests/platform/x11/nixer_test_client"
text="Microsoft Internet Explorer"
. "$(dirname "$0")/x11-display.sh"

start_xvfb
# openbox's default placement looks for free room for each new window, which takes it minutes
# over 1,000 of them; placing each under the pointer maps them in seconds. Listing and closing
# do not depend on where the windows stand.
cat >"$work/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>UnderMouse</policy></placement>
</openbox_config>
EOF
openbox --config-file "$work/rc.xml" >/dev/null 2>&1 &
pids="$pids $!"
wait_for wmctrl -m

# Starts 1,000 windows and waits until they exist and the window manager lists them all.
client_pid=""
start_windows() {
    "$client" --generate 1000 10 >"$work/client.out" 2>/dev/null &
    client_pid=$!
    wait_for grep -qx ready "$work/client.out"
    # Every tool must see all 100 matching ones before a run is timed.
    all_seen() {
        [ "$("$nixer" --list | wc -l)" -eq 100 ] && [ "$(list_wmctrl | wc -l)" -eq 100 ]
    }
    wait_for all_seen
}
# The next client's windows take the same ids; openbox must have let go of every old window first,
# or it mistakes new windows for old ones and keeps a gone one in its list, which wmctrl then
# fails on. Its own list says when it has: wmctrl's empty output would also be such a failure.
end_windows() {
    kill "$client_pid" 2>/dev/null || true
    wait "$client_pid" 2>/dev/null || true
    wait_for no_windows
}
no_windows() { xprop -root _NET_CLIENT_LIST | grep -qv 0x; }

# Microseconds one run of the command takes, its output thrown away.
one_run() {
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
list_wmctrl() { wmctrl -l | grep -F "$text"; }
close_wmctrl() { wmctrl -l | grep -F "$text" | cut -d' ' -f1 | xargs -n1 wmctrl -i -c; }

start_windows
# What each found, to read beside its time.
found_xdotool=$(xdotool search --name "$text" | wc -l)
for name in nixer wmctrl xdotool; do : >"$work/list-$name"; done
i=0
while [ "$i" -lt "$runs" ]; do
    one_run "$nixer" --list >>"$work/list-nixer"
    one_run list_wmctrl >>"$work/list-wmctrl"
    one_run xdotool search --name "$text" >>"$work/list-xdotool"
    i=$((i + 1))
done
end_windows

ms() { median <"$work/$1" | awk '{ printf "%.1f ms", $1 / 1000 }'; }
echo "1,000 windows (100 matching) under openbox, median of $runs whole-process runs:"
printf '  %-44s %s\n' "list:  Nixer --list" "$(ms list-nixer)"
printf '  %-44s %s\n' "list:  wmctrl -l | grep -F" "$(ms list-wmctrl)"
printf '  %-44s %s (found %s)\n' "list:  xdotool search --name" "$(ms list-xdotool)" "$found_xdotool"

: >"$work/close-nixer"
: >"$work/close-wmctrl"
i=0
while [ "$i" -lt "$runs" ]; do
    start_windows
    one_run "$nixer" --close >>"$work/close-nixer"
    end_windows
    start_windows
    one_run close_wmctrl >>"$work/close-wmctrl"
    end_windows
    i=$((i + 1))
done

printf '  %-44s %s\n' "close: Nixer --close" "$(ms close-nixer)"
printf '  %-44s %s\n' "close: wmctrl -l | grep -F | wmctrl -i -c each" "$(ms close-wmctrl)"
