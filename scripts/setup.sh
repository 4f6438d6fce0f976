#!/usr/bin/env bash
# Installs, when missing, the Debian packages Nixer needs.
#   scripts/setup.sh run     building Nixer and running it (on a private display when there is none)
#   scripts/setup.sh test    that, and everything the tests, sanitizers and fuzzers add
#   scripts/setup.sh --list run|test    prints the group's packages, one a line, and installs nothing
set -euo pipefail

usage() { echo "usage: $0 [--list] run|test" >&2; exit 2; }
list_only=false
if [ "${1:-}" = --list ]; then list_only=true; shift; fi
[ $# -eq 1 ] || usage

run_packages=(
    # cmake only recommends make, and recommends are not installed.
    cmake make g++ pkg-config
    qt6-base-dev libgl-dev qt6-wayland
    libxcb1-dev libx11-dev libx11-xcb-dev libwayland-dev
    fonts-ipafont-gothic
    # The catalogues (msgfmt, xgettext) and Qt's own texts in the user's language.
    gettext qt6-translations-l10n
    # The program icon's sizes and its Windows .ico, rendered from its SVG at build time.
    librsvg2-bin icoutils
    # A private display when there is none, and its screenshot.
    xvfb openbox xdotool imagemagick
    # The Debian package (cmake --preset deb): Debian's build flags and the computed dependencies.
    dpkg-dev file
)
test_packages=(
    libgtest-dev
    # Sanitizers and fuzzers.
    clang libclang-rt-dev
    # Real X clients and tools the X11 tests drive; wmctrl is what the console benchmark compares.
    xterm x11-utils x11-apps wmctrl
    desktop-file-utils
    # The Debian package's checks.
    lintian appstream
    # A real X session manager for the session tests is built on the library clients use.
    libsm-dev
    # A headless wlroots compositor with XWayland and a terminal for the Wayland tests.
    sway xwayland foot
    # A headless KWin and its session bus for the Plasma tests.
    kwin-wayland dbus-daemon qdbus-qt5 wayland-utils
    # A headless GNOME Shell with its settings store, and gjs for the extension's module form.
    gnome-shell mutter gjs libglib2.0-bin dconf-gsettings-backend dconf-service
    # The accessibility bus and its Python client, for the screen-reader test of the windows.
    at-spi2-core python3-pyatspi
    # A sandbox made as Flatpak makes one, for the extension's refusal of sandboxed callers.
    bubblewrap
    # The Windows builds (mingw-w64, GoogleTest's sources) and Wine for their tests; never wine32
    # or any other i386 package.
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine64 wine
    # The Windows installer (MSI) is built with wixl and its tables read with msitools.
    wixl msitools
    # Wine's own fonts draw the frames' buttons and captions; the Japanese locale makes Wine show
    # the windows' Japanese captions rather than question marks.
    fonts-wine locales
    # A Debian 13 system of the tests' own, for today's desktops (scripts/debian-chroot.sh).
    debootstrap
)

case "$1" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) usage ;;
esac
if $list_only; then printf '%s\n' "${packages[@]}"; exit 0; fi

# As root, or through sudo; sudo's env_reset drops the caller's environment, so what the commands
# need is set by `env` on their own side of it.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The locales the tests run their users in: Japanese and English (each language's window tests,
# Wine's UI language) and German (a language without a catalogue). locale-gen runs only when one
# is missing.
if [ "$1" = test ]; then
    generate=false
    for name in ja_JP en_US de_DE; do
        locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$" && continue
        echo "Generating the $name.UTF-8 locale"
        as_root sed -i "s/^# *\($name\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$name\.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        generate=true
    done
    if $generate; then as_root locale-gen; fi
fi
