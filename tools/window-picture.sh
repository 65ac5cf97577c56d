#!/usr/bin/env bash
# Starts a program on a virtual X display (Xvfb), waits until its window is
# there (a line of `xwininfo -root -tree` matching PATTERN, a grep pattern),
# gives it SECONDS to paint and writes a picture of the whole screen:
#   bash tools/window-picture.sh PICTURE.png PATTERN SECONDS COMMAND [ARGUMENT...]
# The screen is 1280x800 unless DUMOL_SCREEN gives another size, such as
# 1366x768. Needs xvfb, x11-utils and imagemagick.
set -euo pipefail
picture=$1
pattern=$2
settle=$3
shift 3

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${DUMOL_SCREEN:-1280x800}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$@" &
app=$!
# Up to a minute: the first start of wine makes its prefix first.
for _ in $(seq 300); do
  xwininfo -root -tree 2>/dev/null | grep -q "$pattern" && break
  kill -0 "$app" 2>/dev/null || { echo "$1 ended before its window appeared" >&2; exit 1; }
  sleep 0.2
done
xwininfo -root -tree | grep -q "$pattern" || { echo "the window of $1 did not appear" >&2; exit 1; }
sleep "$settle"
/usr/bin/import -window root "$picture"
echo "$picture"
