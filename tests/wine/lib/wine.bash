# kalvero.exe under Wine, for the window tests' helpers: source it after
# setting exe=path/to/kalvero.exe (or none, to start the program otherwise),
# instead of tests/window/lib/common.bash. The Wine prefix is the one
# tests/wine/run.sh made (WINEPREFIX), or a fresh one of this
# script's own.

# Wine answers slowly on a busy machine (a command prompt first, Wine's
# services starting, every window message through its server): the waits'
# ceilings are five times the Linux tests' (a window's five minutes).
patience=5
source "$(dirname "${BASH_SOURCE[0]}")/../../window/lib/common.bash"
window_wait=60

export WINEDEBUG=-all
# No prompts to fetch Wine's .NET and HTML engines, and no entries in this
# machine's own desktop menu for shortcuts made in the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/wineprefix
  wineboot -i >"$work/wineboot.log" 2>&1 && wineserver -w || fail "wineboot failed: $(tail -n 5 "$work/wineboot.log")"
fi

# One Wine server for the whole test, kept from quitting whenever no program
# runs: a program started as the last one ends would otherwise race the
# server's going. Whatever an earlier run left in the prefix goes first.
wineserver -k 2>/dev/null
wineserver -w
wineserver -p || fail "the Wine server did not start"

# winepath -w or -u PATH: the path as Windows or as this machine writes
# it, asked again when Wine gives nothing (a busy machine's Wine server may
# keep winepath from starting at all); what it said is kept in the test's
# folder, and its last words go to standard error when all three fail.
wine_path() {
  local try out
  for try in 1 2 3; do
    out=$(winepath "$1" "$2" 2>>"$work/winepath.err") && [ -n "$out" ] && { echo "$out"; return 0; }
    sleep 1
  done
  echo "winepath $1 $2 gave nothing: $(tail -n 3 "$work/winepath.err")" >&2
  return 1
}
windows_path() { wine_path -w "$1"; }

# reg.exe under Wine, tried again when it fails to run at all (a busy
# machine's Wine server may keep a start from answering): exit code 1 is
# reg's own answer for a key or value that is not there. Its error output
# is kept in the test's folder, $work/reg.err.
wine_reg() {
  local try code
  for try in 1 2 3; do
    timeout 60 wine reg "$@" 2>>"$work/reg.err"
    code=$?
    [ "$code" -le 1 ] && return "$code"
    sleep 1
  done
  return "$code"
}

# The Windows path of an absolute path on this machine, by Wine's drive Z:.
z_path() { local p=$1; echo "Z:${p//\//\\}"; }

# A program started through exit_code.exe (wine "$exit_code_exe" prog.exe
# ARGS...) leaves the code it ended with in $exit_code_file, which a Unix
# exit status of 137 cannot tell (windows_exit_code in common.bash); the
# starts that Wine failed, each tried again, in $work/starts.log.
export KALVERO_EXIT_CODE_FILE=$(z_path "$work/exit.code") KALVERO_START_LOG=$(z_path "$work/starts.log")
exit_code_file=$work/exit.code
exit_code_exe=$work/exit_code.exe
x86_64-w64-mingw32-gcc -O1 -municode -mwindows -o "$exit_code_exe" \
  "$(dirname "${BASH_SOURCE[0]}")/../exit_code.c" 2>"$work/exit_code.err" ||
  fail "exit_code.exe does not build: $(cat "$work/exit_code.err")"

# Runs the program through exit_code.exe, its output where the caller
# sends it, within SECONDS: wine_exe SECONDS ARGS... Asked again, three
# times at most, where Wine did not start exit_code.exe at all (an exit
# status and no code kept, no start of the program failed: twice in 40
# runner loops under load, just after the Wine server was started anew),
# each such try noted in $work/starts.log.
wine_exe() {
  local seconds=$1 try code
  shift
  for try in 1 2 3; do
    rm -f "$exit_code_file"
    timeout "$seconds" wine "$exit_code_exe" "$exe_z" "$@"
    code=$?
    [ -s "$exit_code_file" ] || [ "$code" = 124 ] || [ "$code" = 126 ] && break
    echo "try $try: wine exit_code.exe $*: exit status $code, nothing started" >>"$work/starts.log"
  done
  return "$code"
}

# The program as the helpers start it: exec keeps the process id, the one
# exit_code.exe runs in, and the Windows program (kalvero.exe, its child)
# in a process of its own (exe_pid).
if [ -n "${exe:-}" ]; then
  program=$work/kalvero-under-wine
  exe_z=$(z_path "$(realpath "$exe")")
  printf '#!/bin/sh\nexec wine %s %s "$@"\n' "$(sh_quote "$exit_code_exe")" "$(sh_quote "$exe_z")" >"$program"
  chmod +x "$program"
fi

# The processes of this prefix so named (pgrep -x NAME...), a line each.
prefix_pids() {
  local p
  for p in $(pgrep -x "$1"; [ -n "${2:-}" ] && pgrep -x "$2"); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}
# The processes that kalvero.exe runs in under this prefix.
exe_pid() { prefix_pids kalvero.exe; }

# This prefix's Wine server, and any program of it, end with the test.
wine_cleanup() {
  wineserver -k 2>/dev/null
  cleanup
}
trap wine_cleanup EXIT

# The Wine server that serves this prefix: window messages pass through it,
# so its processor time is the program's too.
wineserver_pid() { prefix_pids wineserver64 wineserver | head -n 1; }
ticks_of() {
  local stat f
  stat=$(<"/proc/$1/stat") || return 1
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

# A key held with a modifier as a hand does: the modifier first, down for a
# moment (Wine reads a modifier that comes with the key in the same instant
# as not held).
hold_key() {
  local modifier=$1 key=$2
  timeout 5 xdotool keydown "$modifier" || fail "xdotool keydown $modifier"
  sleep 0.05
  timeout 5 xdotool key "$key" || fail "xdotool key $key"
  sleep 0.05
  timeout 5 xdotool keyup "$modifier" || fail "xdotool keyup $modifier"
}
