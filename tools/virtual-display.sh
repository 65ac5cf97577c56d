# Functions for showing a program on a virtual X display (Xvfb) and taking
# pictures of it; sourced by window-picture.sh and guide-pictures.sh, which
# need xvfb, x11-utils and imagemagick.
#   start_display            starts Xvfb and points DISPLAY at it; the screen
#                            is 1280x800 unless DUMOL_SCREEN gives another
#                            size, such as 1366x768
#   start_program PATTERN COMMAND [ARGUMENT...]
#                            starts COMMAND and waits until its window is
#                            there (a line of `xwininfo -root -tree` matching
#                            PATTERN, a grep pattern)
# What they start is ended, and their folder $display_work removed, when
# the shell exits.

display_work=$(mktemp -d)
display_cleanup() {
  [ -n "${display_program:-}" ] && kill "$display_program" 2>/dev/null || true
  [ -n "${display_server:-}" ] && kill "$display_server" 2>/dev/null || true
  rm -rf "$display_work"
}
trap display_cleanup EXIT

start_display() {
  # Xvfb picks a free display and writes its number to the pipe.
  mkfifo "$display_work/display"
  Xvfb -displayfd 3 -screen 0 "${DUMOL_SCREEN:-1280x800}x24" -nolisten tcp 3>"$display_work/display" \
    2>"$display_work/xvfb.log" &
  display_server=$!
  local number
  read -r number <"$display_work/display"
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

start_program() {
  local pattern=$1
  shift
  "$@" &
  display_program=$!
  # Up to a minute: the first start of wine makes its prefix first.
  for _ in $(seq 300); do
    xwininfo -root -tree 2>/dev/null | grep -q "$pattern" && return 0
    kill -0 "$display_program" 2>/dev/null || { echo "$1 ended before its window appeared" >&2; exit 1; }
    sleep 0.2
  done
  echo "the window of $1 did not appear" >&2
  exit 1
}
