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

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

build/release/app/dumol "${drawing[@]}" &
app=$!
# Waits until the window is there, then gives it a moment to paint.
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"dumol"' && break
  kill -0 "$app" 2>/dev/null || { echo "dumol ended before its window appeared" >&2; exit 1; }
  sleep 0.2
done
xwininfo -root -tree | grep -q '"dumol"' || { echo "the window did not appear" >&2; exit 1; }
# The preview reads its drawing in the background.
sleep $(( ${#drawing[@]} > 0 ? 3 : 1 ))
/usr/bin/import -window root "$picture"
echo "$picture"
