#!/bin/sh
# Gives CPack's debug-symbol package what Debian's own have: the debug
# files with mode 0644 (they are read, never run; CPack keeps the program's
# 0755); its source named in its control file, the program's, so that
# lintian sees the two as one source's; /usr/share/doc/<package>-dbgsym as
# a link to the program's documentation, which carries the copyright and
# changelog; and an md5sums file with paths inside the package (CPack
# writes its build paths there).
# Usage: mend-dbgsym.sh package-dbgsym_version_arch.ddeb program-package-name
set -eu
ddeb=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -R "$ddeb" "$work/root"
find "$work/root/usr/lib/debug" -type f -exec chmod 0644 {} +
grep -q '^Source:' "$work/root/DEBIAN/control" ||
  sed -i "/^Package:/a Source: $program" "$work/root/DEBIAN/control"
(cd "$work/root" && find usr -type f | LC_ALL=C sort | xargs md5sum > DEBIAN/md5sums)
mkdir -p "$work/root/usr/share/doc"
ln -s "$program" "$work/root/usr/share/doc/$program-dbgsym"
dpkg-deb --root-owner-group -Zxz --build "$work/root" "$work/out.ddeb" >/dev/null
mv "$work/out.ddeb" "$ddeb"
