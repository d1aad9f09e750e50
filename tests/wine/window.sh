#!/bin/bash
# kalvero.exe in a window under Wine on Xvfb, as a user of the Windows
# build sees it: the main screen's pixels, a charge placed and a line traced
# with the keyboard (the same pixels as the Linux build's window, when its
# program is given), the main loop resting while it waits, Alt-X's text and
# exit code (to a redirected output, a batch file's redirect and a command
# prompt's console; one that cannot be written said on the error stream),
# closing the window, the no-mouse message, and the
# command line (a layout given with --charges; --help, --version and the
# wrong ones, Cyrillic and full-width characters among them, answered as
# the Linux build answers them), and full screen, which the picture fills,
# crisp, at a scale between whole ones.
# Usage: window.sh path/to/kalvero.exe [path/to/linux/kalvero]
set -u
exe=${1:?usage: window.sh path/to/kalvero.exe [path/to/linux/kalvero]}
linux=${2:-}
source "$(dirname "$0")/lib/wine.bash"
wine_program=$program

start_x 1024x768
# The exe as the shell names it.
exe_windows=$(windows_path "$exe") || fail "no Windows path for $exe"

case_name="the main screen"
launch
[ "$win_w" = 640 ] && [ "$win_h" = 480 ] || fail "window is ${win_w}x${win_h}, expected 640x480 on a 1024x768 display"
past_splash   # also waits for the main loop's warp to (320, 200)
shot
expect_main_screen_pixels
# The exe's icon, as the task bar gets it.
xprop -id "$window" _NET_WM_ICON | grep -q '^_NET_WM_ICON(CARDINAL) = ' || fail "the window has no icon"
echo "PASS: $case_name"

# A spin detector, not a measure: a loop that spins takes a whole core (the
# program's thread, or the Wine server it calls) on any machine, however
# busy; resting, the two take well under one per cent of one, a figure
# that belongs to bench/idle_cpu_wine.sh. Over 5 s of the program's life.
case_name="resting in the main loop"
server=$(wineserver_pid)
[ -n "$server" ] || fail "no Wine server for $WINEPREFIX"
seconds=5
pid=$(exe_pid)
[ -n "$pid" ] || fail "no process runs kalvero.exe"
before=$(($(ticks_of "$pid") + $(ticks_of "$server")))
sleep "$seconds"
after=$(($(ticks_of "$pid") + $(ticks_of "$server")))
percent=$((100 * (after - before) / $(getconf CLK_TCK) / seconds))
[ "$percent" -lt 25 ] || fail "the waiting main loop and its Wine server took ${percent}% of a core: a loop spins"
echo "PASS: $case_name (${percent}% of a core with the Wine server, under a quarter: nothing spins)"

case_name="Alt-X"
move_to 100 150
hold_key alt x
expect_exit 1 10 "Alt-X"
printf '100  150' | cmp -s - "$work/stdout" ||
  fail "printed '$(cat "$work/stdout")' ($(wc -c <"$work/stdout") bytes), expected '100  150' (8 bytes, no line end)"
echo "PASS: $case_name prints the pointer's position and ends with exit code 1"
finish_case

# Alt-X's position that cannot be written, to a full disk and to a pipe
# that nobody reads any more: the program says why on its error stream,
# once, as the Linux build does, and ends with its own exit code.
case_name="Alt-X, the output on a full disk"
output_to=/dev/full launch
past_splash
hold_key alt x
expect_exit 1 10 "Alt-X"
[ "$(grep -cx 'kalvero: write error: No space left on device' "$work/stderr")" = 1 ] ||
  fail "the error stream has '$(cat "$work/stderr")', not one 'kalvero: write error: No space left on device'"
echo "PASS: $case_name: \"kalvero: write error: No space left on device\", exit code 1"
finish_case

case_name="Alt-X, the output to a closed pipe"
mkfifo "$work/pipe"
(exec 3<"$work/pipe") &
reader=$!
output_to=$work/pipe launch
wait "$reader"   # the pipe's one reader has come and gone
past_splash
hold_key alt x
expect_exit 1 10 "Alt-X"
[ "$(grep -cx 'kalvero: write error: Broken pipe' "$work/stderr")" = 1 ] ||
  fail "the error stream has '$(cat "$work/stderr")', not one 'kalvero: write error: Broken pipe'"
echo "PASS: $case_name: \"kalvero: write error: Broken pipe\", exit code 1"
finish_case

