# What the desktop benches share: their options, the baseline built beside
# the program, and the display they measure on (with the window tests'
# helpers, tests/window/lib/common.bash).

# bench_options ARGS...: --baseline REV sets baseline_rev, --laptop sets
# laptop=1; what follows is left in bench_args.
bench_options() {
  baseline_rev=
  laptop=0
  while [ $# -gt 0 ]; do
    case $1 in
      --baseline) baseline_rev=${2:?--baseline needs a revision}; shift 2 ;;
      --laptop) laptop=1; shift ;;
      *) break ;;
    esac
  done
  bench_args=("$@")
}

# build_baseline NAME: the program as it was at baseline_rev, built in
# build-baseline/ (baseline: its path; empty without --baseline).
build_baseline() {
  baseline=
  [ -n "$baseline_rev" ] || return 0
  local src="$top/build-baseline/src"
  echo "== building the baseline, $baseline_rev =="
  git -C "$top" worktree remove --force "$src" 2>/dev/null
  git -C "$top" worktree add --detach "$src" "$baseline_rev" >/dev/null || { echo "$1: no revision $baseline_rev" >&2; exit 1; }
  cmake -S "$src" -B "$top/build-baseline/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVERO_TESTS=OFF \
    -DKALVERO_BENCH=OFF >/dev/null && cmake --build "$top/build-baseline/build" -j "$(nproc)" --target kalvero >/dev/null ||
    { echo "$1: the baseline did not build" >&2; exit 1; }
  baseline="$top/build-baseline/build/kalvero"
}

# start_display SIZE: with --laptop, a 1366x768 screen with a window
# manager, as on the commonest school laptop; else an X server of SIZE.
start_display() {
  if [ "$laptop" = 1 ]; then
    start_x 1366x768
    start_window_manager
  else
    start_x "${1:-}"
  fi
}

# With --laptop, the program's window in full screen (F11).
laptop_full_screen() {
  [ "$laptop" = 1 ] || return 0
  keys F11
  wait_window 1366x768 F11
}
