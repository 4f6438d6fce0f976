# Sourced by the benchmark scripts: a work folder and a private Xvfb, both ended with the script.
#   start_xvfb [Xvfb option...]   starts it and exports its DISPLAY
#   wait_for COMMAND...           until COMMAND succeeds, at most about two minutes of tries
#   pids                          what the script started in the background, to be ended with it
work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

wait_for() {
    tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 1200 ] || { echo "gave up waiting for: $*" >&2; exit 1; }
        sleep 0.1
    done
}

start_xvfb() {
    Xvfb -displayfd 9 -nolisten tcp "$@" 9>"$work/display" 2>/dev/null &
    pids="$pids $!"
    wait_for grep -q '^[0-9]' "$work/display"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}
