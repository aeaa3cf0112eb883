#!/usr/bin/env python3
"""Packs a folder into a zip, byte for byte the same for the same files: the entries in byte order of
their names, every one dated SOURCE_DATE_EPOCH (in UTC), with fixed permissions and no extra fields
(owners, exact times). Names are UTF-8 and flagged as such, so Windows shows 使用说明.html right.

Usage: zip-folder.py FOLDER ZIP   (FOLDER becomes the zip's top-level folder)
"""
import os
import sys
import time
import zipfile


def entries(folder):
    """Every folder and file below `folder`'s parent, as zip names, in byte order."""
    parent = os.path.dirname(os.path.abspath(folder))
    names = []
    for root, dirs, files in os.walk(folder):
        relative = os.path.relpath(root, parent)
        names.append(relative + "/")
        names.extend(os.path.join(relative, name) for name in files)
    return parent, sorted(names, key=lambda name: name.encode("utf-8"))


def entry_info(name, date):
    info = zipfile.ZipInfo(name, date_time=date)
    info.create_system = 3  # Unix, so that the permissions below mean what they say
    if name.endswith("/"):
        info.external_attr = (0o40755 << 16) | 0x10  # and the MS-DOS directory bit
    else:
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(folder, zip_path):
    date = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
    parent, names = entries(folder)
    with zipfile.ZipFile(zip_path, "w", compresslevel=9) as archive:
        for name in names:
            info = entry_info(name, date)
            if name.endswith("/"):
                archive.writestr(info, b"")
            else:
                with open(os.path.join(parent, name), "rb") as file:
                    archive.writestr(info, file.read())


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
