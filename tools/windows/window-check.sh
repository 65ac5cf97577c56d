#!/usr/bin/env bash
# Builds tools/windows/qt_window_check.exe against the Qt of build-qt.sh,
# starts it under wine on a virtual X display and writes a picture of the
# screen, to see that a static Qt program runs and draws Japanese:
#   bash tools/windows/window-check.sh [PICTURE.png]  (default: build/windows/window-check.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/windows/install-deps.sh x11-utils
cmake --preset windows >/dev/null
cmake --build --preset windows --target qt_window_check
# No prompts to install wine's .NET and browser parts into a new wine prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
# wine names the X window's class after the program.
bash tools/window-picture.sh "$(realpath -m "${1:-build/windows/window-check.png}")" qt_window_check 2 \
  wine build/windows/tools/windows/qt_window_check.exe