# F11 on a 1024x768 display: the window covers it, and the picture fills it
# whole at 1.6 times the screen, the grid crisp and even; the pointer is
# read on its screen pixel.
case_name="full screen"
launch
past_splash
keys F11
wait_window 1024x768+0+0 F11 50
until_shown 10 main_screen_shown || fail "the main screen is not shown in full screen"
convert "$work/shot.png" -bordercolor black -border 1 -trim -format '%w %h %X %Y' info: >"$work/box"
read -r w h x y <"$work/box"
[ "${w}x${h}+$((x - 1))+$((y - 1))" = 1024x768+0+0 ] || fail "the picture is ${w}x${h}+$((x - 1))+$((y - 1)), not the whole display"
edges=$(python3 "$(dirname "$0")/../window/lib/grid_crisp.py" "$work/shot.rgb" 1024 768 0 0 1024 768) ||
  fail "the grid is not crisp and even"
move_to 601 17
hold_key alt x
expect_exit 1 10 "Alt-X in full screen"
printf '601  17' | cmp -s - "$work/stdout" || fail "Alt-X printed '$(cat "$work/stdout")', expected '601  17'"
echo "PASS: $case_name fills the display, $edges edges crisp"
finish_case

# A charge of 5 at (320, 200) placed with the keyboard, then a line traced
# from the menu at (380, 200), to its close; gives the field's checksum.
charge_area=312,192,18,18
field_area=8,22,624,398
charge_and_line() {
  launch
  past_splash
  shot
  [ "$(count_colour $charge_area "$Black")" = 0 ] || fail "a charge glyph before any was placed"
  place_charge 5
  shot
  [ "$(count_colour $charge_area "$Black")" -gt 0 ] || fail "no charge glyph at (320, 200)"
  enter_build
  for _ in $(seq 12); do keys Right; done   # 60 pixels to the right
  wait_pointer 380 200 "the Right key in build mode"
  # The circle is about 380 pixels round, drawn at 2,000 a second: over
  # before a busy machine's Wine may have shown a screenshot of it under
  # way, so what is waited for is its end, build mode's hints back over a
  # field with the line in it.
  line_closed() { build_shown && [ "$(count_colour $field_area "$Black")" -gt 300 ]; }
  keys Return
  until_shown 20 line_closed || fail "the line was not traced and closed ($(count_colour $field_area "$Black") black pixels in the field)"
  keys Escape
  until_shown 5 placement_shown || fail "ESC did not leave build mode"
  shot
  field_sum=$(area_sum $field_area)
  hold_key alt x
  expect_exit 1 10 "Alt-X after the trace"
}

case_name="a charge and a line"
charge_and_line
windows_sum=$field_sum
echo "PASS: $case_name"
finish_case

if [ -n "$linux" ]; then
  case_name="the same pixels as the Linux build"
  program=$linux
  charge_and_line
  program=$wine_program
  [ "$field_sum" = "$windows_sum" ] || fail "the field differs from the Linux build's after the same session"
  echo "PASS: $case_name"
  finish_case
fi

# A script that starts the program as a .bat file does: cmd waits for the
# window program, sends its output to a file and keeps its exit code. The
# batch files name the program beside them, as one in the program's folder
# does: cmd reads a batch file in the OEM code page, which has no letters
# for a folder named in Cyrillic (the test's own, under such a TMPDIR).
case_name="a batch file's redirect"
cp "$exe" "$work/kalvero.exe"
printf 'kalvero.exe > out.txt\r\nset code=%%ERRORLEVEL%%\r\n>exit.code echo %%code%%\r\nexit %%code%%\r\n' >"$work/run.bat"
program=$work/batch
printf '#!/bin/sh\ncd %s && exec wine cmd /c run.bat\n' "$(sh_quote "$work")" >"$program"
chmod +x "$program"
launch
past_splash
move_to 200 300
hold_key alt x
expect_exit 1 10 "Alt-X started from a batch file"
printf '200  300' | cmp -s - "$work/out.txt" ||
  fail "the batch file's out.txt holds '$(cat "$work/out.txt" 2>/dev/null)', expected '200  300'"
program=$wine_program
echo "PASS: $case_name gets the pointer's position and exit code 1"
finish_case

# Started from a command prompt, its texts go to that prompt's console;
# Wine's console shows in the terminal that `script` gives it, drawn with
# escape sequences (a run of spaces as a cursor move).
case_name="a command prompt's console"
printf 'start /wait "" kalvero.exe\r\nset code=%%ERRORLEVEL%%\r\necho exit code %%code%%\r\n>exit.code echo %%code%%\r\nexit %%code%%\r\n' \
  >"$work/console.bat"
