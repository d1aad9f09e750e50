#!/bin/bash
# The desktop build's figures in Xvfb, beside another side in the same run:
# the same program with --pixel-perfect (the default) or the program as it
# was at another revision (--baseline REV). In paired rounds (5 by
# default), each side in a program of its own, the side that goes first
# alternating, a round measures on each side:
#   start-up     launch to the opening screen shown (median of 3 starts)
#   waiting      processor use and wake-ups wherever the program waits for
#                the user: the opening screen, the main loop, the menu, the
#                value dialog with its caret blinking, build mode, delete
#                mode, the description page; the display server's
#                processor use in the main loop and the value dialog
#   key          F10 to the menu shown, read off the display (median of 10)
#   caret        the blink's period, read off the display
#   tracing      15 rings traced by clicks in build mode: processor use from
#                each click to its ring closed, the click to the first
#                traced pixel shown, the pace from the click to the ring
#                closed (bench/desktop_rings.py)
#   memory       peak resident memory (VmHWM) at the end
# Processor use is the program's threads' nanoseconds (schedstat) over the
# time that passed, in percent of one core; wake-ups are their context
# switches. Prints min / median / max of each figure on both sides, the
# ratio of the medians and the goals, as Markdown tables, with the
# machine and its load; then the tracer benchmark's step, where the build
# has it. With --markdown, all of it as the desktop section of
# docs/figures.md, the command that makes it again written in it.
#
# Usage: figures.sh [--against-pixel-perfect | --baseline REV] [--revision REV]
#                   [--laptop | --window [WxH]] [--rounds N]
#                   [--markdown [FILE.md]] [path/to/kalvero]
# (bench/lib/desktop_bench.bash says what each option does; the default is
# build/kalvero in full screen on a 1366x768 laptop's screen, against
# --pixel-perfect, 5 rounds). KALVERO_FIGURES_SECONDS: the span of each
# waiting figure (default 6 s). Progress goes to standard error.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/lib/desktop_bench.bash"
bench_options "$@"
set -- "${bench_args[@]}"
program=${1:-$top/build/kalvero}
source "$top/tests/window/lib/common.bash"
seconds=${KALVERO_FIGURES_SECONDS:-6}

prepare_sides "$program"
make_rings
start_display
load_start=$(load_note)

side_round() {
  local side=$1 start
  program=${side_program[$side]}
  # shellcheck disable=SC2086
  start=$(python3 "$top/bench/desktop_start.py" 3 "$program" ${side_args[$side]}) || fail "could not time the start"
  echo "startup-ms $start"
  launch_side "$side"
  waiting splash "$seconds"
  past_splash
  waiting main-loop "$seconds"
  echo "key-ms $(screen_watch latency F10 Escape $(root_of 12 8) 10 | cut -d' ' -f1)"
  until_shown 5 placement_shown || fail "ESC did not close the menu"
  open_menu
  waiting menu "$seconds"
  keys Escape
  until_shown 5 placement_shown || fail "ESC did not close the menu"
  keys Return
  expect_shown dialog
  waiting caret "$seconds"
  echo "blink-ms $(screen_watch blink $(root_of $((dialog_x + 215)) $((dialog_y + 39))) 4.5 | cut -d' ' -f1)"
  type_text 9
  keys Return
  until_shown 5 placement_shown || fail "the charge was not placed"
  enter_build
  waiting build "$seconds"
  trace_rings
  keys Escape
  until_shown 5 placement_shown || fail "ESC did not leave build mode"
  enter_delete
  waiting delete "$seconds"
  keys Escape
  until_shown 5 placement_shown || fail "ESC did not leave delete mode"
  enter_description
  waiting description "$seconds"
  echo "memory-mib $(awk '/^VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$program_pid/status")"
  end_side
}

paired_rounds side_round
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
run_date=$(date -u '+%Y-%m-%d %H:%M UTC')
cp "$work/results" "${TMPDIR:-/tmp}/kalvero-figures-results.txt"

# The tracer benchmark's step, as a table, where the build has it.
if [ -n "$revision" ]; then
  tracer_bench=$(revision_tracer_bench "$revision") || tracer_bench=
else
  tracer_bench=$(dirname "${side_program[now]}")/bench/tracer_bench
fi
tracer_figures() {
  "$tracer_bench" --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i }; next }
      { gsub(/"/, "", $1); term = col["per_term"] ? $col["per_term"] * 1e9 : 0
        printf "| %s | %.1f %s | %s |\n", $1, $col["cpu_time"], $col["time_unit"], term ? sprintf("%.2f ns", term) : "–" }'
}

