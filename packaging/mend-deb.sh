#!/bin/sh
# Packs a package that CPack wrote again, as the same files always pack:
# every file and folder dated EPOCH (the release's time), folders and
# programs 0755 and every other file 0644 whatever the umask, owned by
# root, in dpkg-deb's order of names, compressed by xz in one thread (its
# output depends on the number of threads), and the md5sums file made from
# the files with paths inside the package (CPack writes its build paths
# there for the debug-symbol package).
#
# The debug-symbol package (its name ends in -dbgsym_...ddeb) also gets
# what Debian's own have: the debug files with mode 0644 (they are read,
# never run; CPack keeps the program's 0755); its source named in its
# control file, the program's, so that lintian sees the two as one
# source's; and /usr/share/doc/<package>-dbgsym as a link to the program's
# documentation, which carries the copyright and changelog.
# Usage: mend-deb.sh package_version_arch.deb|package-dbgsym_version_arch.ddeb program-package-name EPOCH
set -eu
deb=$1
program=$2
epoch=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -R "$deb" "$work/root"
root=$work/root
case "$deb" in
  *-dbgsym_*.ddeb)
    find "$root/usr/lib/debug" -type f -exec chmod 0644 {} +
    grep -q '^Source:' "$root/DEBIAN/control" ||
      sed -i "/^Package:/a Source: $program" "$root/DEBIAN/control"
    mkdir -p "$root/usr/share/doc"
    ln -s "$program" "$root/usr/share/doc/$program-dbgsym"
    ;;
esac
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum > DEBIAN/md5sums)
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -perm /0111 -exec chmod 0755 {} +
find "$root" -type f ! -perm /0111 -exec chmod 0644 {} +
find "$root" -exec touch -h -d "@$epoch" {} +
SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" "$work/out.deb" >/dev/null
mv "$work/out.deb" "$deb"
