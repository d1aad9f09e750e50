# The desktop's pictures saved at a key, for the Linux build's window test
# (tests/window/pictures.sh) and the Windows build's under Wine
# (tests/wine/window.sh). Sourced after the window helpers, it gives:
#   title                   the window's title as the desktop shows it
#   expect_title PATTERN    waits for the title to match (grep -E)
#   watch_titles, expect_title_shown PATTERN
#       the titles from now on, read as the display tells of each change,
#       and a wait for one that matched to have been shown
#   expect_pictures_saved FOLDER LAYOUT COMMAND...
#       runs COMMAND (the key pressed), waits for the screen's picture and
#       the ink picture to come into FOLDER, then checks them against the
#       screen (tests/lib/picture_files.py) and the title's word; leaves
#       their paths in saved_screen and saved_print.
#   expect_pictures_refused FOLDER WHY COMMAND...
#       runs COMMAND, waits for the title to say the pictures were not
#       saved and standard error to say WHY, and finds no file in FOLDER.

picture_files=$(dirname "${BASH_SOURCE[0]}")/picture_files.py

# xprop writes a title's letters beyond ASCII as octal escapes unless the
# locale is a UTF-8 one, whatever the caller's.
title() { LC_ALL=C.UTF-8 timeout 5 xprop -id "$window" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

expect_title() {
  local got
  for _ in $(seq $((100 * patience))); do
    got=$(title)
    grep -qE "$1" <<<"$got" && return 0
    alive || fail "the program ended (waiting for the title /$1/)"
    sleep 0.1
  done
  fail "the title is '$got', expected /$1/"
}

# The titles as they change, in $work/titles: an xprop that waits on the
# display and reads each title when told of its change, so that a title
# shown for a few seconds is not missed between two looks on a loaded
# machine. Its first line is the title at the start.
title_watcher=
watch_titles() {
  [ -z "$title_watcher" ] || kill "$title_watcher" 2>/dev/null
  : >"$work/titles"
  LC_ALL=C.UTF-8 timeout $((120 * patience)) xprop -spy -id "$window" _NET_WM_NAME >"$work/titles" 2>/dev/null &
  title_watcher=$!
  for _ in $(seq $((100 * patience))); do
    [ -s "$work/titles" ] && return 0
    sleep 0.1
  done
  fail "xprop -spy read no title"
}
titles_shown() { sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p' "$work/titles"; }
expect_title_shown() {
  for _ in $(seq $((100 * patience))); do
    if titles_shown | grep -qE "$1"; then
      kill "$title_watcher" 2>/dev/null
      wait "$title_watcher" 2>/dev/null
      title_watcher=
      return 0
    fi
    alive || fail "the program ended (waiting for the title /$1/)"
    sleep 0.1
  done
  fail "the titles shown were '$(titles_shown | tr '\n' '|')', none /$1/"
}

saved_screen= saved_print=
expect_pictures_saved() {
  local folder=$1 layout=$2
  shift 2
  local before
  before=$(find "$folder" -name 'kalvero-*.png' 2>/dev/null | wc -l)
  shot
  read_shot area 0,0,640,480 >"$work/screen.rgb"
  watch_titles
  "$@"
  for _ in $(seq $((100 * patience))); do
    [ "$(find "$folder" -name 'kalvero-*.png' | wc -l)" -ge $((before + 2)) ] && break
    sleep 0.1
  done
  saved_print=$(find "$folder" -name 'kalvero-*-print.png' -newer "$work/screen.rgb" | head -n1)
  saved_screen=${saved_print%-print.png}.png
  [ -n "$saved_print" ] && [ -f "$saved_screen" ] ||
    fail "no pair of pictures in $folder: $(ls "$folder" | tr '\n' ' ')"
  # Both whole (each file is written in full before the title says so).
  expect_title_shown "^KALVERO — рисунки сохранены в .*$(basename "$saved_screen") и $(basename "$saved_print")$"
  python3 "$picture_files" check "$saved_screen" "$saved_print" "$work/screen.rgb" "$layout" || fail "the pictures saved"
}

expect_pictures_refused() {
  local folder=$1 why=$2
  shift 2
  : >"$work/stderr"
  watch_titles
  "$@"
  expect_title_shown "^KALVERO — рисунки не сохранены: .*: $why$"
  for _ in $(seq $((100 * patience))); do
    grep -q . "$work/stderr" && break
    sleep 0.1
  done
  grep -qE "^kalvero: the pictures were not saved: .*: $why$" "$work/stderr" ||
    fail "standard error is '$(cat "$work/stderr")', expected the reason ($why)"
  [ -z "$(find "$folder" -name 'kalvero-*' 2>/dev/null)" ] || fail "a picture was left in $folder"
}
