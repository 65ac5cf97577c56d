#!/usr/bin/env bash
# dumol-batch from the outside: exit statuses, the report line, and the
# files it leaves. Usage: batch_cli_test.sh DUMOL_BATCH SAMPLE_DXF
# A Windows build's dumol-batch.exe runs under wine, with the same checks:
# it writes the same bytes, LF line ends included, to a file or a pipe.
set -u
batch=$1
sample=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

run_batch() {
  case $batch in
    *.exe) WINEDEBUG=-all wine "$batch" "$@" ;;
    *) "$batch" "$@" ;;
  esac
}

expect() {  # expect STATUS DESCRIPTION -- COMMAND...
  local want=$1 what=$2
  shift 3
  "$@" >"$dir/out" 2>"$dir/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; cat "$dir/out" "$dir/err"
    failures=$((failures + 1))
  fi
}

expect 0 "help" -- run_batch --help
# --help, the manual page and docs/batch.md name the same options.
source_root=$(dirname "$0")/..
options_in() { grep -o -e '--[a-z][a-z-]*' | sort -u; }
options_in <"$dir/out" >"$dir/help_options"
sed 's/\\-/-/g' "$source_root/package/dumol-batch.1" | options_in >"$dir/manual_options"
options_in <"$source_root/docs/batch.md" >"$dir/guide_options"
for other in manual guide; do
  diff "$dir/help_options" "$dir/${other}_options" >"$dir/options_diff" ||
    { echo "FAIL: options of --help (<) and the $other (>) differ"; cat "$dir/options_diff"; failures=$((failures + 1)); }
done
expect 2 "bad usage" -- run_batch --bogus a b
expect 2 "bad number" -- run_batch --move-x abc "$sample" "$dir/x.dxf"
grep -qx "$sample: 入力された数値が不正です。" "$dir/err" || { echo "FAIL: message 4"; failures=$((failures + 1)); }
expect 2 "same file" -- run_batch "$sample" "$sample"
expect 1 "missing input" -- run_batch "$dir/missing.dxf" "$dir/x.dxf"
[ ! -e "$dir/x.dxf" ] || { echo "FAIL: output left after a failure"; failures=$((failures + 1)); }

expect 0 "convert" -- run_batch --layer WALL --move-x 10 "$sample" "$dir/out.dxf"
grep -q "TEXT 3 個のうち 2 個を変換しました。" "$dir/out" || { echo "FAIL: report line"; cat "$dir/out"; failures=$((failures + 1)); }
[ "$(grep -c $'^999\r$' "$dir/out.dxf")" -eq 2 ] || { echo "FAIL: two stamps expected"; failures=$((failures + 1)); }

# --backup keeps the replaced output as NAME.bak and says so; without it none is kept.
printf 'an earlier drawing\r\n' >"$dir/kept.dxf"
expect 0 "convert with --backup" -- run_batch --backup --layer WALL "$sample" "$dir/kept.dxf"
[ "$(cat "$dir/kept.dxf.bak")" = $'an earlier drawing\r' ] || { echo "FAIL: backup of the replaced output"; failures=$((failures + 1)); }
grep -q "置き換えた出力ファイルを $dir/kept.dxf.bak に残しました。" "$dir/out" || { echo "FAIL: backup named"; cat "$dir/out"; failures=$((failures + 1)); }
expect 0 "convert over out.dxf without --backup" -- run_batch --layer WALL "$sample" "$dir/out.dxf"
[ ! -e "$dir/out.dxf.bak" ] || { echo "FAIL: backup without --backup"; failures=$((failures + 1)); }

# Japanese names with a blank, through the command line and back in the report.
cp "$sample" "$dir/図面.dxf"
expect 0 "Japanese names" -- run_batch --layer WALL "$dir/図面.dxf" "$dir/出力 図面.dxf"
grep -qx "$dir/図面.dxf → $dir/出力 図面.dxf: TEXT 3 個のうち 2 個を変換しました。" "$dir/out" ||
  { echo "FAIL: report line with Japanese names"; cat "$dir/out"; failures=$((failures + 1)); }
[ -s "$dir/出力 図面.dxf" ] || { echo "FAIL: output with a Japanese name missing"; failures=$((failures + 1)); }

# Japanese folders, relative to the current one, as a user on Windows types
# them, and a Japanese layer name: the bytes written are these (the stamp
# after 999 aside), on every system. The drawing has no header, so its names
# are Shift-JIS: 壁 is 95 C7.
case $batch in *.exe) sep='\' ;; *) sep=/ ;; esac
mkdir "$dir/図面" "$dir/出力"
printf '  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n1.5\r\n 20\r\n2.0\r\n 40\r\n2.5\r\n  1\r\nA\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n' \
  >"$dir/図面/テスト図面.dxf"
printf '  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n 11.5 \r\n 20\r\n-3 \r\n 40\r\n 5 \r\n999\r\n  1\r\nA\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n' \
  >"$dir/expected.dxf"
