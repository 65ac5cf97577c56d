#!/usr/bin/env bash
# dumol-batch.exe under wine converts the real drawings of the corpus to the
# same bytes as the Linux dumol-batch, and lists the same layers. The stamp
# (the line after each 999 comment) holds the time of the conversion and is
# left out of the comparison. Skipped (77) without the corpus or a Linux
# build to compare with.
# Usage: corpus_windows_test.sh DUMOL_BATCH_EXE LINUX_DUMOL_BATCH CORPUS_DIR
set -u
exe=$1
linux=$2
corpus=$3
[ -d "$corpus" ] || { echo "no corpus at $corpus: skipped"; exit 77; }
[ -x "$linux" ] || { echo "no Linux dumol-batch at $linux (build the ci preset first): skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
inputs=("$corpus"/*.dxf)

without_stamps() { sed '/^999\r$/{n;d}' "$1"; }

# Each request converts the whole corpus in one start of each program, into
# a folder of its own.
requests=(
  "--entity-types TEXT,MTEXT,ATTRIB --move-x 1.5 --move-y -2 --height 2"
  "--layer 0 --fixed-size --height 2.5"
)
for r in "${!requests[@]}"; do
  mkdir -p "$dir/linux$r" "$dir/windows$r"
  # shellcheck disable=SC2086  # the request's options are words
  "$linux" ${requests[$r]} --output-dir "$dir/linux$r" "${inputs[@]}" >"$dir/linux$r.out" 2>&1
  linux_status=$?
  # shellcheck disable=SC2086
  WINEDEBUG=-all wine "$exe" ${requests[$r]} --output-dir "$dir/windows$r" "${inputs[@]}" >"$dir/windows$r.out" 2>&1
  windows_status=$?
  [ "$linux_status" -eq "$windows_status" ] ||
    { echo "FAIL: ${requests[$r]}: exit $windows_status on Windows, $linux_status on Linux"; failures=$((failures + 1)); }
  for input in "${inputs[@]}"; do
    name=$(basename "$input")
    [ -e "$dir/linux$r/$name" ] || continue  # refused alike (the exit statuses agree)
    if ! cmp -s <(without_stamps "$dir/linux$r/$name") <(without_stamps "$dir/windows$r/$name"); then
      echo "FAIL: ${requests[$r]}: $name differs"
      diff <(without_stamps "$dir/linux$r/$name") <(without_stamps "$dir/windows$r/$name") | head -5
      failures=$((failures + 1))
    fi
  done
done

for input in "${inputs[@]}"; do
  if ! cmp -s <("$linux" --list-layers "$input" 2>&1) <(WINEDEBUG=-all wine "$exe" --list-layers "$input" 2>&1); then
    echo "FAIL: the layers of $(basename "$input") differ"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "dumol-batch.exe: ${#inputs[@]} drawings as on Linux"
exit "$failures"
