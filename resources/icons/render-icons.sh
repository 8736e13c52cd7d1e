#!/usr/bin/env bash
# Renders the PNG sizes and the Windows .ico from quorlin.svg. Run after changing the SVG;
# the outputs are committed, so building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
# The sizes are listed once, for the build and for this script, in IconSizes.cmake.
sizes=$(sed -n 's/^set(QUORLIN_ICON_SIZES \(.*\))$/\1/p' IconSizes.cmake)
for size in $sizes; do
    rsvg-convert -w "$size" -h "$size" quorlin.svg -o "quorlin-$size.png"
done
python3 make-ico.py quorlin.ico quorlin-16.png quorlin-24.png quorlin-32.png quorlin-48.png quorlin-256.png
