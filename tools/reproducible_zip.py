#!/usr/bin/env python3
"""A zip that the same files always make byte for byte the same.

    reproducible_zip.py OUT.zip EPOCH DIR NAME...

Packs DIR/NAME for each NAME, in the order given, into OUT.zip: every
entry dated EPOCH (seconds since 1970, written as UTC), mode 0755 for a
file that anyone may run and 0644 for the rest, no owner, no extra fields,
deflated at level 9. The Windows zip and the web site's zip are made so;
an archiver's own defaults would record the build's times, umask and user.
"""
import os
import stat
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 5:
        sys.exit('usage: reproducible_zip.py OUT.zip EPOCH DIR NAME...')
    out, epoch, folder, names = argv[1], int(argv[2]), argv[3], argv[4:]
    # DOS times start in 1980 and count seconds in twos.
    when = time.gmtime(max(epoch, 315532800))[:6]
    partial = out + '.part'
    with zipfile.ZipFile(partial, 'w') as archive:
        for name in names:
            path = os.path.join(folder, name)
            mode = os.stat(path).st_mode
            if not stat.S_ISREG(mode):
                sys.exit(f'reproducible_zip.py: {path} is not a file')
            entry = zipfile.ZipInfo(name, when)
            entry.create_system = 3  # Unix, for the mode below
            entry.external_attr = (stat.S_IFREG | (0o755 if mode & 0o111 else 0o644)) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, 'rb') as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    os.replace(partial, out)


if __name__ == '__main__':
    main(sys.argv)
