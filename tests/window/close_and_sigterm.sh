#!/bin/bash
# The ends that come from outside the program, wherever it is: its window
# closed, as a window manager asks when the user clicks the close button;
# SIGTERM, as a session's end or a service manager sends it; and the
# display server gone under it (a session ended, its server killed).
# Either way it must end at once with exit code 1, as the menu's exit
# does, and write nothing on either stream but the display's loss said.
# Usage: close_and_sigterm.sh path/to/kalvero
set -u
program=${1:?usage: close_and_sigterm.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

# Each place, reached from a fresh start.
# The opening screen drawn whole, its last word ("presents") shown: the
# program waits for a key there, its only blocking read.
splash_shown() { [ "$(count_colour 230,280,160,50 "$White")" -gt 0 ]; }
reach_opening_screen() { launch; expect_shown splash; }
reach_main_loop() { launch; past_splash; }
reach_menu() { launch; past_splash; open_menu; }
reach_dialog() {
  launch
  past_splash
  keys Return
  expect_shown dialog
  type_text 4
}
# With no charges a line runs until ESC.
reach_trace() { launch; past_splash; enter_build; keys Return; expect_shown tracing; }
reach_delete_mode() { launch; past_splash; place_charge 5; enter_delete; }
reach_description() { launch; past_splash; enter_description; }
reach_demonstration() { launch; past_splash; enter_description; keys space; expect_shown demo; }
# Unfocused, the program rests on the display connection.
reach_unfocused_main_loop() {
  open_other_window
  launch
  past_splash
  focus_other_window
  sleep 0.3   # for the program to take the focus's going; it ends alike either way
}

end_by_close() { request_close "$window"; }
end_by_sigterm() { kill -TERM "$program_pid"; }
end_by_display_lost() { xvfb_stop; }
declare -A way_name=([close]="closing the window" [sigterm]=SIGTERM [display_lost]="the display lost")

start_x

# PLACE   the ways it is ended there, each from a fresh start
mapfile -t cases <<'CASES'
opening_screen        close sigterm
main_loop             close sigterm display_lost
menu                  close
dialog                close sigterm display_lost
trace                 close sigterm display_lost
delete_mode           close
description           close
demonstration         close
unfocused_main_loop   sigterm
CASES
for line in "${cases[@]}"; do
  read -r place ways <<<"$line"
  for way in $ways; do
    case_name="${way_name[$way]} in the ${place//_/ }"
    "reach_$place"
    "end_by_$way"
    expect_exit 1 10 "${way_name[$way]}"
    [ -s "$work/stdout" ] && fail "wrote '$(cat "$work/stdout")' on standard output"
    if [ "$way" = display_lost ]; then
      grep -qx "kalvero: the connection to the display was lost" "$work/stderr" ||
        fail "wrote '$(cat "$work/stderr")' on standard error"
      window=
      start_x
    else
      [ -s "$work/stderr" ] && fail "wrote on standard error"
    fi
    echo "PASS: $case_name"
    finish_case
    close_other_window
  done
done
