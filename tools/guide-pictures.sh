#!/usr/bin/env bash
# Makes the pictures of the README and the user's guide again, as a user
# would see them: builds the window, starts it on a virtual X display
# (Xvfb, 1280x800) with the floor plan of tools/guide_drawing.py, enters a
# request with the mouse and keyboard (xdotool) and writes
#   window.png    the whole screen: the window and the preview beside it
#   form1.png     the window alone
#   preview.png   the preview: the room names of layer 文字 moved and enlarged
#   area.png      the preview with an area drawn by Shift+drag
#   mtext.png     the preview with MTEXT chosen too
# into FOLDER (default docs/images), quantised and compressed.
#   bash tools/guide-pictures.sh [FOLDER]
# Run it after a change to either window. The same sources make the same
# pictures: the drawing, the names typed and the settings (those of a first
# start) are the script's own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/install-deps.sh xvfb imagemagick x11-utils xdotool xclip optipng
cmake --preset release >/dev/null
cmake --build --preset release --target dumol
folder=$(realpath -m "${1:-docs/images}")
mkdir -p "$folder"
source tools/virtual-display.sh

# The drawing is opened by a name without a folder, which the window shows
# as it was given, whatever the folder the script runs in.
drawing=$display_work/drawing
mkdir -p "$drawing" "$display_work/settings"
python3 tools/guide_drawing.py "$drawing/平面図.dxf"
export XDG_CONFIG_HOME=$display_work/settings
start_display
cd "$drawing"
start_program '"dumol"' "$root/build/release/app/dumol" 平面図.dxf
cd "$root"
form=$(xdotool search --sync --name '^dumol$' | head -1)
preview=$(xdotool search --sync --name '平面図' | head -1)

# Form1 keeps its controls' places: the centre of a control, in pixels of
# the window's client area, from its place in twips (15 a pixel).
click_control() {  # click_control LEFT TOP WIDTH HEIGHT (twips)
  xdotool mousemove --sync --window "$form" $((($1 + $3 / 2) / 15)) $((($2 + $4 / 2) / 15)) click 1
}
# Text is pasted: xdotool types a character that the keyboard lacks by
# mapping it to a key for a moment, which the window may learn of only after
# the key came, and the character is lost.
type_into() {  # type_into LEFT TOP WIDTH HEIGHT TEXT
  click_control "$1" "$2" "$3" "$4"
  # xclip keeps the clipboard until the next one takes it, or the display
  # ends.
  printf '%s' "$5" | xclip -selection clipboard
  xdotool key --clearmodifiers ctrl+a ctrl+v
}
# Qt paints in its own time, after the events it was sent.
settle() { sleep 1.5; }
window_picture() {  # window_picture WINDOW NAME
  /usr/bin/import -window "$1" "$display_work/$2"
}

sleep 3  # the layer scan and the preview's reading
xdotool windowfocus --sync "$form"
type_into 1200 1800 2535 330 文字
type_into 1200 2280 1215 375 500
type_into 1200 2880 1215 375 -300
type_into 1200 3480 1215 375 1.5
type_into 120 1080 3375 375 平面図_変更.dxf
# The text cursor blinks: no picture of it.
xdotool windowfocus --sync "$preview"
settle
window_picture root window.png
window_picture "$form" form1.png
window_picture "$preview" preview.png

# An area around the left-hand rooms: a drag with Shift held, over the
# left part of the picture.
eval "$(xdotool getwindowgeometry --shell "$preview")"
xdotool windowfocus --sync "$preview"
xdotool mousemove --sync --window "$preview" $((WIDTH * 12 / 100)) $((HEIGHT * 20 / 100))
xdotool keydown shift mousedown 1
xdotool mousemove --sync --window "$preview" $((WIDTH * 40 / 100)) $((HEIGHT * 50 / 100))
xdotool mouseup 1 keyup shift
settle
window_picture "$preview" area.png
xdotool key Escape
settle

# MTEXT chosen too: its box is the one after TEXT in the preview's tool bar,
# reached with the keyboard from the picture.
xdotool key Tab Tab space
settle
window_picture "$preview" mtext.png

# The screen without the empty desktop around the windows, few colours and
# the best compression: the pictures are checked in.
for picture in window form1 preview area mtext; do
  /usr/bin/convert "$display_work/$picture.png" -trim +repage -colors 96 "$folder/$picture.png"
  optipng -quiet -o5 -strip all "$folder/$picture.png"
done
ls -l "$folder"
