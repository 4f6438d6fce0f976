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
    gnome-shell mutter gjs dbus-daemon libglib2.0-bin dconf-gsettings-backend dconf-service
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
