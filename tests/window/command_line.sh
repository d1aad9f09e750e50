#!/bin/bash
# The desktop's command line: --charges starts with a layout on the field;
# --help and --version answer and end; a wrong option or layout ends with
# exit code 2 and a message on standard error before any window opens.
# Usage: command_line.sh path/to/kalvero
set -u
program=${1:?usage: command_line.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

start_x 1024x768

# run_alone CODE STDOUT-PATTERN STDERR-PATTERN ARGS...: the program ends by
# itself within 10 s with exit code CODE, its outputs matching the
# patterns (grep -E; empty: nothing written), and no window ever shows.
run_alone() {
  local code=$1 out=$2 err=$3
  shift 3
  case_name="kalvero $*"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 10 "$program" "$@" >"$work/stdout" 2>"$work/stderr"
  local got=$?
  [ "$got" = "$code" ] || fail "exit code $got, expected $code"
  for stream in stdout stderr; do
    local pattern=$out
    [ "$stream" = stderr ] && pattern=$err
    if [ -z "$pattern" ]; then
      [ ! -s "$work/$stream" ] || fail "$stream has '$(cat "$work/$stream")', expected nothing"
    else
      grep -qE "$pattern" "$work/$stream" || fail "$stream is '$(cat "$work/$stream")', expected /$pattern/"
    fi
  done
  ! timeout 2 xdotool search --name '^KALVERO$' >/dev/null 2>&1 || fail "a window was opened"
  case_name=
}

run_alone 0 '^Usage: kalvero \[--charges LAYOUT\] \[--pixel-perfect\]' '' --help
run_alone 0 '^  --pixel-perfect   show the screen at whole scales only' '' --help
run_alone 0 '^kalvero [0-9]+\.[0-9]+(\.[0-9]+)*$' '' --version
run_alone 2 '' "^kalvero: unknown option '--bogus'$" --bogus
run_alone 2 '' "^kalvero: unknown option 'extra'$" --charges 300,200,5 extra
run_alone 2 '' '^kalvero: --charges needs a layout' --charges
run_alone 2 '' '^kalvero: --charges is given twice' --charges 300,200,5 --charges=300,200,5
run_alone 2 '' '^kalvero: --charges: charge 2 has the value "0"; a value is 1 to 100 in magnitude' \
  --charges '200,100,10;200,300,0'
run_alone 2 '' '^kalvero: --charges: charge 1 at \(10, 300\) is outside the field' --charges=10,300,5
run_alone 2 '' '^kalvero: --charges: charge 1 at \(1234567, 300\) is outside the field' --charges=1234567,300,5
run_alone 2 '' '^kalvero: --charges: not a layout of charges \(x,y,value;\.\.\.\): "200;100;10"$' --charges '200;100;10'
run_alone 2 '' '^kalvero: --charges: charge 2 has 2 fields, not three \(x,y,value\): "300,200"$' --charges '200,100,5;300,200'
run_alone 2 '' '^kalvero: --charges: charge 1 has the value "\+77777777777777777777777…"; a value is 1 to 100' \
  --charges "300,200,+$(printf '7%.0s' $(seq 100))"
grep -q "kalvero --help" "$work/stderr" || fail "the message does not point to --help"

# The layout on the field.
case_name="kalvero --charges"
launch --charges '200,100,10;400,300,10;200,300,-5'
past_splash
shot
expect_glyphs 200,100,+ 400,300,+ 200,300,-
keys alt+x
expect_exit 1 10 "Alt-X"
echo "PASS: the command line: --charges, --help, --version, wrong options and layouts"
