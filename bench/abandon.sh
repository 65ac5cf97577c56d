#!/usr/bin/env bash
# How fast the preview abandons each drawing of tests/hostile_drawings.py
# when another file is chosen, or the window ends, in the middle of its
# reading (see dumol_preview_bench --abandon).
#   bash bench/abandon.sh [SCALE] [TRIES] [NAMES]   (default 1, 5, every drawing)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target dumol_preview_bench
scale=${1:-1}
tries=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=${3:-bulge_polyline,hatch_arcs,block_storm,insert_array,vertical_mtext,long_line,many_layers}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); scale $scale"
for name in ${names//,/ }; do
  python3 tests/hostile_drawings.py "$work" --scale "$scale" --only "$name"
  QT_QPA_PLATFORM=offscreen build/release/ui/dumol_preview_bench --abandon "$tries" tests/data/sample.dxf "$work/$name.dxf"
  rm -f "$work/$name.dxf"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
