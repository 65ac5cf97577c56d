#!/usr/bin/env bash
# Measures where Windows' code-page tables and capitals (MultiByteToWideChar,
# LCMapStringEx; here wine's) differ from ICU's, which dumol uses on Linux,
# for every code page a drawing's header can name, and prints the result as
# Markdown (the table of docs/windows.md comes from it). The raw
# Windows dump is kept in build/windows/code-pages/windows.txt.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/windows/install-deps.sh > /dev/null
cmake --preset windows > /dev/null
cmake --build --preset windows --target code_page_dump > /dev/null
out=build/windows/code-pages
mkdir -p "$out"
# shellcheck disable=SC2046  # pkg-config prints several words
c++ -std=c++17 -O2 -Wall -Wextra -o "$out/code_page_compare" tools/windows/code_page_compare.cc \
  $(pkg-config --cflags --libs icu-uc)

# ANSI_xxx and DOSxxx as the drawing format names them.
pages=(932 936 949 950 874 1250 1251 1252 1253 1254 1255 1256 1257 1258
       437 850 852 855 857 860 861 863 864 865 866 869)
WINEDEBUG=-all wine build/windows/tools/windows/code_page_dump.exe "${pages[@]}" > "$out/windows.txt"
echo "Measured with $(wine --version) and ICU $(pkg-config --modversion icu-uc)."
"$out/code_page_compare" < "$out/windows.txt"
