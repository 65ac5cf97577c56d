#!/usr/bin/env bash
# Packs the Qt for Windows that build-qt.sh finished into a tarball that
# unpack-qt.sh puts in place on another machine, with its SHA-256 file:
#
#   bash tools/windows/pack-qt.sh [FOLDER]
#
# writes FOLDER/qt-VERSION-mingw-w64-static.tar.xz and its .sha256 (FOLDER
# defaults to the current one). The tarball holds one folder, qt-VERSION,
# whatever DUMOL_WINDOWS_QT named it here; its files are sorted and carry
# no owner and the build's own time, so packing the same build twice gives
# the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/qt-location.sh"
out=$(cd "${1:-.}" && pwd)

if [ ! -f "$qt_complete_mark" ]; then
  echo "pack-qt.sh: no complete Qt for Windows in $qt_prefix (tools/windows/build-qt.sh builds it)" >&2
  exit 1
fi
name=$(basename "$qt_prefix")
tar -C "$(dirname "$qt_prefix")" --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$(stat -c %Y "$qt_complete_mark")" --transform="s,^$name,qt-$qt_version," \
    -cf - "$name" | xz -9 -T 2 > "$out/$qt_tarball_name.part"
mv "$out/$qt_tarball_name.part" "$out/$qt_tarball_name"
(cd "$out" && sha256sum "$qt_tarball_name" > "$qt_tarball_name.sha256")
echo "$out/$qt_tarball_name: $(du -h "$out/$qt_tarball_name" | cut -f1)"
