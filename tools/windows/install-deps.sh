#!/usr/bin/env bash
# Installs, on Debian 12, what the Windows build needs besides the ordinary
# one: Debian's mingw-w64 cross compiler (posix threads), wine to run the
# Windows programs and tests here, Xvfb for the window under wine, glibc's
# locale sources (for the Japanese locale of the tests under wine), NSIS for
# the installer, and what tools/windows/build-qt.sh needs to build Qt from
# Debian's source. Kept apart
# from tools/install-deps.sh so the ordinary build does not wait for them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../install-deps.sh" \
  g++-mingw-w64-x86-64-posix wine wine64 xvfb x11-apps imagemagick \
  ninja-build dpkg-dev locales nsis "$@"
