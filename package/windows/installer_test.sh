#!/usr/bin/env bash
# The installer under wine, as a user meets it: installed silently (/S) for
# the user, it puts the programs, the Start menu entries (in the system's
# language), the uninstaller's entry in Apps and the "open with" entry for
# .dxf files in place; the installed dumol.exe, started as that entry starts
# it, opens a drawing in a Japanese folder; the uninstaller, silent too,
# leaves nothing behind in the files or the user's registry.
# Usage: installer_test.sh SETUP_EXE PROGRAMS_DIR PREFIX
# PROGRAMS_DIR holds the programs the installer was made from, PREFIX names
# the wine prefix the test keeps for itself, so that no other wine program
# or test meets its keys (ctest runs it under wine's default locale and a
# Japanese one, one after the other, in the same prefix).
set -u
setup=$1
programs=$2
export WINEPREFIX=$3
# No wine desktop integration (menus, icons, file types in the Linux user's
# home), and no prompts for wine's .NET and browser parts in a new prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\dumol'
prog_id_key='HKCU\Software\Classes\dumol.dxf'
open_with_key='HKCU\Software\Classes\.dxf\OpenWithProgids'
# What `reg query` says of each key (one start of wine for all of them), in
# the console's code page: 932 in the Japanese run, hence bytes, not UTF-8,
# for sed and grep.
query_keys() { wine cmd /c "reg query $uninstall_key /s & reg query $prog_id_key /s & reg query $open_with_key" 2>&1; }
# A value of `reg query` output: "    NAME    REG_SZ    VALUE".
value_of() { LC_ALL=C sed -n "s/^ *$1 *REG_[A-Z]* *\\(.*\\)\\r\$/\\1/p" <<<"$2" | head -1; }
start_menu() { find "$WINEPREFIX/drive_c/users" -type d -path '*/Start Menu/Programs/dumol' 2>/dev/null; }
# The registry as wine writes it to disk, once every wine program has ended.
user_registry() { wineserver -w && cat "$WINEPREFIX/user.reg"; }

# A prefix that an earlier, failed run left dumol in starts afresh.
if [ -f "$WINEPREFIX/user.reg" ] && user_registry | grep -qi dumol; then rm -rf "$WINEPREFIX"; fi

wine "$setup" /S || fail "the installer ended with status $?"
keys=$(query_keys)
install_location=$(value_of InstallLocation "$keys")
[ -n "$install_location" ] || { fail "no InstallLocation in $uninstall_key"; echo "$keys"; exit "$failures"; }
folder=$(winepath -u "$install_location")
for program in dumol.exe dumol-batch.exe; do
  cmp -s "$programs/$program" "$folder/$program" || fail "$program is not the one built"
done
[ -s "$folder/README.txt" ] && [ -s "$folder/uninstall.exe" ] || fail "README.txt or uninstall.exe missing"
[[ $install_location == *'\AppData\Local\Programs\dumol' ]] || fail "installed for all users: $install_location"

[ "$(value_of UninstallString "$keys")" = "\"$install_location\\uninstall.exe\"" ] || fail "UninstallString"
[ "$(value_of QuietUninstallString "$keys")" = "\"$install_location\\uninstall.exe\" /S" ] || fail "QuietUninstallString"
[ "$(value_of DisplayName "$keys")" = dumol ] && [ -n "$(value_of DisplayVersion "$keys")" ] || fail "DisplayName, DisplayVersion"
# The default value is the line below its key's name; reg names it in the
# system's language.
command=$(LC_ALL=C sed -n '/dumol.dxf\\shell\\open\\command\r$/{n;s/^.*REG_SZ *//;s/\r$//;p}' <<<"$keys")
[ "$command" = "\"$install_location\\dumol.exe\" \"%1\"" ] || fail "open command: $command"
LC_ALL=C grep -q '^ *dumol.dxf *REG_' <<<"$keys" || fail "dumol is not among the programs for .dxf (OpenWithProgids)"

# The Start menu speaks the system's language.
if [ "${DUMOL_ANSI_CODE_PAGE:-}" = 932 ]; then
  entries=("dumol.lnk" "dumol の説明.lnk" "dumol のアンインストール.lnk")
else
  entries=("dumol.lnk" "dumol README.lnk" "Uninstall dumol.lnk")
fi
menu=$(start_menu)
for entry in "${entries[@]}"; do [ -s "$menu/$entry" ] || fail "Start menu entry '$entry' missing in '$menu'"; done

# The installed window, started as the .dxf entry's command starts it, with
# a drawing in a Japanese folder given relative to the current one; its
# layers (WALL, 0 and 壁, Shift-JIS) are what it lists. The offscreen
# platform needs no display.
mkdir "$dir/図面"
printf '  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n  0\r\nLAYER\r\n  2\r\nWALL\r\n  0\r\nLAYER\r\n  2\r\n0\r\n  0\r\nLAYER\r\n  2\r\n\x95\xc7\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n' \
  >"$dir/図面/テスト図面.dxf"
# Its lines end in CR LF, as Windows writes text.
layers=$(cd "$dir" && wine "$install_location\\dumol.exe" '図面\テスト図面.dxf' -platform offscreen --quit-when-read 2>"$dir/err")
status=$?
layers=${layers//$'\r'/}
[ "$status" = 0 ] && [ "$layers" = $'0\nWALL\n壁' ] ||
  fail "the installed dumol.exe did not list the drawing's layers (status $status): $layers $(cat "$dir/err")"

# The uninstaller copies itself away and returns at once: the copy has done
# its work when every wine program has ended.
wine "$install_location\\uninstall.exe" /S || fail "the uninstaller ended with status $?"
wineserver -w
[ ! -e "$folder" ] || fail "the program folder is left: $(ls -A "$folder")"
[ -z "$(start_menu)" ] || fail "the Start menu folder is left"
keys=$(query_keys)
# reg names a key it finds in full (HKEY_CURRENT_USER\...).
for key in "$uninstall_key" "$prog_id_key" "$open_with_key"; do
  LC_ALL=C grep -qF "${key#HKCU}" <<<"$keys" && fail "$key is left"
done
# Nothing anywhere in the user's registry names dumol, the window's own
# settings included.
user_registry | grep -i dumol && fail "the user's registry still names dumol"

[ "$failures" -eq 0 ] && echo "installer: all checks passed"
exit "$failures"
