#!/usr/bin/env bash
# Builds the libFuzzer targets (CMake preset "fuzz": clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), two at a
# time, then prints how many inputs each tried. A crash, a failed check, a
# leak or an input that hangs (takes over a minute) stops its target, leaves
# the input in build/fuzz/crashes/ and makes the script fail.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]     targets: line_reader numeric_text convert scan geometry
#   bash tools/fuzz.sh --minimize TARGET CRASH   the smallest input that still fails
#
# Inputs that reach new code are kept in build/fuzz/corpus/TARGET, so a later
# run goes on from there. A failing input becomes a regression: minimise it,
# put it in fuzz/regressions/TARGET/ under a name that says what it shows, and
# mend the library with a test of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
all_targets=(line_reader numeric_text convert scan geometry)

build_fuzzers() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz >/dev/null
}

if [ "${1:-}" = "--minimize" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --minimize TARGET CRASH" >&2; exit 2; }
  build_fuzzers
  "$build/fuzz/fuzz_$2" -minimize_crash=1 -max_total_time=120 -runs=1000000 \
    -exact_artifact_path="$3.min" "$3" 2>&1 | tail -n 3
  echo "smallest input: $3.min ($(stat -c %s "$3.min") bytes)"
  exit 0
fi

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

build_fuzzers
mkdir -p "$build/crashes" "$build/logs"
# Reports with function names and lines.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi

# The longest input each target makes: numbers are short, drawings need room;
# the preview's budgets are met within a few kilobytes, and shorter inputs
# let it try more of them.
max_len() {
  case "$1" in
    numeric_text) echo 256 ;;
    geometry) echo 4096 ;;
    *) echo 16384 ;;
  esac
}
# Seconds an input may take before it counts as a hang: a guard, not a
# measure of speed, since a busy machine runs the sanitized targets many
# times slower. The preview's budgets keep a geometry input to milliseconds
# on a quiet machine; the hostile drawings' times are measured by bench/.
hang_guard_seconds=60
# How inputs are scheduled. The geometry target reaches tens of thousands of
# features, and the entropic scheduler's bookkeeping of them takes over 40%
# of its time; plain scheduling tries half as many inputs again.
scheduling_of() { [ "$1" = geometry ] && echo -entropic=0 || echo -entropic=1; }

run_target() {
  local target=$1
  # The first folder receives what the run finds; the others are only read.
  mkdir -p "$build/corpus/$target"
  local seeds=()
  for folder in "$build/corpus/$target" "$build/fuzz/seeds/$target" "fuzz/regressions/$target" \
                tests/data ../shared/corpus; do
    if [ -d "$folder" ]; then seeds+=("$folder"); fi
  done
  local status=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$hang_guard_seconds" -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" "$(scheduling_of "$target")" -dict=fuzz/dxf.dict -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "${seeds[@]}" >"$build/logs/$target.log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || true)
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} inputs in $seconds s, no failure"
  else
    echo "$target: FAILED after ${runs:-?} inputs; log $build/logs/$target.log"
    grep -E 'check failed|ERROR: |SUMMARY: |Test unit written' "$build/logs/$target.log" | head -n 8
  fi
  return "$status"
}

failed=0
running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge 2 ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
