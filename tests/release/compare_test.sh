#!/usr/bin/env bash
# What tests/release/compare.py says when a release made again differs:
# a table of releases, each a copy of dist/ with one fault put in, and the
# lines it must print (the file, the archive member, the first byte), from
# a folder of the test's own that it must leave empty (msidump, which it
# runs, writes the MSI's icons into the folder it runs in).
# Usage: tests/release/compare_test.sh [DIST]   (default dist/)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath "${1:-$top/dist}")
version=$(sed -n 's/^kalvero_\(.*\)_amd64\.deb$/\1/p' <(ls "$dist"))
[ -n "$version" ] || { echo "FAIL: no release in $dist (make dist makes it)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-compare.XXXXXX")
keep=
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
fail() { keep=1; echo "FAIL [$case_name]: $*" >&2; echo "  the test's folder is kept: $work" >&2; exit 1; }

# Faults, each done to the copy in the current folder.
same() { :; }
site_page_changed() {
  python3 - "kalvero-$version-site.zip" <<'EOF'
import sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    entries = [(i, z.read(i)) for i in z.infolist()]
with zipfile.ZipFile(path, 'w') as z:
    for info, data in entries:
        z.writestr(info, data.replace(b'</html>', b'</html>\n') if info.filename == 'index.html' else data)
EOF
}
deb_member_dated() {   # the ar header's date of debian-binary, its first member
  printf '%-12s' 1 | dd of="kalvero_${version}_amd64.deb" bs=1 seek=$((8 + 16)) conv=notrunc status=none
}
msi_property_changed() {
  msibuild "kalvero-$version-x64.msi" -q "UPDATE \`Property\` SET \`Value\` = 'another' WHERE \`Property\` = 'Manufacturer'"
}
stray_file() { echo stray >Icon.kalvero.exe; }

# case | fault | exit code | a line it prints (a fixed string)
cases=(
  "the same release|same|0|the same "
  "a page in the site's zip|site_page_changed|1|kalvero-$version-site.zip: index.html: byte "
  "a member's date in the .deb|deb_member_dated|1|debian-binary: its header differs"
  "a table of the MSI|msi_property_changed|1|kalvero-$version-x64.msi: Property.idt: byte "
  "a file only in one|stray_file|1|Icon.kalvero.exe: only in $work/made"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case_name fault code line <<<"$row"
  rm -rf "$work/made" "$work/here"
  cp -a "$dist" "$work/made"
  (cd "$work/made" && "$fault") || fail "the fault could not be made"
  mkdir "$work/here"
  got=0
  (cd "$work/here" && python3 "$top/tests/release/compare.py" "$dist" "$work/made") >"$work/said" 2>&1 || got=$?
  [ "$got" = "$code" ] || fail "exit code $got, expected $code; it said: $(cat "$work/said")"
  grep -qF -- "$line" "$work/said" || fail "it did not say '$line'; it said: $(cat "$work/said")"
  [ -z "$(ls -A "$work/here")" ] || fail "it wrote into the folder it ran in: $(ls -A "$work/here")"
  echo "PASS [$case_name]: $(grep -F -- "$line" "$work/said" | head -n 1 | sed 's/^ *//')"
done
