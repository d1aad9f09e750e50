#!/usr/bin/env bash
# Tests write in folders of their own and in the build folders, never
# among the sources: a file left there would go into the release's
# rebuild with the tree's own new files. make test lists the tree's new
# files (untracked, not ignored) as it starts and again as it ends; a file
# that came meanwhile is named, and fails the run (one made by hand during
# the run is named too, and can be moved away).
# Usage: tree_untouched.sh start LIST | tree_untouched.sh end LIST
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
new_files() { git -C "$top" ls-files --others --exclude-standard | LC_ALL=C sort; }
case "${1:-}" in
  start) new_files >"$2" ;;
  end)
    came=$(new_files | LC_ALL=C comm -13 "$2" -)
    [ -z "$came" ] || { echo "FAIL: files written into the tree while make test ran:" >&2; sed 's/^/  /' <<<"$came" >&2; exit 1; }
    echo "PASS: make test wrote nothing into the tree" ;;
  *) echo "usage: tree_untouched.sh start|end LIST" >&2; exit 2 ;;
esac
