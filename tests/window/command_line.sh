#!/bin/bash
# The desktop's command line: --charges starts with a layout on the field,
# "--" after it ending the options; --help and --version answer and end,
# or say why they could not; a wrong option, operand or layout ends with
# exit code 2 and a message on standard error before any window opens (the
# table of cases in tests/lib/command_line_cases.bash); and Alt-X's
# position to a full disk says why it is not written.
# Usage: command_line.sh path/to/kalvero
set -u
program=${1:?usage: command_line.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

start_x 1024x768

# command_line_case CODE STDOUT-PATTERN STDERR-PATTERN ARGS...: a row of
# tests/lib/command_line_cases.bash. The program ends by itself within
# 10 s with exit code CODE, its outputs matching the patterns, and no
# window ever shows.
command_line_case() {
  local code=$1 out=$2 err=$3 got
  shift 3
  case_name="kalvero $*${output_to:+ >${output_to}}"
  : >"$work/stdout"
  case "${output_to:-}" in
    "") run_program "$@" >"$work/stdout" ;;
    closed) run_program "$@" >&- ;;
    *) run_program "$@" >"$output_to" ;;
  esac
  got=$?
  expect_row_written "$code" "$got" "$out" "$err"
  ! timeout 2 xdotool search --name '^KALVERO$' >/dev/null 2>&1 || fail "a window was opened"
  case_name=
}
run_program() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 10 "$program" "$@" 2>"$work/stderr"
}

source "$(dirname "$0")/../lib/command_line_cases.bash"
command_line_cases

# The layout on the field.
case_name="kalvero --charges"
launch --charges '200,100,10;400,300,10;200,300,-5' --
past_splash
shot
expect_glyphs 200,100,+ 400,300,+ 200,300,-
keys alt+x
expect_exit 1 10 "Alt-X"

# Alt-X's position that cannot be written: said once on standard error,
# and the program's own exit code.
case_name="Alt-X, the output on a full disk"
output_to=/dev/full launch
past_splash
keys alt+x
expect_exit 1 10 "Alt-X"
[ "$(grep -cx 'kalvero: write error: No space left on device' "$work/stderr")" = 1 ] ||
  fail "standard error has '$(cat "$work/stderr")', not one 'kalvero: write error: No space left on device'"
echo "PASS: the command line: --charges, --, --help, --version (and their failed writes), wrong options, operands and layouts; Alt-X's failed write"
