#!/usr/bin/env bash
# The release made again as someone who checks it would make it, and
# compared byte for byte with this tree's own (dist/, which make dist
# wrote): every file the same, with the same SHA256SUMS. The second one is
# made by `make dist` in a fresh clone of this tree's commit (with the
# tree's uncommitted changes put on top, so that it is the same source),
# later, under another umask and time zone, in a folder whose name holds
# spaces, Cyrillic letters, "'", "&" and "$": so this also proves that
# every build, the program's, the Windows one with SDL, and the page's,
# works from such a folder. The first is the tree's own, built over days
# and again and again: the release a maintainer makes is checked against
# one made from nothing.
#
# On a difference it names each file that differs, the first byte that
# does (as cmp counts), and within the zips, the Debian packages and the
# Installer package the member (tests/release/compare.py); the clone and
# its build log are kept, and named.
# Usage: tests/release/rebuild.sh [DIST]   (the release to check; default dist/)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath "${1:-$top/dist}")
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$dist/SHA256SUMS" ] || fail "no release in $dist (make dist makes it)"

work=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-rebuild.XXXXXX")
keep=
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
clone="$work/папка учителя 'физика' & \$HOME/kalvero"
mkdir -p "$(dirname "$clone")"
git clone --quiet --no-hardlinks "$top" "$clone" 2>"$work/clone.log" || { cat "$work/clone.log"; fail "git clone"; }
# What the tree holds beyond its commit: its changes, and its new files
# that git would not ignore.
git -C "$top" diff --binary HEAD >"$work/changes.diff"
if [ -s "$work/changes.diff" ]; then
  git -C "$clone" apply --binary "$work/changes.diff" || fail "the tree's changes do not apply to its commit"
fi
(cd "$top" && git ls-files --others --exclude-standard -z | tar cf - --null -T -) | tar xf - -C "$clone"

started=$(date +%s)
echo "rebuild: make dist in $clone (log: $work/dist.log)"
# Another umask and time zone than any build's; every variable that names
# a time or a language the same as the tree's build had it.
if ! (cd "$clone" && umask 0002 && TZ=Asia/Vladivostok make dist ${JOBS:+JOBS=$JOBS}) >"$work/dist.log" 2>&1; then
  keep=1
  tail -n 40 "$work/dist.log"
  fail "make dist in a clone at '$clone' (kept, with its log $work/dist.log)"
fi
echo "rebuild: made in $(($(date +%s) - started)) s"

if ! python3 "$top/tests/release/compare.py" "$dist" "$clone/dist"; then
  keep=1
  fail "the release made again differs from $dist (the clone is kept: $clone)"
fi
(cd "$clone/dist" && sha256sum --quiet -c SHA256SUMS) || fail "the clone's SHA256SUMS does not check"
echo "PASS: the release made again in another folder, at another time, under umask 0002 and another time zone is $dist byte for byte:"
sed 's/^/  /' "$dist/SHA256SUMS"
