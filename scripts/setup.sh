#!/usr/bin/env bash
# Installs what building, running and testing Nixer needs, when it is missing (Debian).
set -euo pipefail

packages=(
    cmake g++ clang libclang-rt-14-dev pkg-config
    qt6-base-dev libgl-dev
    libxcb1-dev libx11-dev libx11-xcb-dev
    libgtest-dev
    fonts-ipafont-gothic
    xvfb openbox xterm xdotool x11-utils x11-apps imagemagick
    desktop-file-utils librsvg2-bin
    libwayland-dev qt6-wayland
    sway xwayland foot
    # Windows: cross compilers and Wine for the tests (never wine32 or any i386 package).
    wine64 wine g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ---- Windows front end under Wine's X11 driver (the end-to-end run and its screenshot) ----
# Wine's own fonts draw the frames' buttons and captions; the Japanese locale is what makes Wine
# show the windows' Japanese captions rather than question marks.
win_ui_missing=()
for p in fonts-wine locales; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || win_ui_missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ((${#win_ui_missing[@]})); then
    echo "Installing: ${win_ui_missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${win_ui_missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "Generating the ja_JP.UTF-8 locale"
    $sudo sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen
fi