program=$work/console
printf '#!/bin/sh\ncd %s && exec script -qefc "wine cmd /c console.bat" console.log >/dev/null\n' "$(sh_quote "$work")" >"$program"
chmod +x "$program"
launch
past_splash
move_to 150 250
hold_key alt x
expect_exit 1 10 "Alt-X started from a command prompt"
shown=$(perl -pe 's/\e\[(\d+)C/" " x $1/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g' "$work/console.log")
grep -qx '150  250' <<<"$shown" || fail "the console shows: $shown"
grep -qx 'exit code 1' <<<"$shown" || fail "the console shows no exit code 1: $shown"
program=$wine_program
echo "PASS: $case_name shows the pointer's position and the exit code 1"
finish_case

# With no display to be had the program has no mouse. Its message goes to
# a redirected output as the Linux build writes it, with no window.
case_name="no mouse, the output redirected"
SDL_VIDEODRIVER=dummy wine_exe $((30 * patience)) >"$work/no-mouse.txt" 2>"$work/stderr"
code=$(windows_exit_code $?)
[ "$code" = 1 ] || fail "exit code $code with no mouse, expected 1"
grep -q 'драйвер мыши' "$work/no-mouse.txt" || fail "no no-mouse message: '$(cat "$work/no-mouse.txt")'"
if [ -n "$linux" ]; then
  SDL_VIDEODRIVER=dummy "$linux" >"$work/no-mouse-linux.txt" 2>"$work/linux-stderr"
  cmp -s "$work/no-mouse.txt" "$work/no-mouse-linux.txt" ||
    fail "the no-mouse message differs from the Linux build's: '$(cat "$work/no-mouse-linux.txt")' (its stderr: '$(cat "$work/linux-stderr")')"
fi
echo "PASS: $case_name: the message and exit code 1"

# Started as Explorer starts it, from a window program with no console
# and no output of its own: the message shows in a box, which the program
# waits on.
# On a busy machine Wine's shell may fail to start the program at all
# ("ShellExecuteEx failed: Internal error", the program never run): it is
# asked again, three times at most, what each attempt said kept in the
# test's folder.
case_name="no mouse, started as by a double-click"
double_click() {
  local try
  for try in 1 2 3; do
    SDL_VIDEODRIVER=dummy wine rundll32 shell32.dll,ShellExec_RunDLL "$exe_windows" \
      >"$work/shell-$try.log" 2>&1 </dev/null
    grep -q 'ShellExecuteEx failed' "$work/shell-$try.log" || return 0
  done
  touch "$work/shell-gave-up"
}
shell_said() { cat "$work"/shell-*.log 2>/dev/null | sort -u | tr '\n' ' '; }
double_click &
box=
end=$((SECONDS + 60 * patience))
while [ -z "$box" ] && [ "$SECONDS" -le "$end" ]; do
  [ -f "$work/shell-gave-up" ] && fail "Wine's shell did not start the program, three times: $(shell_said)"
  box=$(visible_window '^KALVERO$' 1) || box=
done
[ -n "$box" ] || fail "no message box titled KALVERO appeared (Wine's shell said: '$(shell_said)')"
eval "$(timeout 5 xdotool getwindowgeometry --shell "$box")"
[ "$WIDTH" -lt 640 ] && [ "$HEIGHT" -lt 480 ] || fail "a ${WIDTH}x${HEIGHT} window, not a message box"
[ -n "$(exe_pid)" ] || fail "the program did not wait on its message box"
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null
keys Return
for _ in $(seq $((50 * patience))); do
  [ -z "$(exe_pid)" ] && break
  sleep 0.1
done
[ -z "$(exe_pid)" ] || fail "the program still runs after its message box was closed"
echo "PASS: $case_name: a message box, and the program ends when it closes"

case_name="a layout on the command line"
launch --charges '200,100,10;400,300,10;200,300,-5' --
past_splash
shot
expect_glyphs 200,100,+ 400,300,+ 200,300,-
hold_key alt x
expect_exit 1 10 "Alt-X"
echo "PASS: $case_name: --charges puts its charges on the field"
finish_case

