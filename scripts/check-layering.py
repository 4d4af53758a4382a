#!/usr/bin/env python3
"""Fails when a module includes a header of a module its link line does not name.

A module is a library folder: src/<name> (tavrin_<name>) or src/platform/<name>
(platform_<name>). Each source file belongs to the nearest folder above it that
is a module. An include "<module>/..." or "platform/<part>/..." is allowed when
it is the file's own module or a library that the module's
target_link_libraries names; tavrin_platform names every platform part.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
LINK = re.compile(r"target_link_libraries\s*\(\s*(\S+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_folders():
    folders = {}
    for cmake in SRC.rglob("CMakeLists.txt"):
        folder = cmake.parent
        rel = folder.relative_to(SRC).parts
        if len(rel) == 1 and rel[0] != "platform":
            folders[folder] = "tavrin_" + rel[0]
        elif len(rel) == 2 and rel[0] == "platform":
            folders[folder] = "platform_" + rel[1]
    return folders


def named_libraries(folder, target):
    named = set()
    text = (folder / "CMakeLists.txt").read_text(encoding="utf-8")
    text = re.sub(r"#[^\n]*", "", text)
    for match in LINK.finditer(text):
        if match.group(1) != target:
            continue
        named.update(match.group(2).split())
    if "tavrin_platform" in named:
        named.update("platform_" + p.name for p in (SRC / "platform").iterdir() if p.is_dir())
    return named


def library_of_include(include, folders):
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        folder = SRC / "platform" / parts[1]
    else:
        folder = SRC / parts[0]
    return folders.get(folder)


def main():
    folders = module_folders()
    faults = []
    for folder, target in sorted(folders.items()):
        allowed = named_libraries(folder, target) | {target}
        nested = [f for f in folders if f != folder and folder in f.parents]
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp") or any(n in path.parents for n in nested):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for line_no, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                library = library_of_include(match.group(1), folders)
                if library and library not in allowed:
                    faults.append(f"{path.relative_to(ROOT)}:{line_no}: includes \"{match.group(1)}\" "
                                  f"but {target}'s link line does not name {library}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
