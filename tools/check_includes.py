#!/usr/bin/env python3
"""Fails when a folder of src/ includes from a folder listed after it, or when src/ includes from host/.

The order of the folders is the list PALSO_FOLDERS in cmake/palso.cmake."""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
HOST_FOLDERS = {p.name for p in (ROOT / "host").iterdir() if p.is_dir()}


def folder_order():
    text = (ROOT / "cmake" / "palso.cmake").read_text()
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
    folders = folder_order()
    rank = {folder: i for i, folder in enumerate(folders)}
    faults = []
    for source in sorted((ROOT / "src").rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        relative = source.relative_to(ROOT / "src").as_posix()
        mine = owner(relative, folders)
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            first = target.split("/")[0]
            if first in HOST_FOLDERS and "/" in target:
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
