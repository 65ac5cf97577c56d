#!/usr/bin/env bash
# Builds dumol.exe, starts it under wine on a virtual X display and writes a
# picture of the whole screen, to see the Windows window as a person does:
#   bash tools/windows/screenshot.sh [PICTURE.png] [DRAWING.dxf]
# (default: build/windows/dumol.png). With a drawing, the window opens with it
# chosen as the input, and the preview beside it. DUMOL_WINE_JAPANESE=1 runs
# it under the Japanese locale of the tests (ANSI code page 932), as on a
# Japanese Windows. Needs Qt for Windows (tools/windows/unpack-qt.sh or
# build-qt.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/windows/install-deps.sh x11-utils imagemagick
cmake --preset windows >/dev/null
cmake --build --preset windows --target dumol dumol_japanese_locale
picture=$(realpath -m "${1:-build/windows/dumol.png}")
# No prompts to install wine's .NET and browser parts into a new wine prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
if [ "${DUMOL_WINE_JAPANESE:-}" = 1 ]; then
  export LC_ALL= LC_CTYPE= LC_MESSAGES= LANG=ja_JP.UTF-8 LOCPATH=$PWD/build/windows/locale
fi
drawing=()
[ $# -ge 2 ] && drawing=("$(winepath -w "$(realpath "$2")")")
# In a wine desktop of the screen's size, windows get frames and title bars
# as on Windows (the frames are wine's own). wine names the X window's class
# after the program; the preview reads its drawing in the background.
bash tools/window-picture.sh "$picture" '"dumol.exe"' $(( ${#drawing[@]} > 0 ? 4 : 2 )) \
  wine explorer /desktop=dumol,1280x800 build/windows/app/dumol.exe "${drawing[@]}"