cd "$dir"
expect 0 "Japanese folders" -- run_batch --layer 壁 --move-x 10 --move-y -5 --height 2 \
  "図面${sep}テスト図面.dxf" "出力${sep}結果.dxf"
cd - >/dev/null
sed '/^999\r$/{n;d}' "$dir/出力/結果.dxf" | cmp -s - "$dir/expected.dxf" ||
  { echo "FAIL: conversion between Japanese folders"; od -c "$dir/出力/結果.dxf"; failures=$((failures + 1)); }

# A block library: no ENTITIES section, ends with 0 / EOF and a DOS 0x1A line.
printf '  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n  0\nEOF\n\x1a' >"$dir/blocks.dxf"
expect 0 "drawing without entities" -- run_batch "$dir/blocks.dxf" "$dir/blocks-out.dxf"
grep -q "ENTITIES セクションが見つかりませんでした。" "$dir/out" || { echo "FAIL: no-entities report"; cat "$dir/out"; failures=$((failures + 1)); }
[ "$(od -An -c "$dir/blocks-out.dxf" | tr -d ' \n')" = '0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n032\r\n' ] ||
  { echo "FAIL: copy of the drawing without entities"; od -c "$dir/blocks-out.dxf"; failures=$((failures + 1)); }
expect 2 "unknown entity type" -- run_batch --entity-types TEXT,ATTDEF "$sample" "$dir/x.dxf"
grep -q "ATTDEF" "$dir/err" || { echo "FAIL: entity type message"; cat "$dir/err"; failures=$((failures + 1)); }
printf '  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\nWALL\n  0\nMTEXT\n  8\nWALL\n  0\nATTRIB\n  8\nDOOR\n  0\nEOF\n' >"$dir/types.dxf"
expect 0 "entity types" -- run_batch --layer WALL --entity-types MTEXT,ATTRIB,TEXT "$dir/types.dxf" "$dir/types_out.dxf"
grep -q "TEXT 1 個のうち 1 個、MTEXT 1 個のうち 1 個、ATTRIB 1 個のうち 0 個を変換しました。" "$dir/out" ||
  { echo "FAIL: report line with types"; cat "$dir/out"; failures=$((failures + 1)); }

# Text chosen by place: the area's TEXT at (1, 1), the one picked by handle
# and the third by its place; the pick FF names nothing.
printf '  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\nA1\n  8\n0\n 10\n1\n 20\n1\n  0\nTEXT\n  5\nA2\n  8\n0\n 10\n50\n 20\n1\n  0\nTEXT\n  8\n0\n 10\n60\n 20\n1\n  0\nTEXT\n  5\nA4\n  8\n0\n 10\n70\n 20\n1\n  0\nEOF\n' >"$dir/places.dxf"
expect 0 "area and handles" -- run_batch --area 2,2,0,0 --handles a2,#3,FF --move-x 1 "$dir/places.dxf" "$dir/places_out.dxf"
grep -q "TEXT 4 個のうち 3 個を変換しました。指定した文字図形 FF は見つかりませんでした。" "$dir/out" ||
  { echo "FAIL: report line with a choice"; cat "$dir/out"; failures=$((failures + 1)); }
[ "$(tr -d '\r' <"$dir/places_out.dxf" | grep -A1 -x ' 10' | grep -v -e '^ 10$' -e '^--$' | tr -d ' ' | tr '\n' ,)" = 2,51,61,70, ] ||
  { echo "FAIL: the chosen texts moved"; cat "$dir/places_out.dxf"; failures=$((failures + 1)); }
for bad in "--area=" "--area 1,2,3" "--area 1,2,3,x" "--handles=" "--handles G1" "--layout L --area 0,0,1,1 --layout="; do
  # shellcheck disable=SC2086  # the words of each case are its arguments
  expect 2 "bad choice $bad" -- run_batch $bad "$dir/places.dxf" "$dir/x.dxf"
done
expect 2 "--layout without --area" -- run_batch --layout Layout1 "$dir/places.dxf" "$dir/x.dxf"
expect 0 "preview with an area" -- run_batch --area 0,0,2,2 --preview "$dir/a.svg" "$dir/places.dxf"
grep -q 'class="area" data-area="0 0 2 2"' "$dir/a.svg" || { echo "FAIL: the area in the picture"; failures=$((failures + 1)); }
# A layout named in Shift-JIS (レイアウト1, the drawing's code page by
# default), chosen by its name as typed: its TEXT changes, the model
# space's at the same place does not, in the file and in the picture.
printf '  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n 67\n1\n410\n\x83\x8c\x83\x43\x83\x41\x83\x45\x83\x671\n  8\n0\n 10\n1\n 20\n1\n  0\nTEXT\n  8\n0\n 10\n1\n 20\n1\n  0\nENDSEC\n  0\nEOF\n' >"$dir/layout.dxf"
expect 0 "area on a Shift-JIS layout" -- run_batch --area 0,0,2,2 --layout レイアウト1 --move-x 1 "$dir/layout.dxf" "$dir/layout_out.dxf"
grep -q "TEXT 2 個のうち 1 個を変換しました。" "$dir/out" || { echo "FAIL: layout by its name"; cat "$dir/out"; failures=$((failures + 1)); }
expect 0 "preview of an area on a Shift-JIS layout" -- run_batch --area 0,0,2,2 --layout レイアウト1 --preview "$dir/l.svg" "$dir/layout.dxf"
grep -q "TEXT 2 個のうち 1 個を変更します。" "$dir/out" || { echo "FAIL: layout by its name in the picture"; cat "$dir/out"; failures=$((failures + 1)); }

