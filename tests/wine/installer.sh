#!/bin/bash
# The Windows Installer package under Wine, as a school's administrator
# deploys it, in a fresh prefix of its own. Its tables first, read against
# Windows Installer's validation rules (no validator runs here): the
# shortcut's icon named as its target is (ICE50), kalvero.exe recorded with
# its version and no hash, the install folder given to the uninstall entry.
# A silent install puts kalvero.exe into Program Files\Kalvero (replacing
# an older copy there, keeping a newer one, by their versions), with a
# Start-menu shortcut that has the program's icon and starts it from there
# (the main screen shows) and an uninstall entry with the name, version,
# publisher, folder and icon and no Modify or Repair; a silent uninstall
# leaves nothing behind. An older
# package of the same product (this package made again with a lower version
# and a product code of its own) is replaced by this one, leaving one entry
# with this version, and refuses to go over it with a clear message.
# Usage: installer.sh path/to/kalvero-<version>-x64.msi
set -u
msi=$(realpath "${1:?usage: installer.sh path/to/kalvero-<version>-x64.msi}")
top=$(realpath "$(dirname "$0")/../..")
unset WINEPREFIX   # a fresh one, made by wine.bash
source "$(dirname "$0")/lib/wine.bash"
# The display first: the Wine session's desktop, started with the first
# program, must have it.
start_x 1024x768

property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p { print $2 }'; }
version=$(property "$msi" ProductVersion)
product=$(property "$msi" ProductCode)
upgrade=$(property "$msi" UpgradeCode)
component=$(msiinfo export "$msi" Component | tr -d '\r' | awk -F'\t' '$1 == "Program" { print $2 }')
[ -n "$version" ] && [ -n "$product" ] && [ -n "$upgrade" ] && [ -n "$component" ] ||
  fail "$msi lacks its version, product, upgrade or component code"
case "$msi" in *"kalvero-$version-x64.msi") ;; *) fail "$msi is not named for its version $version" ;; esac

# table NAME: a table's rows, tab-separated, without its three header lines.
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
# column TABLE KEY N: column N of the row whose first column is KEY.
column() { table "$1" | awk -F'\t' -v k="$2" -v n="$3" '$1 == k { print $n }'; }
sequence_of() { column InstallExecuteSequence "$1" 3; }
msiextract -C "$work/extract" "$msi" >/dev/null || fail "msiextract $msi"
packaged=$work/extract/Kalvero/kalvero.exe
exe_version=$(x86_64-w64-mingw32-windres -i "$packaged" -O rc 2>/dev/null |
  sed -n 's/^ *FILEVERSION *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1.\2.\3.\4/p')
[ -n "$exe_version" ] || fail "the packaged kalvero.exe has no file version"

case_name="the package's tables"
# ICE50: an advertised shortcut's icon has its target's extension, else
# Explorer gives the shortcut no program's menu. The target is the key file
# of the shortcut's component.
key_file=$(column File "$(column Component "$(column Shortcut StartMenuShortcut 4)" 6)" 3)
icon_name=$(column Shortcut StartMenuShortcut 9)
[ "${icon_name##*.}" = "${key_file##*.}" ] || fail "the shortcut's icon is $icon_name, its target $key_file (ICE50)"
# Versioned: the file's version is the exe's, and a versioned file has no hash.
file_version=$(column File kalvero.exe 5)
[ "$file_version" = "$exe_version" ] || fail "File.Version of kalvero.exe is '$file_version', the exe's is $exe_version"
[ -z "$(column MsiFileHash kalvero.exe 1)" ] || fail "kalvero.exe, versioned, has a row in MsiFileHash"
# The install folder for the uninstall entry: set where it is known, after
# costing and before the product is registered.
action=$(table CustomAction | awk -F'\t' '$3 == "ARPINSTALLLOCATION" { print $1 }')
[ -n "$action" ] || fail "nothing sets ARPINSTALLLOCATION"
[ "$(column CustomAction "$action" 2)" = 51 ] && [ "$(column CustomAction "$action" 4)" = '[INSTALLDIR]' ] ||
  fail "$action does not set ARPINSTALLLOCATION to [INSTALLDIR]: $(table CustomAction | grep "^$action")"
at=$(sequence_of "$action")
[ -n "$at" ] && [ "$at" -gt "$(sequence_of CostFinalize)" ] && [ "$at" -lt "$(sequence_of RegisterProduct)" ] ||
  fail "$action runs at '$at', not between CostFinalize and RegisterProduct"
