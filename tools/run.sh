#!/usr/bin/env bash
# Installs what is missing, builds, and converts the sample drawing with
# dumol-batch (moving its TEXT on layer WALL by 10, -5 and doubling height).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
build/release/batch/dumol-batch --list-layers tests/data/sample.dxf
build/release/batch/dumol-batch --layer wall --move-x 10 --move-y -5 --height 2 \
  tests/data/sample.dxf build/release/sample-converted.dxf
