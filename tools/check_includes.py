#!/usr/bin/env python3
"""Fails when a folder of src/ includes from a folder listed after it, or when src/ includes from host/.

The order of the folders is the list PALSO_FOLDERS in cmake/palso.cmake."""
import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)


def folder_order(root):
    text = (root / "cmake" / "palso.cmake").read_text()
    block = re.search(r"set\(PALSO_FOLDERS\n(.*?)\n\)", text, re.S).group(1)
    return [line.strip() for line in block.splitlines() if line.strip()]


def owner(path, folders):
    """The longest listed folder that holds a path relative to src/."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the project's folder (default: this checkout)")
    root = parser.parse_args().root.resolve()
    host_folders = {p.name for p in (root / "host").iterdir() if p.is_dir()}
    folders = folder_order(root)
    rank = {folder: i for i, folder in enumerate(folders)}
    faults = []
    for source in sorted((root / "src").rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        relative = source.relative_to(root / "src").as_posix()
        mine = owner(relative, folders)
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            first = target.split("/")[0]
            if first in host_folders and "/" in target:
                faults.append(f"src/{relative}:{number}: includes {target} from host/")
                continue
            theirs = owner(target.rsplit("/", 1)[0] if "/" in target else "", folders)
            if mine is None or theirs is None or theirs == mine:
                continue
            if rank[theirs] > rank[mine] and not mine.startswith(theirs + "/"):
                faults.append(f"src/{relative}:{number}: {mine} includes {target} from {theirs}, listed after it")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the folder order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
