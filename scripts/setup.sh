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
