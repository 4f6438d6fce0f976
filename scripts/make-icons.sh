#!/usr/bin/env bash
# Renders the program icon's PNGs from its SVG source; run after editing icons/nixer.svg.
# Needs rsvg-convert (librsvg2-bin). The PNGs are committed so a build needs no renderer.
set -euo pipefail
[ $# -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
cd "$(dirname "$0")/../icons"
for size in 16 32; do
    rsvg-convert --width "$size" --height "$size" nixer.svg --output "nixer-$size.png"
done
