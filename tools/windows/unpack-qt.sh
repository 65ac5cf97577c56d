#!/usr/bin/env bash
# Puts a prebuilt Qt for Windows (what pack-qt.sh makes from build-qt.sh's
# folder) in place of building it, which takes about an hour:
#
#   bash tools/windows/unpack-qt.sh [TARBALL]
#
# TARBALL defaults to ../shared/windows/qt-VERSION-mingw-w64-static.tar.xz
# beside the project's folder; TARBALL.sha256 must hold its SHA-256 sum, which
# is checked before anything is unpacked. Qt goes where build-qt.sh puts it
# (DUMOL_WINDOWS_QT, else /var/cache/dumol-windows/qt-VERSION). Nothing is
# done when that folder holds a complete Qt. Without the tarball the script
# says so and exits with 0, leaving the choice to build to the caller; a
# wrong sum or a tarball without a complete Qt in it is an error.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/qt-location.sh"
root=$(cd "$here/../.." && pwd)
tarball=${1:-$(dirname "$root")/shared/windows/$qt_tarball_name}

if [ -f "$qt_complete_mark" ]; then
  echo "Qt $qt_version for Windows is already in $qt_prefix"
  exit 0
fi
if [ ! -f "$tarball" ]; then
  echo "No prebuilt Qt for Windows at $tarball"
  exit 0
fi
expected=$(cut -d ' ' -f 1 "$tarball.sha256")
actual=$(sha256sum "$tarball" | cut -d ' ' -f 1)
if [ "$expected" != "$actual" ]; then
  echo "unpack-qt.sh: the SHA-256 sum of $tarball is $actual, not $expected as $tarball.sha256 says" >&2
  exit 1
fi

# Unpacked beside its place and moved there in one step, under a lock, so
# that a stopped or a second run at the same time never leaves half a Qt
# where the build looks.
parent=$(dirname "$qt_prefix")
mkdir -p "$parent"
exec 9> "$qt_prefix.lock"
flock 9
[ -f "$qt_complete_mark" ] && exit 0
staging=$(mktemp -d "$qt_prefix.unpack.XXXXXX")
trap 'rm -rf "$staging"' EXIT
tar -xJf "$tarball" -C "$staging"
if [ ! -f "$staging/qt-$qt_version/dumol-qt-complete" ]; then
  echo "unpack-qt.sh: $tarball does not hold a complete Qt $qt_version in qt-$qt_version/" >&2
  exit 1
fi
# What an earlier, unfinished build-qt.sh installed is replaced.
rm -rf "$qt_prefix"
mv "$staging/qt-$qt_version" "$qt_prefix"
echo "Qt $qt_version for Windows unpacked from $tarball into $qt_prefix"
