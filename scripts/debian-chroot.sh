#!/usr/bin/env bash
# Builds Nixer and runs the desktop suites (X11, Wayland, KDE, GNOME and the application's own)
# inside a Debian 13 (trixie) system of the tests' own, so that Qt 6.8, Plasma 6 and GNOME 48 are
# tested on any Debian machine, as Debian's packaging tools test in chroots.
#   scripts/debian-chroot.sh                 the desktop suites
#   scripts/debian-chroot.sh -- COMMAND...   COMMAND instead, in the copied checkout (as root)
#
# Run it as root (chroot and mounts). The system is made with debootstrap from the Debian mirror
# this machine's apt uses, with the test group's packages (scripts/setup.sh test) installed, once
# per package list: it is kept in /var/cache/nixer-chroot/ and, when the list changes, brought up
# to it (what the list adds is installed; nothing is removed).
# Each run works on a copy-on-write layer over it and a copy of this checkout (its files known to
# git, committed or not), and removes both, mounts first, however it ends.
# Runs may overlap: a lock on the cache keeps a run from changing or removing a system that
# another run stands on. Each run has a mount and process namespace of its own, so its mounts
# are never seen outside it and end with it, whatever ends it.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/.."

suite=trixie
labels='x11|wayland|kde|gnome|app'
cache=/var/cache/nixer-chroot
usage() { echo "usage: $0 [-- COMMAND...]" >&2; exit 2; }
arguments=("$@")
command=()
if (($#)); then
    [ "$1" = -- ] && [ $# -ge 2 ] || usage
    shift
    command=("$@")
fi
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root (chroot and mounts)" >&2; exit 2; }

# Started again in namespaces of its own: mounts made there never propagate to the host, and the
# script is process 1 of its process namespace, so when it ends, by a signal as well (SIGKILL
# included), the kernel ends everything it started there and every mount goes with the namespace.
# This outer part hands its signals on (unshare ignores INT and TERM), and takes the whole
# namespace with it when killed itself: unshare gets SIGKILL then, and with it the script inside.
if [ "${NIXER_CHROOT_NAMESPACE:-}" != 1 ] || [ "$$" -ne 1 ]; then
    # Inside a chroot whose root is no mount point the root's propagation cannot be changed; the
    # mounts are then left as they are and only this script's own unmounting removes them.
    propagation=private
    unshare --mount --propagation private true 2>/dev/null || propagation=unchanged
    setpriv --pdeathsig KILL unshare --mount --propagation "$propagation" --pid --fork --kill-child --mount-proc \
        env NIXER_CHROOT_NAMESPACE=1 "$self" ${arguments[@]+"${arguments[@]}"} &
    namespace=$!
    hand_on() { pkill "-$1" -P "$namespace" 2>/dev/null || true; }
    trap 'hand_on INT' INT
    trap 'hand_on TERM' TERM
    trap 'hand_on HUP' HUP
    # A handed-on signal ends the wait early; the status is the one the script ends with.
    while :; do
        status=0
        wait "$namespace" || status=$?
        kill -0 "$namespace" 2>/dev/null || exit "$status"
    done
fi

# The Debian archive this machine's apt uses, and its security archive when it has one, from
# either form of apt's sources.
sources_uris() {
    sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n'
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
}
mirror=$(sources_uris | grep -E '/debian/?$' | head -n 1 | sed 's:/$::') || true
security=$(sources_uris | grep -E '/debian-security/?$' | head -n 1 | sed 's:/$::') || true
[ -n "$mirror" ] || { echo "$0: no Debian archive in this machine's apt sources" >&2; exit 1; }

# The base is named after what is in it, so a changed package list makes a new one.
key=$( { echo "$suite $mirror"; scripts/setup.sh --list test; } | sha256sum | cut -c1-16)
base=$cache/$suite-$key

# Three locks. $cache/lock, held alone, while a base is chosen, made or removed and while a work
# folder is made or removed. $base.lock, shared, by every run for as long as its overlay stands on
# $base: a base whose lock can be had alone is in use by no run, and can be moved or removed while
# $cache/lock is held. Each run's work folder has a lock of its own, held while the run lives.
mkdir -p "$cache"
exec 8>"$cache/lock"
flock 8

mount_system() {  # the kernel's file systems and fresh scratch space inside $1
    local root=$1
    mount --bind /proc "$root/proc"
    mount --bind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    chmod 1777 "$root/tmp" "$root/dev/shm"
    # As systemd-tmpfiles makes it at boot: X servers started as an ordinary user (XWayland under
    # GNOME Shell) cannot make it themselves.
    install -d -m 1777 "$root/tmp/.X11-unix"
}
# Ends whatever still runs inside $1 (a test's server left behind), then unmounts everything
# below it, deepest first.
release() {
    local root=$1 pid m
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
    done
    for m in $(findmnt -rn -o TARGET | grep -E "^$root(/|$)" | sort -r); do
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done
    ! findmnt -rn -o TARGET | grep -qE "^$root(/|$)"
}
in_root() {  # runs a command in the system at $1 with a clean environment
    local root=$1
    shift
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# No run stands on the base $1 (the caller holds $cache/lock, so none can start to).
idle() {
    [ ! -e "$1.lock" ] || flock -xn "$1.lock" true
}
make_base() {
    local part=$base.part earlier
    command -v debootstrap >/dev/null || { echo "$0: debootstrap is missing (scripts/setup.sh test)" >&2; exit 1; }
    release "$part" || true
    rm -rf --one-file-system "$part"
    # The base of an earlier list, when there is one, only needs what the list adds. One no run
    # stands on is taken over; one in use is copied, and stays for the runs on it.
    earlier=$(find "$cache" -mindepth 1 -maxdepth 1 -type d -name "$suite-*" ! -name '*.part' | head -n 1) || true
    if [ -n "$earlier" ] && [ -x "$earlier/bin/bash" ]; then
        echo "Bringing the Debian $suite system up to the changed package list in $base..."
        if idle "$earlier"; then
            mv "$earlier" "$part"
            rm -f "$earlier.lock"
        else
            cp -a --reflink=auto "$earlier" "$part"
        fi
    else
        echo "Making a Debian $suite system with the test packages in $base (once per package list)..."
        mkdir -p "$part"
        debootstrap --variant=minbase --include=ca-certificates "$suite" "$part" "$mirror" >"$base.log" 2>&1 \
            || { echo "$0: debootstrap failed, see $base.log" >&2; exit 1; }
        {
            printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$suite" "$suite"
            [ -z "$security" ] || printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
        } >"$part/etc/apt/sources.list.d/debian.sources"
        rm -f "$part/etc/apt/sources.list"
    fi
    cp scripts/setup.sh "$part/root/setup.sh"
    trap 'release "$part" || true' EXIT
    mount_system "$part"
    # ccache keeps the compiled objects between runs, in a cache of this system's own compiler.
    in_root "$part" sh -c 'apt-get update -q && apt-get install -y -q --no-install-recommends ccache' >>"$base.log" 2>&1 \
        && in_root "$part" /root/setup.sh test >>"$base.log" 2>&1 \
        || { echo "$0: installing the test packages failed, see $base.log" >&2; exit 1; }
    in_root "$part" apt-get clean
    release "$part"
    trap - EXIT
    rm "$part/root/setup.sh"
    mv "$part" "$base"
    # Logs of earlier package lists are of no further use, nor are their bases once no run
    # stands on them.
    for old in "$cache/$suite"-*.log; do
        [ "$old" = "$base.log" ] || rm -f "$old"
    done
    for old in "$cache/$suite"-*; do
        [ -d "$old" ] && [ "$old" != "$base" ] && [ "$old" = "${old%.part}" ] && idle "$old" || continue
        rm -rf --one-file-system "$old"
        rm -f "$old.lock"
    done
}
[ -x "$base/bin/bash" ] || make_base
# This run stands on $base until it ends: the lock goes with the last process holding it.
exec 9>"$base.lock"
flock -s 9
# The work folders of runs killed before their clean-up (their mounts went with their namespace):
# no run holds their lock.
for old in "$cache"/run.*; do
    [ -d "$old" ] && flock -xn "$old.lock" true || continue
    rm -rf --one-file-system "$old"
    rm -f "$old.lock"
done
work=$(mktemp -d "$cache/run.XXXXXX")
exec 7>"$work.lock"
flock 7
flock -u 8
exec 8>&-

root=$work/root
finish() {
    trap '' INT TERM HUP  # the clean-up is not cut short by a second signal
    release "$root" || echo "$0: $root still has mounts; left in place" >&2
    findmnt -rn -o TARGET | grep -qE "^$work(/|$)" || rm -rf --one-file-system "$work" "$work.lock"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP
mkdir -p "$work/upper" "$work/scratch" "$root" "$cache/ccache-$suite"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/scratch" "$root"
mount_system "$root"
mkdir -p "$root/var/cache/ccache"
mount --bind "$cache/ccache-$suite" "$root/var/cache/ccache"

# The checkout as it is, without its build trees.
mkdir -p "$root/root/nixer"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard \
        | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
        | tar --null -T - -cf - | tar -xf - -C "$root/root/nixer"
else
    tar --exclude='./build*' -cf - . | tar -xf - -C "$root/root/nixer"
fi

if ((${#command[@]} == 0)); then
    command=(sh -c "cmake --preset default && cmake --build --preset default -j$(nproc) \
        && ctest --preset default -j$(nproc) -L '$labels'")
fi
echo "In Debian $suite: ${command[*]}"
# In the background, so that a signal ends the wait at once and the clean-up runs.
in_root "$root" CCACHE_DIR=/var/cache/ccache CCACHE_BASEDIR=/root/nixer CMAKE_CXX_COMPILER_LAUNCHER=ccache \
    sh -c 'cd /root/nixer && exec "$@"' debian-chroot "${command[@]}" <&0 &
status=0
wait $! || status=$?
echo "Exit status in Debian $suite: $status"
exit "$status"
