# What the desktop benches share: their options, the program and the
# build it is measured against, the display they measure on (with the
# window tests' helpers, tests/window/lib/common.bash), the rings traced,
# and the paired rounds with their summary.
#
# Options (bench_options):
#   --against-pixel-perfect  the same program with --pixel-perfect is the
#                            other side (the default)
#   --baseline REV           the program as it was at revision REV is the
#                            other side, built in a tree of its own
#                            (bench/lib/revision_build.bash)
#   --revision REV           the program under test is built from REV the
#                            same way (else the path given, build/kalvero)
#   --laptop                 a 1366x768 screen with a window manager, the
#                            window in full screen (F11), as on the
#                            commonest school laptop (the default)
#   --window [WxH]           a plain window on a 1400x1100 screen without
#                            a window manager: as it opens (1280x960), or
#                            resized to WxH
#   --rounds N               paired rounds (default 5, at least 5)
#   --markdown [FILE]        the figures as a section of Markdown, with the
#                            command, the date, the machine and its load;
#                            with FILE (docs/figures.md), written into it
#                            between its desktop markers, the rest of it
#                            left as it is
# In each round both sides are measured, each in a program of its own, the
# side that goes first alternating from round to round.

source "$top/bench/lib/revision_build.bash"

bench_options() {
  baseline_rev= revision= laptop=1 window_size= rounds=5 markdown=0 markdown_file=
  # What was asked but the Markdown: the options that measure the same
  # figures again (bench_measures).
  local asked=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --markdown ]; then
      markdown=1; shift
      if [[ ${1:-} == *.md ]]; then markdown_file=$1; shift; fi
    else
      asked+=("$1"); shift
    fi
  done
  bench_measures=${asked[*]}
  set -- "${asked[@]}"
  while [ $# -gt 0 ]; do
    case $1 in
      --baseline) baseline_rev=${2:?--baseline needs a revision}; shift 2 ;;
      --against-pixel-perfect) baseline_rev=; shift ;;
      --revision) revision=${2:?--revision needs a revision}; shift 2 ;;
      --laptop) laptop=1; shift ;;
      --window)
        laptop=0; shift
        if [[ ${1:-} =~ ^[0-9]+x[0-9]+$ ]]; then window_size=$1; shift; fi ;;
      --rounds) rounds=${2:?--rounds needs a count}; shift 2 ;;
      -*) echo "unknown option $1" >&2; exit 2 ;;
      *) break ;;
    esac
  done
  [ "$rounds" -ge 5 ] 2>/dev/null || { echo "--rounds: at least 5 paired rounds" >&2; exit 2; }
  bench_args=("$@")
}

# prepare_sides DEFAULT_PROGRAM: the two sides, "now" and "base": their
# programs (side_program), options (side_args) and whether the benches'
# helpers must look for the picture at whole scales (side_whole); and
# what they are, for the summary (side_label).
declare -A side_program side_args side_whole side_label
prepare_sides() {
  local now=$1
  # A name such as HEAD, taken once: the checkout may move during the run.
  local name
  for name in revision baseline_rev; do
    [ -n "${!name}" ] || continue
    revision_name "${!name}" >/dev/null || { echo "no revision ${!name}" >&2; exit 1; }
    printf -v "$name" %s "$(revision_name "${!name}")"
  done
  if [ -n "$revision" ]; then
    now=$(revision_desktop "$revision") || exit 1
    side_label[now]="the program at $(revision_name "$revision")"
  else
    local changes=
    git -C "$top" diff --quiet HEAD -- src CMakeLists.txt || changes=" with the working tree's changes"
    side_label[now]="${now#"$top"/} ($(git -C "$top" rev-parse --short=7 HEAD)$changes)"
  fi
  [ -x "$now" ] || { echo "no program at $now" >&2; exit 1; }
  side_program[now]=$(realpath "$now") side_args[now]= side_whole[now]=0
  if [ -n "$baseline_rev" ]; then
    local base
    base=$(revision_desktop "$baseline_rev") || exit 1
    side_program[base]=$base side_args[base]=
    side_label[base]="the program at $(revision_name "$baseline_rev")"
    # A build from before the picture filled the screen knows no
    # --pixel-perfect and shows whole scales only.
    if "$base" --help 2>&1 | grep -q -- --pixel-perfect; then side_whole[base]=0; else side_whole[base]=1; fi
  else
    side_program[base]=${side_program[now]} side_args[base]=--pixel-perfect side_whole[base]=1
    side_label[base]="the same with --pixel-perfect"
  fi
}

