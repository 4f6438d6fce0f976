#!/usr/bin/env bash
# Renders the program icon's PNGs from its SVG source and packs them, with two larger renders for
# screens above 96 dpi, into the Windows icon; run after editing icons/nixer.svg.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick. The results are committed so a build needs
# no renderer.
set -euo pipefail
[ $# -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
cd "$(dirname "$0")/../icons"
for size in 16 32; do
    rsvg-convert --width "$size" --height "$size" nixer.svg --output "nixer-$size.png"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 24 48; do
    rsvg-convert --width "$size" --height "$size" nixer.svg --output "$work/nixer-$size.png"
done
# 16 and 32 are the very images the other front ends show; 24 and 48 serve 150 % without blur.
convert nixer-16.png "$work/nixer-24.png" nixer-32.png "$work/nixer-48.png" nixer.ico
