# A revision of the program built in a tree of its own, beside the working
# tree and never in it: build-baseline/SHA/src is a git worktree of the
# revision, build-baseline/SHA/build its desktop build and
# build-baseline/SHA/web its page. A tree already built at that revision
# is used as it is.
#
# Sourced after setting top (the checkout), it gives:
#   revision_desktop REV   builds the desktop program; prints its path
#   revision_page REV      builds the page; prints its path
#   revision_tracer_bench REV  builds the tracer benchmark beside the
#                          desktop program, where the revision has one and
#                          Google Benchmark is installed; prints its path
#   revision_name REV      the revision's short hash
# Each says what went wrong on standard error and returns 1.

revision_name() {
  git -C "$top" rev-parse --short=7 "$1^{commit}" 2>/dev/null
}

# The worktree of REV; its folder on standard output.
revision_tree() {
  local sha dir
  sha=$(revision_name "$1") || { echo "no revision $1" >&2; return 1; }
  dir=$top/build-baseline/$sha
  if [ "$(git -C "$dir/src" rev-parse --short=7 HEAD 2>/dev/null)" != "$sha" ]; then
    git -C "$top" worktree remove --force "$dir/src" 2>/dev/null
    mkdir -p "$dir"
    git -C "$top" worktree add --detach "$dir/src" "$sha" >/dev/null 2>&1 ||
      { echo "could not check out $1 in $dir/src" >&2; return 1; }
  fi
  echo "$dir"
}

revision_desktop() {
  local dir
  dir=$(revision_tree "$1") || return 1
  echo "building the desktop program at $(revision_name "$1") in $dir/build" >&2
  { cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVERO_TESTS=OFF -DKALVERO_BENCH=OFF &&
      cmake --build "$dir/build" -j "$(nproc)" --target kalvero; } >"$dir/build.log" 2>&1 ||
    { echo "the desktop program at $1 did not build (see $dir/build.log)" >&2; return 1; }
  echo "$dir/build/kalvero"
}

revision_tracer_bench() {
  local dir
  dir=$(revision_tree "$1") || return 1
  { cmake -S "$dir/src" -B "$dir/build" -DKALVERO_BENCH=ON &&
      cmake --build "$dir/build" -j "$(nproc)" --target tracer_bench; } >>"$dir/build.log" 2>&1 &&
    [ -x "$dir/build/bench/tracer_bench" ] ||
    { echo "no tracer benchmark at $1 (see $dir/build.log)" >&2; return 1; }
  echo "$dir/build/bench/tracer_bench"
}

revision_page() {
  local dir
  dir=$(revision_tree "$1") || return 1
  echo "building the page at $(revision_name "$1") in $dir/web" >&2
  { NODE_PATH=/usr/share/nodejs emcmake cmake -S "$dir/src" -B "$dir/web" -DCMAKE_BUILD_TYPE=Release \
      -DKALVERO_TESTS=OFF -DKALVERO_BENCH=OFF &&
      NODE_PATH=/usr/share/nodejs cmake --build "$dir/web" --target kalvero_web -j "$(nproc)"; } >"$dir/web.log" 2>&1 ||
    { echo "the page at $1 did not build (see $dir/web.log)" >&2; return 1; }
  echo "$dir/web/kalvero.html"
}
