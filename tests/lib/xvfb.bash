# An X server of its own, the one way the tests and the benches start one:
# Xvfb on a display number the system picks (-displayfd), 24 bits deep, a
# black root window, no TCP, and no reset when its last client goes (an X
# server resets then, and a program that connects during the reset, as the
# next case's does at once, is refused: on a busy machine the reset takes
# long enough to be met, and the program saw no display).
#
# Sourced, it gives:
#   xvfb_start [WxH]   starts a server of that size (default 1024x768) and
#                      waits until it answers; exports DISPLAY, sets xvfb_pid.
#                      On failure says why on standard error and returns 1.
#                      Its pipe and log are in a folder of their own, in
#                      $xvfb_dir when the caller sets it (a test's folder),
#                      where the log stays, named by xvfb_log.
#   xvfb_stop          ends it; the caller's exit trap calls it.
# Run (bash tests/lib/xvfb.bash [WxH]), for a program in another language:
# prints the display (":N") on a line once the server answers, and keeps it
# until its standard input closes (its caller has gone) or SIGTERM.

xvfb_pid=
xvfb_log=

xvfb_start() {
  local size=${1:-1024x768} dir number=
  dir=$(mktemp -d "${xvfb_dir:-${TMPDIR:-/tmp}}/xvfb.XXXXXX") || return 1
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -br -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
  xvfb_pid=$!
  # Xvfb writes the display's number once it takes connections, and the
  # pipe closes if it ends first. The bound only keeps a hung server from
  # stopping the run.
  read -r -t 120 number <"$dir/display"
  if [ -z "$number" ] || ! DISPLAY=:$number xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb did not start: $(cat "$dir/log")" >&2
    xvfb_stop
    rm -rf "$dir"
    return 1
  fi
  if [ -n "${xvfb_dir:-}" ]; then
    rm -f "$dir/display"
    xvfb_log=$dir/log
  else
    rm -rf "$dir"
  fi
  export DISPLAY=:$number
}

xvfb_stop() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  watch_pid=
  trap 'xvfb_stop; [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null' EXIT
  trap 'exit 0' TERM INT
  xvfb_start "${1:-}" || exit 1
  echo "$DISPLAY"
  exec 3<&0
  cat <&3 >/dev/null &
  watch_pid=$!
  wait -n "$xvfb_pid" "$watch_pid"
  exit 0
fi