# PrtSc and Ctrl+S save both pictures into the Pictures known folder (here
# redirected, as a school's policy may redirect it, to a folder of the
# test's own), pixel for pixel the screen's; a saved picture opens its
# field again; a folder that cannot be written is said in the title and on
# standard error.
source "$(dirname "$0")/../lib/picture_key.bash"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
reg() { wine_reg "$@" >>"$work/reg.log" || fail "wine reg $1 failed: $(tail -n 5 "$work/reg.err" 2>/dev/null)"; }
pictures_folder() {
  local folder
  folder=$(windows_path "$1") || fail "no Windows path for $1"
  reg add "$shell_folders" /v "My Pictures" /t REG_EXPAND_SZ /d "$folder" /f
}
case_name="the pictures saved"
pictures_case=$case_name
layout='200,100,10;400,300,10;200,300,-5'
mkdir -p "$work/Pictures"
pictures_folder "$work/Pictures"
launch --charges "$layout"
past_splash
expect_pictures_saved "$work/Pictures" "$layout" keys Print
expect_title '^KALVERO$'
expect_pictures_saved "$work/Pictures" "$layout" hold_key ctrl s
hold_key alt x
expect_exit 1 10 "Alt-X"
finish_case
launch --charges "$saved_print"
past_splash
shot
expect_glyphs 200,100,+ 400,300,+ 200,300,-
read_shot area 0,0,640,480 | cmp -s - "$work/screen.rgb" || fail "the field differs from the one the picture was saved of"
finish_case
echo "PASS: $pictures_case: PrtSc and Ctrl+S save both into the Pictures folder, and --charges opens a saved one's field"

case_name="a Pictures folder that cannot be written"
pictures_case=$case_name
# Run without root's power to write anywhere, as a user is: the program
# and the Wine server, which opens the files for it.
unprivileged="setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search --"
printf '#!/bin/sh\nexec %s wine %s %s "$@"\n' "$unprivileged" "$(sh_quote "$exit_code_exe")" "$(sh_quote "$exe_z")" >"$work/unprivileged"
chmod +x "$work/unprivileged"
program=$work/unprivileged
wineserver -k
wineserver -w
$unprivileged wineserver -p || fail "the Wine server did not start"
mkdir -p "$work/readonly"
chmod 555 "$work/readonly"
pictures_folder "$work/readonly"
launch --charges "$layout"
past_splash
expect_pictures_refused "$work/readonly" "Permission denied" hold_key ctrl s
alive || fail "the program ended"
hold_key alt x
expect_exit 1 10 "Alt-X"
finish_case
program=$wine_program
wineserver -k
wineserver -w
wineserver -p || fail "the Wine server did not start"
reg add "$shell_folders" /v "My Pictures" /t REG_EXPAND_SZ /d '%USERPROFILE%\Pictures' /f
echo "PASS: $pictures_case: its reason in the title and on standard error, no file, and the program goes on"

# The command lines that end the program at once, from the table the Linux
# build's test reads: the same exit codes and patterns, and when the Linux
# build is given, the same bytes on both streams as it writes.
# command_line_case CODE STDOUT-PATTERN STDERR-PATTERN ARGS...
command_line_case() {
  local code=$1 out=$2 err=$3 got
  shift 3
  [ "${output_to:-}" = closed ] && return 0
  case_name="kalvero.exe $*${output_to:+ >${output_to}}"
  : >"$work/stdout"
  wine_exe $((60 * patience)) "$@" >"${output_to:-$work/stdout}" 2>"$work/stderr"
  got=$(windows_exit_code $?)
  expect_row_written "$code" "$got" "$out" "$err"
  if [ -n "$linux" ]; then
    : >"$work/linux-stdout"
    timeout 10 "$linux" "$@" >"${output_to:-$work/linux-stdout}" 2>"$work/linux-stderr"
    got=$?
    [ "$got" = "$code" ] || fail "the Linux build ends with $got"
    cmp -s "$work/stdout" "$work/linux-stdout" || fail "standard output differs from the Linux build's: '$(cat "$work/linux-stdout")'"
    cmp -s "$work/stderr" "$work/linux-stderr" || fail "standard error differs from the Linux build's: '$(cat "$work/linux-stderr")'"
  fi
  ! timeout 2 xdotool search --name '^KALVERO$' >/dev/null 2>&1 || fail "a window was opened"
  rows=$((rows + 1))
}
rows=0
source "$(dirname "$0")/../lib/command_line_cases.bash"
command_line_cases
case_name="the command line"
echo "PASS: $case_name: $rows command lines taken and refused${linux:+ byte for byte} as by the Linux build"

case_name="closing the window"
launch
past_splash
request_close "$window"
expect_exit 1 5 "closing the window"
[ -s "$work/stdout" ] && fail "wrote '$(cat "$work/stdout")' on closing"
echo "PASS: $case_name ends the program with exit code 1 and nothing written"
finish_case
