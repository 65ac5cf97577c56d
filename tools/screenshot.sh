#!/usr/bin/env bash
# Builds the window, starts it on a virtual X display and writes a picture of
# the whole screen, to see the window as a person does:
#   bash tools/screenshot.sh [PICTURE.png] [DRAWING.dxf]
# (default: build/release/dumol.png). With a drawing, the window opens with
# it chosen as the input, and the preview beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh xvfb imagemagick x11-utils
cmake --preset release >/dev/null
cmake --build --preset release --target dumol
picture=$(realpath -m "${1:-build/release/dumol.png}")
drawing=()
[ $# -ge 2 ] && drawing=("$(realpath "$2")")
# Settings of its own, as at a first start: the user's (a preview closed
# in the last run, the entity types chosen) would change the picture.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME=$settings
# The preview reads its drawing in the background.
bash tools/window-picture.sh "$picture" '"dumol"' $(( ${#drawing[@]} > 0 ? 3 : 1 )) build/release/app/dumol "${drawing[@]}"
