#!/bin/sh
# Gives a Windows Installer package the summary that the same contents
# always give it: created and last saved at EPOCH (the release's time),
# and a package code made from the package itself, where wixl writes the
# time of the build and a random code. Windows Installer tells packages
# apart by that code, so any change to the package's contents changes it,
# as a rebuild of the same contents keeps it. msitools reads and writes the
# summary's times in local time: UTC here throughout.
# Usage: msi-summary.sh package.msi EPOCH
set -eu
msi=$(realpath "$1") epoch=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC
when=$(date -u -d "@$epoch" '+%Y/%m/%d %H:%M:%S')

# summary CODE: the package's summary with that package code and the time.
summary() {
  msiinfo export "$msi" _SummaryInformation | awk -F'\t' -v OFS='\t' -v code="$1" -v when="$when" '
    { sub(/\r$/, "") }
    NR > 3 && $1 == 9 { $2 = code }
    NR > 3 && ($1 == 12 || $1 == 13) { $2 = when }
    { printf "%s\r\n", $0 }' >"$work/_SummaryInformation.idt"
  grep -q "^9	$1" "$work/_SummaryInformation.idt" || { echo "msi-summary.sh: $msi has no package code" >&2; exit 1; }
  (cd "$work" && msibuild "$msi" -i _SummaryInformation.idt)
}

# The code is a name-based UUID (version 5's bits) of the package's
# SHA-256 with a code of zeros.
summary '{00000000-0000-0000-0000-000000000000}'
sum=$(sha256sum "$msi" | cut -c1-32 | tr a-f A-F)
part() { echo "$sum" | cut -c"$1"; }
variant=$(printf '%X' $(((0x$(part 17) & 3) | 8)))
summary "{$(part 1-8)-$(part 9-12)-5$(part 14-16)-$variant$(part 18-20)-$(part 21-32)}"
