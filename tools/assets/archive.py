#!/usr/bin/env python3
"""Packs a folder into a ZIP archive whose bytes depend on nothing but the content.

    archive.py FOLDER OUTPUT

A new version of the program deletes every top-level folder of an asset archive from the storage folder before it
unpacks the archive, so folders that hold the user's data are refused.
"""
import sys
import zipfile
from pathlib import Path

USER_DATA = {"cache", "locale", "log", "modules", "projects", "resources", "settings", "tools"}
# What the start-up unpacks from one archive at most (ZipAsset::Budget); the language archive takes less.
LARGEST = 64 << 20


def write_archive(output, entries):
    """Writes `entries`, a map from name to bytes. A name that ends in "/" is a folder."""
    total = sum(len(content.encode() if isinstance(content, str) else content) for content in entries.values())
    if total > LARGEST:
        sys.exit(f"{output}: {total} bytes are more than the program unpacks from one archive ({LARGEST})")
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(output, "w") as archive:
        for name, content in entries.items():
            entry = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            entry.external_attr = (0o40755 if name.endswith("/") else 0o100644) << 16
            archive.writestr(entry, content, zipfile.ZIP_DEFLATED)


def main(folder, output):
    root = Path(folder)
    clashes = sorted(path.name for path in root.glob("*") if path.name in USER_DATA)
    if clashes:
        sys.exit(f"{folder}: {', '.join(clashes)} would replace the user's data in the storage folder")
    entries = {}
    for path in sorted(root.rglob("*")):
        name = path.relative_to(root).as_posix()
        entries.update({name + "/": b""} if path.is_dir() else {name: path.read_bytes()})
    write_archive(output, entries)


if __name__ == "__main__":
    main(*sys.argv[1:])
