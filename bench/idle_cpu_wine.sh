#!/bin/bash
# Processor use of kalvero.exe under Wine while its main loop waits for the
# user, with the Wine server's share, against the Linux build's desktop
# program in the same run; kernel accounting over ten seconds in Xvfb.
# Usage: idle_cpu_wine.sh [path/to/kalvero.exe [path/to/linux/kalvero]]
set -u
exe=${1:-build-win/kalvero.exe}
linux=${2:-build/kalvero}
[ -f "$exe" ] || { echo "idle_cpu_wine: no program at $exe" >&2; exit 1; }
[ -x "$linux" ] || { echo "idle_cpu_wine: no program at $linux" >&2; exit 1; }
source "$(dirname "$0")/../tests/wine/lib/wine.bash"
wine_program=$program
seconds=10
hz=$(getconf CLK_TCK)

# idle_ticks [server-pid]: the program's ticks (and the server's) over the
# measured seconds in the main loop.
idle_ticks() {
  launch
  past_splash
  sleep 1
  local server=${1:-} before after
  before=$(cpu_ticks)
  local server_before=0 server_after=0
  [ -n "$server" ] && server_before=$(ticks_of "$server")
  sleep "$seconds"
  after=$(cpu_ticks)
  [ -n "$server" ] && server_after=$(ticks_of "$server")
  hold_key alt x
  expect_exit 1 10 "Alt-X"
  program_ticks=$((after - before))
  server_ticks=$((server_after - server_before))
}

start_x
program=$linux
idle_ticks
linux_ticks=$program_ticks

program=$wine_program
idle_ticks "$(wineserver_pid)"
awk -v l="$linux_ticks" -v w="$program_ticks" -v s="$server_ticks" -v hz="$hz" -v t="$seconds" 'BEGIN {
  printf "idle main loop over %d s: Linux build %.2f%% of one core; under Wine %.2f%% (program) + %.2f%% (Wine server)", t, 100 * l / hz / t, 100 * w / hz / t, 100 * s / hz / t
  if (l > 0) printf ", %.1fx the Linux build", (w + s) / l
  printf "\n"
}'
