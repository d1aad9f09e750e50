#!/bin/bash
# The page's figures, each this build against the old page (the page of
# web_rounds.mjs's OldRevision, whose 640x480 canvas the browser's
# compositor enlarges by whole device pixels), with the same page's
# ?pixel-perfect beside them, in rounds of one run (bench/web_rounds.mjs),
# in a 1366x768 window at ratio 1, 1920x1080 at 1.5 and 2 and 1280x720 at
# 3: in Chromium the first pixels, the processor while waiting and
# tracing, key and click to screen and memory (web_figures.mjs); the
# trace's pace and a mode's opening with the processor throttled
# (web_pace.mjs); the processor in each engine (web_engines.mjs). Each
# writes its tables in Markdown, its command and the machine's load beside
# them; the section goes to standard output and, with --docs, into
# docs/figures.md between the page figures' marks. The old page is built
# at the start in a git worktree of its commit in a temporary folder, with
# its own make web, and taken away at the end.
# Usage: web_figures.sh [--docs] [PAGE] (default: make web's build-web/kalvero.html, built first)
# (KALVERO_FIGURES_ROUNDS, KALVERO_FIGURES_SECONDS and the windows: see each bench)
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
docs=0
if [ "${1:-}" = --docs ]; then
  docs=1
  shift
fi
cd "$root"
# The default page is built from the tree first, so that it is the one the
# section names.
if [ -n "${1:-}" ]; then
  page=$1
else
  page=build-web/kalvero.html
  make -s web > /dev/null
fi
[ -f "$page" ] || { echo "web_figures: no page at $page (make web)" >&2; exit 1; }
[ -x build/kalvero_session_screen ] || { echo "web_figures: no native build in build/ (make build)" >&2; exit 1; }
bash tests/web/packages.sh
# What was measured: the commit when the run begins, and whether the
# page's sources differed from it.
revision="$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- src || echo ' with changes in src/')"
started="$(date -u '+%Y-%m-%d %H:%M UTC')"
out=$(mktemp -d)
# The old page's commit, named once, in web_rounds.mjs.
old_revision=$(node --input-type=module -e "import { OldRevision } from './bench/web_rounds.mjs'; console.log(OldRevision)")
old=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-old-page.XXXXXX")
trap 'git worktree remove --force "$old/src" 2>/dev/null; rm -rf "$out" "$old"' EXIT
git worktree add --detach "$old/src" "$old_revision" > /dev/null 2>&1 ||
  { echo "web_figures: could not check out $old_revision in $old/src" >&2; exit 1; }
make -C "$old/src" web > "$old/web.log" 2>&1 ||
  { echo "web_figures: the page of $old_revision did not build:" >&2; tail -n 20 "$old/web.log" >&2; exit 1; }
export KALVERO_OLD_PAGE=$old/src/build-web/kalvero.html
status=0
node bench/web_figures.mjs "$page" > "$out/chromium.md" || status=1
node bench/web_pace.mjs "$page" > "$out/pace.md" || status=1
node bench/web_engines.mjs "$page" > "$out/engines.md" || status=1
{
  echo '<!-- page figures: begin -->'
  echo '## The page'
  echo
  echo "Written by \`bash bench/web_figures.sh$([ $docs = 1 ] && echo ' --docs')\` ($page at $revision)," \
       "from $started to $(date -u '+%H:%M UTC'); run it again rather than edit this section. Each figure is" \
       "this build against the old page (commit $old_revision, its 640×480 canvas enlarged by the browser's" \
       "compositor by whole device pixels) in the same run, the same page with \`?pixel-perfect\` (whole" \
       "multiples of device pixels only) beside them."
  echo
  echo '### Chromium'
  echo
  cat "$out/chromium.md"
  echo
  echo '### Chromium with its processor throttled'
  echo
  cat "$out/pace.md"
  echo
  echo '### Each engine'
  echo
  cat "$out/engines.md"
  echo '<!-- page figures: end -->'
} > "$out/section.md"
cat "$out/section.md"
if [ $docs = 1 ]; then
  node -e '
    const fs = require("fs");
    const [file, section] = process.argv.slice(1);
    let text = fs.existsSync(file) ? fs.readFileSync(file, "utf8") : "# Figures\n";
    const part = fs.readFileSync(section, "utf8");
    const marks = /<!-- page figures: begin -->[\s\S]*<!-- page figures: end -->\n?/;
    text = marks.test(text) ? text.replace(marks, part) : text.replace(/\n*$/, "\n\n") + part;
    fs.writeFileSync(file, text);
  ' docs/figures.md "$out/section.md"
fi
exit $status
