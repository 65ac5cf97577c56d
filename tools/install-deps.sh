#!/usr/bin/env bash
# Installs, on Debian 12, what building, running and testing dumol needs.
# Packages already present are not fetched again. Extra package names may be
# given as arguments.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  # the drawing-file library and its tests
  libicu-dev libgtest-dev
  # the micro-benchmarks (bench/)
  libbenchmark-dev
  # the window, its Japanese font, a font for the Hangul and simplified
  # Chinese that drawings also hold, and Qt's own Japanese translation
  qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic fonts-wqy-microhei
  # fuzzing (tools/fuzz.sh: clang's libFuzzer and sanitizers, llvm-symbolizer
  # for readable reports) and the independent DXF reader that judges dumol-batch
  clang-14 libclang-rt-14-dev llvm-14 python3-ezdxf
  # the picture judge: ezdxf's drawing add-on draws with matplotlib, and
  # rsvg-convert renders the preview's SVG
  python3-matplotlib librsvg2-bin
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
