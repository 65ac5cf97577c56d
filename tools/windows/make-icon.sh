#!/usr/bin/env bash
# Makes app/dumol.ico, the icon of the Windows programs, from app/dumol.svg,
# the icon of the Linux desktop entry, so that both show one picture:
#   bash tools/windows/make-icon.sh
# The .ico is kept in the repository (the cross build needs no SVG renderer);
# run this again after a change of the SVG and commit both.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh librsvg2-bin icoutils
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sizes Windows asks for: 16 to 48 for lists and title bars, 256 for large
# icons in Explorer (stored as PNG inside the .ico).
pictures=()
for size in 16 24 32 48 64 256; do
  rsvg-convert --width "$size" --height "$size" --output "$work/$size.png" app/dumol.svg
  pictures+=("$work/$size.png")
done
icotool --create --output app/dumol.ico --raw="$work/256.png" "${pictures[@]:0:5}"
echo "app/dumol.ico: $(stat -c %s app/dumol.ico) bytes"