# start_display: with --laptop, a 1366x768 screen with a window manager;
# else a 1400x1100 one without.
start_display() {
  if [ "$laptop" = 1 ]; then
    start_x 1366x768
    start_window_manager
  else
    start_x 1400x1100
  fi
}

# launch_side SIDE: the side's program in its window, as the bench shows
# it (full screen with --laptop, resized with --window WxH).
launch_side() {
  program=${side_program[$1]} whole_scales=${side_whole[$1]}
  # shellcheck disable=SC2086
  launch ${side_args[$1]}
  if [ "$laptop" = 1 ]; then
    keys F11
    wait_window 1366x768 F11
  elif [ -n "$window_size" ]; then
    timeout 5 xdotool windowsize "$window" "${window_size%x*}" "${window_size#*x}" || fail "xdotool windowsize"
    wait_window "$window_size" "resized"
  fi
}

end_side() {
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid= window=
}

# What the bench's display shows, for the summary.
display_label() {
  if [ "$laptop" = 1 ]; then
    echo "1366x768 screen, Openbox, the window in full screen"
  else
    echo "1400x1100 screen, no window manager, a ${window_size:-1280x960 (as it opens)} window"
  fi
}

# The rings (bench/rings.txt, which the page's bench reads too): the
# charge, its value and the radii. make_rings writes $work/ring-N (the
# click, then the ring's pixels as the native headless machine draws them)
# for each.
read -r _ ChargeX ChargeY ChargeValue < <(grep '^charge ' "$top/bench/rings.txt")
read -r -a Radii < <(grep '^radii ' "$top/bench/rings.txt" | cut -d' ' -f2-)
make_rings() {
  local native=$top/build/kalvero_session_screen session i
  [ -x "$native" ] || { echo "no $native (make build)" >&2; exit 1; }
  session="k:32 w:1500 k:13 t:$ChargeValue k:13 x:68 k:13"
  "$native" "$work/ring-screen0" "$session" >/dev/null
  for i in "${!Radii[@]}"; do
    session+=" c:$((ChargeX + Radii[i])),$ChargeY w:3000"
    "$native" "$work/ring-screen$((i + 1))" "$session" >/dev/null
    python3 - "$work/ring-screen$i.screen" "$work/ring-screen$((i + 1)).screen" $((ChargeX + Radii[i])) "$ChargeY" \
      >"$work/ring-$i" <<'PY'
import sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
print(sys.argv[3], sys.argv[4])
for i in range(0, len(b), 3):
    if b[i:i + 3] == b'\0\0\0' and a[i:i + 3] != b'\0\0\0':
        print((i // 3) % 640, (i // 3) // 640)
PY
  done
}

# trace_rings: in build mode around the charge, every ring traced and
# timed (desktop_rings.py); prints the round's figures as "FIGURE VALUE"
# lines: the processor's share while tracing (its time over the time from
# each click to its ring closed), the click to the first traced pixel
# shown (median of the rings) and the pace from the click to the ring
# closed (median of the rings, plotted pixels a second).
trace_rings() {
  local files=() i
  for i in "${!Radii[@]}"; do files+=("$work/ring-$i"); done
  python3 "$top/bench/desktop_rings.py" "$program_pid" $((win_x + view_x)) $((win_y + view_y)) "$view_w" "$view_h" \
    "${files[@]}" >"$work/rings" || fail "the rings"
  awk '{ cpu += $4; span += $5; first[NR] = $2; pace[NR] = $1 / ($3 / 1000) }
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
      printf "tracing-cpu %.4f\n", 100 * cpu / span
      printf "click-ms %.2f\n", median(first, NR)
      printf "pace %.1f\n", median(pace, NR)
    }' "$work/rings"
}

# cpu_ns [PID]: a process's processor time so far, from its threads'
# nanoseconds (the program's by default); %.0f, as mawk's %d stops at 2^31.
cpu_ns() {
  cat /proc/"${1:-$program_pid}"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'
}

# waiting NAME SECONDS: after a second to settle, over SECONDS, the
# program's processor share (percent of one core), its wake-ups a second
# and the display server's share while it shows the program's frames (no
# one else draws or reads the display meanwhile), as "NAME-cpu PERCENT",
# "NAME-wakeups RATE" and "NAME-server-cpu PERCENT" lines.
waiting() {
  sleep 1
  local w0 c0 x0 t0 w1 c1 x1 t1
  w0=$(wakeups) c0=$(cpu_ns) x0=$(cpu_ns "$xvfb_pid") t0=$(date +%s%N)
  sleep "$2"
  w1=$(wakeups) c1=$(cpu_ns) x1=$(cpu_ns "$xvfb_pid") t1=$(date +%s%N)
  awk -v n="$1" -v w=$((w1 - w0)) -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%s-cpu %.4f\n%s-wakeups %.2f\n%s-server-cpu %.4f\n", n, 100 * c / t, n, w / (t / 1e9), n, 100 * x / t }'
}

# paired_rounds FUNCTION: FUNCTION SIDE for both sides in each of the
# rounds, the side that goes first alternating; each call prints
# "FIGURE VALUE" lines, kept in $work/results as "SIDE ROUND FIGURE VALUE".
paired_rounds() {
  local r side order
  : >"$work/results"
  : >"$work/loads"
  for ((r = 1; r <= rounds; ++r)); do
    if ((r % 2)); then order="now base"; else order="base now"; fi
    for side in $order; do
      echo "round $r of $rounds: ${side_label[$side]}" >&2
      cut -d' ' -f1 /proc/loadavg >>"$work/loads"
      "$1" "$side" >"$work/side" || exit 1
      awk -v s="$side" -v r="$r" '{ print s, r, $1, $2 }' "$work/side" >>"$work/results"
    done
  done
}

# load_note: the machine and its load now, for the figures' heading.
load_note() {
  echo "$(nproc) processors ($(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)), load average $(cut -d' ' -f1-3 /proc/loadavg)"
}

# rounds_load: the one-minute load average as each side of each round
# began, least and most (after paired_rounds).
rounds_load() {
  sort -n "$work/loads" | sed -n '1p;$p' | paste -sd' ' | awk '{ printf "%s–%s", $1, $2 }'
}

# summary FIGURE:LABEL:UNIT:DIGITS[:GOAL,...] ...: for each figure, min /
# median / max over the rounds on both sides, the ratio of the medians
# (this build over the other side) and the goals, as a Markdown table. A
# goal is ratio=R (the medians' ratio at most R), more=M (this build's
# median at most M above the other's), most=A (this build's median at
# most A) or range=A-B (this build's median from A to B); a goal on the
# two sides says in how many rounds the pair met it too.
summary() {
  echo "| Figure | This build: median (min–max) | Other side: median (min–max) | Ratio | Goal |"
  echo "|---|---|---|---|---|"
  local spec figure label unit digits goals
  for spec in "$@"; do
    IFS=: read -r figure label unit digits goals <<<"$spec"
    awk -v f="$figure" -v label="$label" -v unit="$unit" -v d="${digits:-2}" -v goals="$goals" '
      $3 == f { v[$1, $2] = $4; sorted[$1, ++n[$1]] = $4; if ($2 > last) last = $2 }
      function stats(s,   i, j, t, k, a) {
        k = n[s]
        if (!k) return "–"
        for (i = 1; i <= k; ++i) a[i] = sorted[s, i]
        for (i = 2; i <= k; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        med[s] = k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        return sprintf("%." d "f%s (%." d "f–%." d "f)", med[s], unit, a[1], a[k])
      }
      # Whether this build against the other side meets goal kind g of x.
      function meets(g, x, now, base,   r) {
        if (g == "ratio") return base != 0 && now / base <= x
        if (g == "more") return now - base <= x
        if (g == "most") return now <= x
        split(x, r, "-")
        return now >= r[1] + 0 && now <= r[2] + 0
      }
      END {
        now = stats("now"); base = stats("base")
        both = n["now"] && n["base"]
        ratio = (both && med["base"] != 0) ? sprintf("%.2f×", med["now"] / med["base"]) : "–"
        said = ""
        k = split(goals, list, ",")
        for (i = 1; i <= k; ++i) {
          split(list[i], g, "=")
          if (g[1] == "ratio") text = sprintf("≤ %s×", g[2])
          else if (g[1] == "more") text = sprintf("≤ +%s%s", g[2], unit)
          else if (g[1] == "most") text = sprintf("≤ %s%s", g[2], unit)
          else { split(g[2], r, "-"); text = sprintf("%s–%s%s", r[1], r[2], unit) }
          text = text ": " (meets(g[1], g[2], med["now"], med["base"]) ? "met" : "**missed**")
          if (both && (g[1] == "ratio" || g[1] == "more")) {
            pairs = met = 0
            for (r0 = 1; r0 <= last; ++r0)
              if (("now", r0) in v && ("base", r0) in v) { ++pairs; met += meets(g[1], g[2], v["now", r0], v["base", r0]) }
            text = text sprintf(" (%d of %d rounds)", met, pairs)
          }
          said = said (said == "" ? "" : "; ") text
        }
        printf "| %s | %s | %s | %s | %s |\n", label, now, base, ratio, said == "" ? "–" : said
      }' "$work/results"
  done
}
