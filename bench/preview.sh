#!/usr/bin/env bash
# The preview's figures: the first picture of a 20 MB drawing, a redraw on a
# change of request with about 100,000 texts at fit-all, and memory and the
# event loop's worst stall while a 300 MB drawing is scanned by Form1 and read.
#   bash bench/preview.sh [SIZES_MB]     (default "20 30 300"; drawings from make_drawing.py)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target dumol_preview_bench
sizes=${1:-20 30 300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in $sizes; do
  python3 bench/make_drawing.py "$work/d$size.dxf" "$size"
  echo "--- $size MB"
  QT_QPA_PLATFORM=offscreen build/release/ui/dumol_preview_bench "$work/d$size.dxf"
  rm -f "$work/d$size.dxf"
done
