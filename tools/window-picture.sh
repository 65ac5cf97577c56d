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
source "$(dirname "$0")/virtual-display.sh"
start_display
start_program "$pattern" "$@"
sleep "$settle"
/usr/bin/import -window root "$picture"
echo "$picture"
