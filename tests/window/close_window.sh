#!/bin/bash
# Closing the window, as a window manager asks it to, wherever the program
# is: it must end at once with exit code 1, as the menu's exit does, and
# write nothing.
# Usage: close_window.sh path/to/kalvero
set -u
program=${1:?usage: close_window.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

close_and_expect_end() {
  request_close "$window"
  expect_exit 1 3 "closing the window"
  [ -s "$work/stdout" ] && fail "wrote '$(cat "$work/stdout")' on closing"
  echo "PASS: closing the window in $case_name"
  finish_case
}

start_x

case_name="the opening screen"
launch
sleep 0.5
close_and_expect_end

case_name="the main loop"
launch
past_splash
close_and_expect_end

case_name="the open menu"
launch
past_splash
open_menu
close_and_expect_end

case_name="the charge dialog"
launch
past_splash
keys Return
expect_shown dialog
type_text 4
close_and_expect_end

# With no charges a line runs until ESC.
case_name="build mode during a trace"
launch
past_splash
enter_build
keys Return
expect_shown tracing
close_and_expect_end

case_name="delete mode"
launch
past_splash
place_charge 5
enter_delete
close_and_expect_end

case_name="the description page"
launch
past_splash
enter_description
close_and_expect_end

case_name="the demonstration"
launch
past_splash
enter_description
keys space
expect_shown demo
close_and_expect_end