echo "PASS: $case_name: the shortcut's icon $icon_name for $key_file, kalvero.exe version $file_version without a hash, ARPINSTALLLOCATION set"

# A copy of the packaged exe with another file version (MAJOR.MINOR) in its
# version resource, as an older or newer kalvero.exe already in the folder.
exe_of_version() {
  python3 - "$packaged" "$1" "$2" "$3" <<'PY' || fail "could not make a kalvero.exe of version $2.$3"
import struct, sys
source, target, major, minor = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
data = bytearray(open(source, "rb").read())
at = data.find(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO
if at < 0:
    sys.exit("no VS_FIXEDFILEINFO")
# dwFileVersionMS, dwFileVersionLS, dwProductVersionMS, dwProductVersionLS
struct.pack_into("<IIII", data, at + 8, major << 16 | minor, 0, major << 16 | minor, 0)
open(target, "wb").write(data)
PY
}

# Windows Installer keeps its codes in the registry packed: each group of
# the GUID read backwards, the last eight bytes with their digits swapped.
packed() {
  local g=${1//[\{\}-]/} out="" i
  g=${g^^}
  out=$(rev <<<"${g:0:8}")$(rev <<<"${g:8:4}")$(rev <<<"${g:12:4}")
  for ((i = 16; i < 32; i += 2)); do out+=${g:i+1:1}${g:i:1}; done
  echo "$out"
}

# msiexec ACTION PACKAGE LOG: silent, logged; its exit code. What it and
# Wine say besides goes to LOG.out, in the test's folder.
msiexec_quiet() {
  timeout $((120 * patience)) wine msiexec "$1" "$(windows_path "$2")" /qn /l*v "$(windows_path "$3")" >"$3.out" 2>&1
}
# A log or an export as text: UTF-16 when it starts with its byte-order mark.
log_text() {
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then iconv -f UTF-16LE -t UTF-8 "$1"; else cat "$1"; fi
}

program_dir="$WINEPREFIX/drive_c/Program Files/Kalvero"
# (Asked again when Wine's cmd gives nothing, as winepath is.)
for _ in 1 2 3; do
  appdata=$(wine cmd /c echo %APPDATA% 2>>"$work/stderr" | tr -d '\r')
  [ -n "$appdata" ] && break
  sleep 1
done
[ -n "$appdata" ] || fail "Wine's cmd gave no %APPDATA%"
start_menu="$(wine_path -u "$appdata")/Microsoft/Windows/Start Menu/Programs"
shortcut=$start_menu/Kalvero.lnk
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The value NAME of registry key KEY, as reg prints it.
reg_value() {
  wine_reg query "$1" /v "$2" | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
# The uninstall entries named Kalvero: "product-code version", one a line.
kalvero_entries() {
  local key
  wine_reg query "$uninstall" | tr -d '\r' | grep -F 'CurrentVersion\Uninstall\' | while read -r key; do
    key=$uninstall\\${key##*\\}
    [ "$(reg_value "$key" DisplayName)" = Kalvero ] && echo "${key##*\\} $(reg_value "$key" DisplayVersion)"
  done
}

# What the prefix holds before anything is installed. Windows Installer
# makes its own cache folder, C:\windows\Installer, on a first install and
# keeps it, as every Windows has one.
drive_c_listing() { (cd "$WINEPREFIX/drive_c" && find . | grep -vx './windows/Installer' | sort); }
drive_c_listing >"$work/before"

# Nothing of the product left: no file or folder the prefix did not have,
# and no registry key or value that names it or its codes.
expect_nothing_left() {
  drive_c_listing >"$work/after"
  diff "$work/before" "$work/after" >"$work/left" || fail "$1 left files or folders: $(tr '\n' ' ' <"$work/left")"
  local hive names
  names="kalvero|${product//[\{\}]/}|$(packed "$product")|$(packed "$upgrade")|$(packed "$component")"
  for hive in HKLM HKCU; do
    wine_reg export "$hive" "$(windows_path "$work/$hive.reg")" /y >/dev/null ||
      fail "reg export $hive"
    log_text "$work/$hive.reg" | tr -d '\r' | grep -i -E "$names" >"$work/left"
    [ -s "$work/left" ] && fail "$1 left in $hive: $(head -n 5 "$work/left" | tr '\n' ' ')"
  done
  return 0
}

# Windows Installer's file versioning: a copy of a newer version already
# in the folder is kept (left, unlike an unversioned file, which a hash
# that differs replaces), and one of an older version is replaced.
case_name="a newer kalvero.exe in the folder"
mkdir -p "$program_dir"
exe_of_version "$work/newer.exe" 99 0
cp "$work/newer.exe" "$program_dir/kalvero.exe"
msiexec_quiet /i "$msi" "$work/install-newer.log" || fail "msiexec /i /qn exit code $?"
cmp -s "$program_dir/kalvero.exe" "$work/newer.exe" || fail "the install replaced a kalvero.exe of version 99.0"
msiexec_quiet /x "$msi" "$work/uninstall-newer.log" || fail "msiexec /x /qn exit code $?"
echo "PASS: $case_name (version 99.0) is kept"

case_name="a silent install"
mkdir -p "$program_dir"
exe_of_version "$program_dir/kalvero.exe" 0 9
msiexec_quiet /i "$msi" "$work/install.log" || fail "msiexec /i /qn exit code $? (log: $(log_text "$work/install.log" | tail -n 5))"
[ -f "$program_dir/kalvero.exe" ] || fail "no kalvero.exe in Program Files\\Kalvero"
cmp -s "$program_dir/kalvero.exe" "$packaged" || fail "the installed kalvero.exe is not the package's (an older copy, 0.9, was there)"
[ "$(ls -A "$program_dir")" = kalvero.exe ] || fail "Program Files\\Kalvero holds more than kalvero.exe: $(ls -A "$program_dir")"
echo "PASS: $case_name puts kalvero.exe, alone, into Program Files\\Kalvero, over an older copy (0.9)"

case_name="the Start menu's shortcut"
# Wine puts a per-machine package's shortcut into the installing user's
# Start menu, not the common one.
[ -f "$shortcut" ] || fail "no Kalvero.lnk in $start_menu"
icon=$(strings -el "$shortcut" | grep -i -o -m1 '[A-Z]:\\windows\\Installer\\.*\.exe$')
[ -n "$icon" ] || fail "the shortcut names no icon of its own: $(strings -el "$shortcut" | tr '\n' ' ')"
cmp -s "$(wine_path -u "$icon")" "$packaged" || fail "the shortcut's icon $icon is not the program's"
# The shell starts the program and returns; the program is then the
# kalvero.exe process of this prefix.
kalvero_pid() {
  local p
  for p in $(pgrep -x kalvero.exe); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}
timeout $((60 * patience)) wine start "$(windows_path "$shortcut")" >"$work/stdout" 2>"$work/stderr" || fail "wine start Kalvero.lnk"
window=$(visible_window '^KALVERO$' $((60 * patience)))
[ -n "$window" ] || fail "the shortcut opened no window titled KALVERO"
program_pid=$(kalvero_pid)
[ -n "$program_pid" ] || fail "no kalvero.exe runs"
started=$(tr '\0' ' ' <"/proc/$program_pid/cmdline" | sed 's/ *$//')
[ "$started" = 'C:\Program Files\Kalvero\kalvero.exe' ] || fail "the shortcut started '$started'"
focus_program
read_view
past_splash
shot
[ "$(pixels 2,2 6,23 40,100 41,100 | tr '\n' ' ')" = "$Grey $White $White $Grey " ] || fail "not the main screen"
# Started as from the Start menu, with nowhere for its texts, it ends on
# Alt-X at once: Alt-X's position is no message to wait on in a box.
hold_key alt x
for _ in $(seq $((100 * patience))); do
  alive || break
  sleep 0.1
done
alive && fail "the program still runs after Alt-X (windows: $(xdotool search --name '^KALVERO$' 2>/dev/null | tr '\n' ' '))"
program_pid= window=
echo "PASS: $case_name has the program's icon and starts Program Files\\Kalvero\\kalvero.exe: the main screen, and Alt-X ends it"

case_name="the uninstall entry"
entry="$uninstall\\$product"
[ "$(kalvero_entries)" = "$product $version" ] || fail "entries: $(kalvero_entries | tr '\n' ';'), expected $product $version"
[ "$(reg_value "$entry" Publisher)" = "kalvero developers" ] || fail "publisher '$(reg_value "$entry" Publisher)'"
[ "$(reg_value "$entry" NoModify)" = 0x1 ] && [ "$(reg_value "$entry" NoRepair)" = 0x1 ] ||
  fail "the entry offers Modify or Repair"
[ "$(reg_value "$entry" InstallLocation)" = 'C:\Program Files\Kalvero\' ] ||
  fail "the entry's InstallLocation is '$(reg_value "$entry" InstallLocation)'"
# Add/Remove Programs shows a package's icon from its product record.
icon=$(reg_value "HKLM\\Software\\Classes\\Installer\\Products\\$(packed "$product")" ProductIcon)
cmp -s "$(wine_path -u "$icon")" "$packaged" || fail "the entry's icon '$icon' is not the program's"
echo "PASS: $case_name: Kalvero $version by kalvero developers, in C:\\Program Files\\Kalvero, with its icon, no Modify or Repair"

case_name="a silent uninstall"
msiexec_quiet /x "$msi" "$work/uninstall.log" || fail "msiexec /x /qn exit code $?"
expect_nothing_left "the uninstall"
echo "PASS: $case_name leaves no file, folder, shortcut or registry key"

# The older package: this one made again with a lower version and a new
# product code.
old_version=0.0.1
[ "$(printf '%s\n' "$old_version" "$version" | sort -V | head -n1)" = "$old_version" ] && [ "$old_version" != "$version" ] ||
  fail "version $version is not above $old_version"
mkdir -p "$work/old"
cp "$packaged" "$work/old/"
(cd "$work/old" && wixl -a x64 -D Version=$old_version -D ProductCode="$(tr a-z A-Z </proc/sys/kernel/random/uuid)" \
  -D Exe=kalvero.exe -o old.msi "$top/packaging/kalvero.wxs" &&
  sh "$top/packaging/msi-file-version.sh" old.msi kalvero.exe kalvero.exe) >"$work/wixl.log" 2>&1 ||
  fail "wixl: $(cat "$work/wixl.log")"
old_product=$(property "$work/old/old.msi" ProductCode)

case_name="an upgrade"
msiexec_quiet /i "$work/old/old.msi" "$work/old-install.log" || fail "the older package: msiexec exit code $?"
[ "$(kalvero_entries)" = "$old_product $old_version" ] || fail "after the older package: $(kalvero_entries | tr '\n' ';')"
msiexec_quiet /i "$msi" "$work/upgrade.log" || fail "the upgrade: msiexec exit code $?"
[ "$(kalvero_entries)" = "$product $version" ] || fail "after the upgrade: $(kalvero_entries | tr '\n' ';'), expected $product $version"
[ -f "$program_dir/kalvero.exe" ] && [ -f "$shortcut" ] || fail "the upgrade left no program or no shortcut"
echo "PASS: $case_name from $old_version leaves one entry, version $version"

case_name="a downgrade"
msiexec_quiet /i "$work/old/old.msi" "$work/downgrade.log" && fail "the older package installed over version $version"
[ "$(kalvero_entries)" = "$product $version" ] || fail "after the refused downgrade: $(kalvero_entries | tr '\n' ';')"
# Why, in the package's words: a box with its launch condition's message
# when there is a user interface (Wine's box is titled "Install Failed";
# silent, Windows writes it to the log and Wine nowhere).
message='A newer version of Kalvero is already installed. To install this one, remove that one first.'
msiinfo export "$work/old/old.msi" LaunchCondition | tr -d '\r' | grep -qxF "NOT WIX_DOWNGRADE_DETECTED	$message" ||
  fail "the package's downgrade condition has no message"
timeout $((60 * patience)) wine msiexec /i "$(windows_path "$work/old/old.msi")" /qb >"$work/downgrade-box.out" 2>&1 &
installer=$!
box=$(visible_window '^Install Failed$' $((60 * patience)))
[ -n "$box" ] || fail "msiexec /qb showed no box on the refused downgrade"
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null
keys Return
wait "$installer" && fail "msiexec /qb installed the older package"
[ "$(kalvero_entries)" = "$product $version" ] || fail "after the refused downgrade: $(kalvero_entries | tr '\n' ';')"
echo "PASS: $case_name is refused, silently and with a box: \"$message\""

case_name="an uninstall after the upgrade"
msiexec_quiet /x "$msi" "$work/uninstall2.log" || fail "msiexec /x /qn exit code $?"
expect_nothing_left "the uninstall after the upgrade"
old_packed=$(packed "$old_product")
log_text "$work/HKLM.reg" | grep -q -i -E "${old_product//[\{\}]/}|$old_packed" && fail "the older package's product is left"
echo "PASS: $case_name leaves nothing of either version"
