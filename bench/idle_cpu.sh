#!/bin/bash
# Processor use of the desktop build while its main loop waits for the
# user, measured from the kernel's accounting over ten seconds in Xvfb.
# (bench/figures.sh measures every other place the program waits too.)
# Usage: idle_cpu.sh [path/to/kalvero]
set -u
program=${1:-build/kalvero}
[ -x "$program" ] || { echo "idle_cpu: no program at $program" >&2; exit 1; }
source "$(dirname "$0")/../tests/window/lib/common.bash"
seconds=10

start_x
launch
past_splash
sleep 1
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
keys alt+x
expect_exit 1 5 "Alt-X"
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
  'BEGIN { printf "idle main loop: %.1f%% of one core over %d s\n", 100 * t / hz / s, s }'
