#!/bin/sh
# Writes a program's file version and languages, read from its version
# resource, into its row of an MSI's File table, and drops the row's hash,
# as WiX's binder does for a versioned file. wixl (msitools 0.101) leaves
# File.Version empty and records a hash instead, which makes the program an
# unversioned file to Windows Installer: an older copy with a version
# already in the folder would then be kept over it.
# Usage: msi-file-version.sh package.msi file-id program.exe
set -eu
msi=$1 file=$2 exe=$3
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null) || {
  echo "msi-file-version.sh: cannot read the resources of $exe" >&2
  exit 1
}
version=$(printf '%s\n' "$resources" | sed -n 's/^ *FILEVERSION *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1.\2.\3.\4/p')
# "Translation", 0x419, 1200, 0x409, 1200: language and code page in
# pairs; the languages, in decimal.
languages=
for id in $(printf '%s\n' "$resources" | sed -n 's/.*VALUE "Translation", *//p' | tr -d ' ' | tr ',' '\n' | awk 'NR % 2'); do
  languages=$languages${languages:+,}$(printf '%d' "$id")
done
if [ -z "$version" ]; then
  echo "msi-file-version.sh: $exe has no file version" >&2
  exit 1
fi
msibuild "$msi" -q "UPDATE \`File\` SET \`Version\` = '$version', \`Language\` = '$languages' WHERE \`File\` = '$file'"
msibuild "$msi" -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = '$file'"
