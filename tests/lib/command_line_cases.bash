# The desktop's command lines that end the program before any window
# opens, one table for the Linux build (tests/window/command_line.sh) and
# the Windows build under Wine (tests/wine/window.sh), which must take and
# refuse each the same way, with the same bytes written.
#
# Sourced, it gives expect_row_written (below) and command_line_cases,
# which calls the caller's
#   command_line_case CODE STDOUT-PATTERN STDERR-PATTERN ARGS...
# once a row: the exit code, and patterns (grep -E; empty: nothing written)
# for what the program writes on each stream. A row run with
# output_to=FILE set sends standard output there rather than to a file the
# caller reads (/dev/full: a disk that is full); output_to=closed runs it
# with standard output closed, which only the Linux build can be given
# (a Windows program without one shows its text in a box).

# expect_row_written CODE GOT STDOUT-PATTERN STDERR-PATTERN: the caller's
# check of a row, the same for both builds: the exit code GOT against the
# row's CODE, and what $work/stdout and $work/stderr hold against its
# patterns (fail, from the caller's helpers, says which did not).
expect_row_written() {
  local code=$1 got=$2 stream pattern
  [ "$got" = "$code" ] || fail "exit code $got, expected $code"
  for stream in stdout stderr; do
    pattern=$3
    [ "$stream" = stderr ] && pattern=$4
    if [ -z "$pattern" ]; then
      [ ! -s "$work/$stream" ] || fail "$stream has '$(cat "$work/$stream")', expected nothing"
    else
      grep -qE "$pattern" "$work/$stream" || fail "$stream is '$(cat "$work/$stream")', expected /$pattern/"
    fi
  done
}

command_line_cases() {
  # Saved pictures' files given for a layout (tests/lib/picture_files.py).
  local pictures=$work/pictures at
  # The folder as a pattern matches it, whatever its name holds ($, ., &).
  at=$(printf '%s' "$pictures" | sed 's/[][\.*^$+?(){}|]/\\&/g')
  python3 "$(dirname "${BASH_SOURCE[0]}")/picture_files.py" write "$pictures" || fail "could not write the pictures"
  command_line_case 0 '^Usage: kalvero \[--charges LAYOUT\] \[--pixel-perfect\] \[--\]$' '' --help
  command_line_case 0 '^  --pixel-perfect   show the screen at whole scales only' '' --help
  command_line_case 0 '^  --                end the options \(the program takes no operands\)$' '' --help
  command_line_case 0 '^kalvero [0-9]+\.[0-9]+(\.[0-9]+)*$' '' --version
  # An answer that cannot be written is no answer.
  output_to=/dev/full command_line_case 1 '' '^kalvero: write error: No space left on device$' --version
  output_to=/dev/full command_line_case 1 '' '^kalvero: write error: No space left on device$' --help
  output_to=closed command_line_case 1 '' '^kalvero: write error: Bad file descriptor$' --help
  command_line_case 2 '' "^kalvero: unknown option '--bogus'$" --bogus
  command_line_case 2 '' "^kalvero: unknown option '--заряды'$" --заряды
  command_line_case 2 '' "^kalvero: extra operand 'extra': the program takes options only$" --charges 300,200,5 extra
  command_line_case 2 '' "^kalvero: extra operand '-': the program takes options only$" -
  # "--" ends the options: nothing may follow, an option no more than any.
  command_line_case 2 '' "^kalvero: extra operand '--help': the program takes options only$" -- --help
  command_line_case 2 '' "^kalvero: extra operand 'x': the program takes options only$" --pixel-perfect -- x
  command_line_case 2 '' '^kalvero: --charges: charge 1 at \(10, 300\) is outside the field' --charges=10,300,5 --
  command_line_case 2 '' '^kalvero: --charges needs a layout' --charges
  command_line_case 2 '' '^kalvero: --charges is given twice' --charges 300,200,5 --charges=300,200,5
  command_line_case 2 '' '^kalvero: --charges: charge 2 has the value "0"; a value is 1 to 100 in magnitude' \
    --charges '200,100,10;200,300,0'
  command_line_case 2 '' '^kalvero: --charges: charge 1 at \(10, 300\) is outside the field' --charges=10,300,5
  command_line_case 2 '' '^kalvero: --charges: charge 1 at \(1234567, 300\) is outside the field' --charges=1234567,300,5
  command_line_case 2 '' '^kalvero: --charges: not a layout of charges \(x,y,value;\.\.\.\): "200;100;10"$' --charges '200;100;10'
  command_line_case 2 '' '^kalvero: --charges: charge 2 has 2 fields, not three \(x,y,value\): "300,200"$' --charges '200,100,5;300,200'
  command_line_case 2 '' '^kalvero: --charges: charge 1 has the value "\+77777777777777777777777…"; a value is 1 to 100' \
    --charges "300,200,+$(printf '7%.0s' $(seq 100))"
  # Digits are ASCII ones: full-width ones are no number, whatever the
  # system's code page makes of them.
  command_line_case 2 '' '^kalvero: --charges: charge 1 has the x "２００", which is not a number$' --charges '２００,１００,１０'
  command_line_case 2 '' '^kalvero: --charges: charge 1 has the value "１０１", which is not a number$' --charges=200,100,１０１
  command_line_case 2 '' '^Try '"'"'kalvero --help'"'"' for the options\.$' --bogus
  # A saved picture's layout, read before any window opens, or refused.
  command_line_case 2 '' "^kalvero: --charges $at/none\.png: No such file or directory$" --charges "$pictures/none.png"
  command_line_case 2 '' "^kalvero: --charges $at/text\.png: not a PNG picture$" --charges "$pictures/text.png"
  command_line_case 2 '' "^kalvero: --charges $at/foreign\.png: the picture holds no layout of charges: kalvero did not save it$" \
    --charges "$pictures/foreign.png"
  command_line_case 2 '' "^kalvero: --charges $at/cut\.png: the picture is cut short: the file is incomplete$" \
    --charges="$pictures/cut.png"
  command_line_case 2 '' "^kalvero: --charges $at/long\.png: the picture's layout of charges is too long to be one$" \
    --charges "$pictures/long.png"
  command_line_case 2 '' "^kalvero: --charges $at/notutf8\.png: the picture's layout of charges is not text \(UTF-8\)$" \
    --charges "$pictures/notutf8.png"
  command_line_case 2 '' "^kalvero: --charges $at/many\.png: 60 charges, more than 20$" --charges "$pictures/many.png"
}
