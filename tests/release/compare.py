#!/usr/bin/env python3
"""Compares two releases' folders byte for byte.

    compare.py FIRST SECOND

Every file under FIRST must be under SECOND with the same bytes, and no
other. For each file that differs it says where, as cmp counts (the first
byte that differs, from 1), and inside an archive which member differs
first and where: a zip's entries, a Debian package's members and the
files in them, a Windows Installer package's tables and streams (as
msidump writes them). Exit code 0 when the two are the same, 1 when not.
"""
import io
import os
import subprocess
import sys
import tarfile
import tempfile
import zipfile


def files_under(top):
    found = []
    for folder, _, names in os.walk(top):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), top))
    return sorted(found)


def first_difference(a, b):
    """The first byte (from 1) at which a and b differ, or None."""
    for i in range(min(len(a), len(b))):
        if a[i] != b[i]:
            return i + 1
    if len(a) != len(b):
        return min(len(a), len(b)) + 1
    return None


def where(a, b):
    at = first_difference(a, b)
    return f'byte {at} of {len(a)} and {len(b)}'


def zip_members(data):
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        return [(i.filename, (i.date_time, i.external_attr, i.compress_type, i.extra), z.read(i)) for i in z.infolist()]


def ar_members(data):
    if not data.startswith(b'!<arch>\n'):
        raise ValueError('not an ar archive')
    members, at = [], 8
    while at < len(data):
        header = data[at:at + 60]
        name = header[:16].decode().strip().rstrip('/')
        size = int(header[48:58].decode())
        members.append((name, header[:48], data[at + 60:at + 60 + size]))
        at += 60 + size + (size & 1)
    return members


def tar_members(data):
    members = []
    with tarfile.open(fileobj=io.BytesIO(data)) as t:
        for m in t.getmembers():
            content = t.extractfile(m).read() if m.isfile() else m.linkname.encode()
            members.append((m.name, (m.mode, m.mtime, m.uid, m.gid, m.uname, m.gname, m.type), content))
    return members


def msi_members(data):
    """A Windows Installer package's tables and streams, by msidump.

    msidump writes a table's binary cells (the Icon table's icons) into a
    folder named after the table in the folder it runs in, whatever -d
    says: it runs in the dump's folder, so that they are compared with
    the rest and nothing lands where this script was started."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'package.msi')
        with open(path, 'wb') as f:
            f.write(data)
        out = os.path.join(folder, 'dump')
        os.mkdir(out)
        subprocess.run(['msidump', '-t', '-s', '-d', out, path], check=True, capture_output=True,
                       cwd=out, env=dict(os.environ, TZ='UTC'))
        return [(name, None, open(os.path.join(out, name), 'rb').read()) for name in files_under(out)]


def members_of(name, data):
    if name.endswith('.zip'):
        return zip_members(data)
    if name.endswith(('.deb', '.ddeb')):
        return ar_members(data)
    if name.endswith(('.tar', '.tar.gz', '.tar.xz')):
        return tar_members(data)
    if name.endswith('.msi'):
        return msi_members(data)
    return None


def explain(name, a, b, depth=0):
    """Lines that say where a and b, the contents of name, differ."""
    indent = '  ' * (depth + 1)
    lines = [f'{indent}{name}: {where(a, b)}']
    try:
        ma, mb = members_of(name, a), members_of(name, b)
    except Exception as e:  # an archive that cannot be read says so, and the bytes say the rest
        return lines + [f'{indent}  (its members cannot be read: {e})']
    if ma is None:
        return lines
    names_a, names_b = [m[0] for m in ma], [m[0] for m in mb]
    if names_a != names_b:
        return lines + [f'{indent}  its members differ: {names_a} and {names_b}']
    headers_differ = False
    for (member, info_a, data_a), (_, info_b, data_b) in zip(ma, mb):
        if info_a != info_b and not headers_differ:
            lines.append(f'{indent}  {member}: its header differs: {info_a} and {info_b}')
            headers_differ = True
        if data_a != data_b:
            return lines + explain(f'{name}: {member}', data_a, data_b, depth + 1)
    if not headers_differ:
        lines.append(f'{indent}  (every member is the same: the archive around them differs)')
    return lines


def main(argv):
    if len(argv) != 3:
        sys.exit('usage: compare.py FIRST SECOND')
    first, second = argv[1], argv[2]
    in_first, in_second = files_under(first), files_under(second)
    differ = []
    for name in sorted(set(in_first) ^ set(in_second)):
        differ.append(f'  {name}: only in {first if name in in_first else second}')
    for name in sorted(set(in_first) & set(in_second)):
        with open(os.path.join(first, name), 'rb') as f:
            a = f.read()
        with open(os.path.join(second, name), 'rb') as f:
            b = f.read()
        if a != b:
            differ.extend(explain(name, a, b))
    if differ:
        print(f'the releases in {first} and {second} differ:')
        print('\n'.join(differ))
        return 1
    print(f'the same {len(in_first)} files, byte for byte, in {first} and {second}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
