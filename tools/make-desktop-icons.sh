#!/bin/sh
# Renders the PNG icons of the desktop entry from its SVG (rsvg-convert, Debian package
# librsvg2-bin). Run it after changing resources/desktop/moneycalc.svg and commit the PNGs.
set -eu
cd "$(dirname "$0")/../resources/desktop"
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" moneycalc.svg -o "icons/moneycalc-$size.png"
done
