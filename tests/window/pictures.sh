#!/bin/bash
# The desktop's pictures: PrtSc (where no window manager takes it) and
# Ctrl+S (under Openbox, which takes PrtSc for its own screenshot) save the
# screen and the ink picture into the pictures folder that the XDG user
# directories name, each pixel the screen's through its mapping, and the
# title says so for a moment; a folder that cannot be written is said in
# the title and on standard error, and the program goes on. And a saved
# picture given to --charges opens its field again.
# Usage: pictures.sh path/to/kalvero
set -u
program=${1:?usage: pictures.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/../lib/picture_key.bash"

start_x 1024x768
layout='200,100,10;400,300,10;200,300,-5'
# The user's folders as xdg-user-dirs writes them, in Russian.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
folder=$HOME/Изображения
mkdir -p "$folder" "$XDG_CONFIG_HOME"
printf '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Рабочий стол"\nXDG_PICTURES_DIR="$HOME/Изображения"\n' \
  >"$XDG_CONFIG_HOME/user-dirs.dirs"

case_name="PrtSc"
launch --charges "$layout"
past_splash
expect_pictures_saved "$folder" "$layout" keys Print
# The title is the program's again after a few seconds.
expect_title '^KALVERO$'
first_screen=$saved_screen
cp "$work/screen.rgb" "$work/first.rgb"
echo "PASS: $case_name saves both pictures into the XDG pictures folder"

finish_case
case_name="Ctrl+S under Openbox"
start_window_manager
launch --charges "$layout"
past_splash
# A line traced, then saved while the mode shows it.
shot
blacks=$(count_colour 20,40,600,360 "$Black")
keys F10 Return
move_to 300 200
timeout 5 xdotool click 1 || fail "xdotool click"
line_traced() { [ "$(count_colour 20,40,600,360 "$Black")" -gt $((blacks + 300)) ]; }
until_shown 30 line_traced || fail "no line was traced"
expect_pictures_saved "$folder" "$layout" keys ctrl+s
echo "PASS: $case_name saves both pictures, with a traced line"
finish_case

case_name="--charges with a saved picture"
launch --charges "$first_screen"
past_splash
shot
expect_glyphs 200,100,+ 400,300,+ 200,300,-
read_shot area 0,0,640,480 | cmp -s - "$work/first.rgb" || fail "the field differs from the one the picture was saved of"
echo "PASS: $case_name opens its field, pixel for pixel the one saved"
finish_case

# A folder that cannot be written, for a user with no rights over it (the
# program is run without root's power to write anywhere), and one that is
# not there.
mkdir -p "$work/readonly"
chmod 555 "$work/readonly"
printf '#!/bin/sh\nexec setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search -- %s "$@"\n' \
  "$(sh_quote "$(realpath "$program")")" >"$work/unprivileged"
chmod +x "$work/unprivileged"
program=$work/unprivileged
menu_hints() { [ "$(hint_sum)" != "$placement_hints" ]; }
for row in "readonly:Permission denied" "missing:No such file or directory"; do
  name=${row%%:*} why=${row#*:}
  case_name="a pictures folder that is $name"
  printf 'XDG_PICTURES_DIR="%s"\n' "$work/$name" >"$XDG_CONFIG_HOME/user-dirs.dirs"
  launch --charges "$layout"
  past_splash
  expect_pictures_refused "$work/$name" "$why" keys ctrl+s
  alive || fail "the program ended"
  # And it goes on: F10 opens the menu.
  keys F10
  until_shown 10 menu_hints || fail "the program does not answer after the failure"
  echo "PASS: $case_name: its reason in the title and on standard error, no file, and the program goes on"
  finish_case
done
