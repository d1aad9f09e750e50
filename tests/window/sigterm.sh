#!/bin/bash
# SIGTERM, as a session's end or a service manager sends it: the program
# ends at once as the menu's exit does, exit code 1, with nothing written
# on either stream.
# Usage: sigterm.sh path/to/kalvero
set -u
program=${1:?usage: sigterm.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

terminate_and_expect_end() {
  kill -TERM "$program_pid"
  expect_exit 1 3 "SIGTERM"
  [ -s "$work/stdout" ] && fail "wrote '$(cat "$work/stdout")' on SIGTERM"
  [ -s "$work/stderr" ] && fail "wrote on stderr on SIGTERM"
  echo "PASS: SIGTERM in $case_name"
  finish_case
}

start_x

# Waiting for a key, the only blocking read.
case_name="the opening screen"
launch
sleep 0.5
terminate_and_expect_end

case_name="the main loop"
launch
past_splash
terminate_and_expect_end

case_name="the charge dialog"
launch
past_splash
keys Return
expect_shown dialog
terminate_and_expect_end

case_name="build mode during a trace"
launch
past_splash
enter_build
keys Return
expect_shown tracing
terminate_and_expect_end

# Unfocused, the program rests on the display connection.
case_name="the main loop of a window without the focus"
open_other_window
launch
past_splash
focus_other_window
sleep 0.3
terminate_and_expect_end
close_other_window