mkdir "$dir/folder"
expect 1 "folder: one of two fails, the other converts" -- run_batch --output-dir "$dir/folder" "$sample" "$dir/missing.dxf"
[ -s "$dir/folder/$(basename "$sample")" ] || { echo "FAIL: converted file missing"; failures=$((failures + 1)); }

expect 0 "list layers" -- run_batch --list-layers "$sample"
[ "$(cat "$dir/out")" = $'0\nWALL\n文字' ] || { echo "FAIL: layer list"; cat "$dir/out"; failures=$((failures + 1)); }

expect 0 "preview" -- run_batch --layer WALL --move-x 10 --preview "$dir/p.svg" "$sample"
grep -q "TEXT 3 個のうち 2 個を変更します。" "$dir/out" || { echo "FAIL: preview counts"; cat "$dir/out"; failures=$((failures + 1)); }
[ "$(grep -c 'data-moved=' "$dir/p.svg")" -eq 2 ] || { echo "FAIL: two moved texts expected"; failures=$((failures + 1)); }
expect 2 "preview onto the input" -- run_batch --preview "$sample" "$sample"
# The preview's caption counts the chosen types as the report line does.
expect 0 "preview with entity types" -- run_batch --layer WALL --entity-types MTEXT,ATTRIB,TEXT --preview "$dir/t.svg" "$dir/types.dxf"
grep -q "TEXT 1 個のうち 1 個、MTEXT 1 個のうち 1 個、ATTRIB 1 個のうち 0 個を変更します。" "$dir/out" ||
  { echo "FAIL: preview counts with types"; cat "$dir/out"; failures=$((failures + 1)); }
[ "$(grep -c 'TEXT 1 個のうち 1 個、MTEXT 1 個のうち 1 個、ATTRIB 1 個のうち 0 個を変更します。' "$dir/t.svg")" -eq 1 ] ||
  { echo "FAIL: picture caption with types"; failures=$((failures + 1)); }

# Replacing: a TEXT's group 1 and an MTEXT's visible text split over a
# group 3 and its group 1, its codes untouched; the other lines as they were.
printf '  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n  1\nNo. P-001\n  0\nMTEXT\n  8\n0\n  3\n\\H2;P-0\n  1\n01\\PP-001\n  0\nENDSEC\n  0\nEOF\n' >"$dir/words.dxf"
# Regular expressions where the system has them (a Windows without icu.dll,
# as wine may be, says so), the same literally where not.
run_batch --replace-regex a b >"$dir/out" 2>"$dir/err"
if grep -q icu.dll "$dir/err"; then numbered=(--replace 'No. P' P); else numbered=(--replace-regex 'No\. (P)' '$1'); fi
expect 0 "replace" -- run_batch --entity-types TEXT,MTEXT --replace P-001 P-002 "${numbered[@]}" "$dir/words.dxf" "$dir/words_out.dxf"
[ "$(tr -d '\r' <"$dir/words_out.dxf" | tr '\n' '|')" = '  0|SECTION|  2|ENTITIES|  0|TEXT|  8|0|  1|P-002|  0|MTEXT|  8|0|  1|\H2;P-002\PP-002|  0|ENDSEC|  0|EOF|' ] ||
  { echo "FAIL: replaced content"; cat "$dir/words_out.dxf"; failures=$((failures + 1)); }
grep -q "文字図形 2 個の文字列の 4 箇所を置換しました。" "$dir/out" || { echo "FAIL: replace report"; cat "$dir/out"; failures=$((failures + 1)); }
expect 2 "a pattern that does not compile" -- run_batch --replace-regex '(P' x "$dir/words.dxf" "$dir/x.dxf"
grep -q -e "U_REGEX_MISMATCHED_PAREN" -e "icu.dll" "$dir/err" || { echo "FAIL: ICU's reason"; cat "$dir/err"; failures=$((failures + 1)); }
expect 0 "preview of a replacement" -- run_batch --replace P-001 P-002 --preview "$dir/w.svg" "$dir/words.dxf"
grep -q 'data-text="No. P-001" data-new-text="No. P-002"' "$dir/w.svg" || { echo "FAIL: old and new text in the picture"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "dumol-batch: all checks passed"
exit "$failures"
