#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows once: Debian's own qt6-base source
# (the version of the installed host Qt, whose tools - moc, rcc, uic - the
# cross build uses), compiled with mingw-w64 into static libraries with only
# what dumol's window and its tests need: Core, Gui, Widgets, Test and the
# Windows platform plugin, with Qt's bundled zlib, pcre2, libpng, harfbuzz,
# freetype and double-conversion, so a program links without any DLL.
#
#   DUMOL_WINDOWS_QT   where Qt is installed (default /var/cache/dumol-windows/qt-VERSION)
#   DUMOL_WINDOWS_QT_JOBS  parallel compile jobs (default 2)
#
# Nothing is done when the folder holds a complete build. The source and the
# build tree sit beside it in VERSION.work, so a build that was stopped goes on
# where it stopped. The compiler's output goes to VERSION.log; this script
# prints only its steps. It takes about an hour on two cores and runs at the
# lowest priority, so it can run beside other work:
#
#   nohup setsid bash tools/windows/build-qt.sh > /var/cache/dumol-windows/build-qt.out 2>&1 &
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bash "$here/install-deps.sh" qt6-base-dev
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
source "$here/qt-location.sh"
version=$qt_version
prefix=$qt_prefix
jobs=${DUMOL_WINDOWS_QT_JOBS:-2}
complete_mark=$qt_complete_mark
work=$prefix.work
log=$prefix.log

if [ -f "$complete_mark" ]; then
  echo "Qt $version for Windows is already in $prefix"
  exit 0
fi
mkdir -p "$work"
exec 9> "$work/lock"
flock -n 9 || { echo "build-qt.sh is already building into $prefix" >&2; exit 1; }
step() { echo "$(date -u +%H:%M:%S) $*" | tee -a "$log"; }
step "building Qt $version for Windows into $prefix (output in $log)"

# apt-get source needs a deb-src line; Debian's images ship with none.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $debian_version\$"; then
  step "adding Debian's source packages to apt"
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    > /etc/apt/sources.list.d/debian-src.sources
  apt-get update -qq >> "$log" 2>&1
fi

source_dir=$work/qt6-base-$version+dfsg
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
  step "fetching and unpacking qt6-base $debian_version"
  (cd "$work" && apt-get source -qq "qt6-base=$debian_version") >> "$log" 2>&1
fi

# The build tree refers to its toolchain file, so it gets a copy of its own
# that outlives the checkout this script was started from.
toolchain=$work/mingw-w64-x86_64.cmake
cmp -s "$here/../../cmake/mingw-w64-x86_64.cmake" "$toolchain" ||
  cp "$here/../../cmake/mingw-w64-x86_64.cmake" "$toolchain"
build_dir=$work/build
if [ ! -f "$build_dir/build.ninja" ]; then
  step "configuring"
  # direct2d stays on: without it the DirectWrite font code does not link.
  # Debian's source lacks the wintab headers, hence no tablet events.
  # pkg-config is off so that no Linux library is picked up by mistake.
  nice -n 19 cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_static_runtime=ON \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF \
    >> "$log" 2>&1
fi

step "compiling with $jobs jobs"
nice -n 19 cmake --build "$build_dir" --parallel "$jobs" >> "$log" 2>&1
step "installing"
cmake --install "$build_dir" >> "$log" 2>&1
touch "$complete_mark"
step "done: $(du -sh "$prefix" | cut -f1) in $prefix"