command="bash bench/figures.sh${bench_measures:+ $bench_measures}"
[ -n "${KALVERO_FIGURES_SECONDS:-}" ] && command="KALVERO_FIGURES_SECONDS=$KALVERO_FIGURES_SECONDS $command"
report() {
  echo "### ${side_label[now]} against ${side_label[base]}"
  echo
  echo "Measured by \`$command\` on $run_date: $(display_label), SDL's software renderer (the program's choice where OpenGL would draw on the processor, as under Xvfb), $rounds paired rounds."
  echo "Machine: $load_start at the start, $(rounds_load) as the rounds began (one minute's), $load_end at the end."
  echo
  echo "#### Waiting for the user"
  echo
  local place label specs=()
  for place in "splash:the opening screen, waiting for its key" "main-loop:the main loop" "menu:the menu" \
    "caret:the value dialog, caret blinking" "build:build mode, before a click" "delete:delete mode" \
    "description:the description page"; do
    label=${place#*:} place=${place%%:*}
    specs+=("$place-cpu:Processor use, $label:%:3:most=0.3$([ "$place" = caret ] && echo ,ratio=1.15)")
    # Only the caret changes without input: its two changes a second, each
    # with its frame's talk to the display; elsewhere nothing wakes it.
    specs+=("$place-wakeups:Wake-ups a second, $label:/s:1:most=$([ "$place" = caret ] && echo 5 || echo 0.5)")
  done
  summary "${specs[@]}" \
    "main-loop-server-cpu:The display server's processor use, the main loop:%:3" \
    "caret-server-cpu:The display server's processor use, the value dialog:%:3"
  echo
  echo "#### Frames, memory, start"
  echo
  summary "tracing-cpu:Processor use while tracing 15 rings:%:2:ratio=1.15" \
    "key-ms:Key to screen (F10 to the menu shown): ms:1:ratio=1.25" \
    "click-ms:Click to screen (build mode, the first traced pixel shown): ms:1:ratio=1.25" \
    "pace:Pace from the click to the ring closed: px/s:0" \
    "blink-ms:Caret's blink period: ms:0:range=900-1100" \
    "memory-mib:Peak memory (VmHWM): MiB:1:more=16" \
    "startup-ms:Start to the opening screen shown: ms:1"
  if [ -n "$tracer_bench" ] && [ -x "$tracer_bench" ]; then
    echo
    echo "#### The tracer's step"
    echo
    echo "Measured by \`${tracer_bench#"$top"/} --benchmark_min_time=0.2\` in the same run (per term: the time over the potential's terms the step evaluates; the bare kernels are a \`q / sqrt(r²)\` over arrays)."
    echo
    echo "| Benchmark | Processor time | Per term |"
    echo "|---|---|---|"
    tracer_figures
  fi
}

if [ "$markdown" = 0 ]; then
  echo
  report
  echo
  echo "(each round's figures: ${TMPDIR:-/tmp}/kalvero-figures-results.txt)"
  exit 0
fi
regenerate="bash bench/figures.sh${bench_measures:+ $bench_measures} --markdown docs/figures.md"
[ -n "${KALVERO_FIGURES_SECONDS:-}" ] && regenerate="KALVERO_FIGURES_SECONDS=$KALVERO_FIGURES_SECONDS $regenerate"
{
  echo "<!-- desktop figures: begin -->"
  echo "## Desktop"
  echo
  echo "Written by \`$regenerate\`; run it again rather than edit this section."
  echo
  report
  echo "<!-- desktop figures: end -->"
} >"$work/section.md"
if [ -z "$markdown_file" ]; then
  cat "$work/section.md"
  exit 0
fi
# Only the desktop section changes; a file without one takes it at its end.
[ -e "$markdown_file" ] || printf '# Figures\n\nEach section is written by the command named in it.\n' >"$markdown_file"
python3 - "$markdown_file" "$work/section.md" <<'PY' || exit 1
import sys
path, section = sys.argv[1], open(sys.argv[2]).read()
text = open(path).read()
begin, end = "<!-- desktop figures: begin -->", "<!-- desktop figures: end -->"
if begin in text and end in text:
    head, rest = text.split(begin, 1)
    text = head + section.rstrip("\n") + rest.split(end, 1)[1]
else:
    text = text.rstrip("\n") + "\n\n" + section
open(path, "w").write(text)
PY
echo "figures: the desktop section of $markdown_file written" >&2
