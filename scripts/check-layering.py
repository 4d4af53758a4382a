#!/usr/bin/env python3
"""Fails when an include or a link line goes against the order of the modules.

The order is src/module_order.txt: its rows, lowest first, and the doors to
other modules' windows. A module is a library folder: src/<name> (tavrin_<name>)
or src/platform/<name> (platform_<name>, all of them the module "platform").
Each source file belongs to the nearest folder above it that is a library. An
include "<module>/..." or <module/...> (either quoting) is refused when:
- the module is not on a row above the file's own (the file's own module and,
  inside platform, its own parts aside);
- the file's link line does not name the library it reaches (tavrin_platform
  names every platform part);
- it reaches another module's window (a file named *window*) that is no door,
  from any module but app.
A link line is refused when it names a library of a module that is not on a
row above its own. The build refuses such link lines too (src/module_order.cmake).

One walk of a table: a damaged block ends a walk part-way, and only the table
layer's walks say so. So outside src/platform the table layer's walks
(TableForEachRecord, TableSearchRecords, TableForEachKeyed) are named only by
src/core/table_walk.cpp, where core::WalkTable and core::SearchTable give their
answer as a reading; and no file outside src/platform names TableSkip or
TableFind, which end at a damaged block as they do at the end (a file that must
step record by record is named in SKIP_ALLOWED with its reason). Comments and literals do not
count.
--root DIR checks the tree at DIR instead of this one.
"""
import argparse
import fnmatch
import pathlib
import re
import sys

LINK = re.compile(r"target_link_libraries\s*\(\s*(\S+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')

TABLE_WALKS = re.compile(r"\b(TableForEachRecord|TableSearchRecords|TableForEachKeyed)\b")
TABLE_SKIP = re.compile(r"\b(TableSkip|TableFind)\b")
# The one file outside src/platform that calls the table layer's walks.
WALK_FILE = "src/core/table_walk.cpp"
# Files outside src/platform that may step through a table by TableSkip or TableFind, each
# with the reason it cannot walk through core::WalkTable or core::SearchTable.
SKIP_ALLOWED = {}


class ModuleOrder:
    """The rows and doors of src/module_order.txt."""

    def __init__(self, path):
        self.rank = {}
        self.doors = []
        row = 0
        for line in path.read_text(encoding="utf-8").splitlines():
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "door":
                self.doors.extend(words[1:])
                continue
            for module in words:
                self.rank[module] = row
            row += 1

    def below(self, module, other):
        """Whether `module` may reach `other`: its own, or on a row above."""
        if module == other:
            return True
        return other in self.rank and module in self.rank and self.rank[other] < self.rank[module]

    def is_door(self, include):
        return any(fnmatch.fnmatchcase(include, door) for door in self.doors)


def module_of_library(library):
    """The module a library name belongs to ("tavrin_core" -> "core"), or None."""
    if library.startswith("platform_") or library == "tavrin_platform":
        return "platform"
    if library.startswith("tavrin_"):
        return library[len("tavrin_"):]
    return None


def library_folders(src):
    folders = {}
    for cmake in src.rglob("CMakeLists.txt"):
        folder = cmake.parent
        rel = folder.relative_to(src).parts
        if len(rel) == 1 and rel[0] != "platform":
            folders[folder] = "tavrin_" + rel[0]
        elif len(rel) == 2 and rel[0] == "platform":
            folders[folder] = "platform_" + rel[1]
    return folders


def named_libraries(src, folder, target):
    named = set()
    text = (folder / "CMakeLists.txt").read_text(encoding="utf-8")
    text = re.sub(r"#[^\n]*", "", text)
    for match in LINK.finditer(text):
        if match.group(1) != target:
            continue
        named.update(word for word in match.group(2).split() if word not in ("PUBLIC", "PRIVATE", "INTERFACE"))
    if "tavrin_platform" in named:
        named.update("platform_" + p.name for p in (src / "platform").iterdir() if p.is_dir())
    return named


def library_of_include(src, include, folders):
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        folder = src / "platform" / parts[1]
    else:
        folder = src / parts[0]
    return folders.get(folder)


def include_faults(order, module, target, allowed, include, library):
    reached = module_of_library(library)
    if not order.below(module, reached):
        yield f"includes {include!r}, but {reached} is not below {module} (src/module_order.txt)"
    elif library not in allowed:
        yield f"includes {include!r}, but {target}'s link line does not name {library}"
    if (reached != module and module != "app" and "window" in include.rsplit("/", 1)[-1]
            and not order.is_door(include)):
        yield f"includes {include!r}, a window of {reached} that is no door (src/module_order.txt)"


def code_only(text):
    """The text with its comments and literals blanked, lines kept in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif c == "R" and text.startswith('"', i + 1) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            close = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if close < 0 else close + len(delimiter) + 2
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            end = i + 1
            while end < n and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end = min(end + 1, n)
        else:
            out.append(c)
            i += 1
            continue
        out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
        i = end
    return "".join(out)


def walk_faults(root, path, text):
    """The table layer's walks, TableSkip and TableFind named where they must not be."""
    rel = path.relative_to(root).as_posix()
    if rel.startswith("src/platform/"):
        return
    for line_no, line in enumerate(code_only(text).splitlines(), 1):
        for match in TABLE_WALKS.finditer(line):
            if rel != WALK_FILE:
                yield (f"{rel}:{line_no}: calls {match.group(1)}, which outside src/platform only {WALK_FILE} "
                       "calls: walk through core::WalkTable or core::SearchTable, which say when a block cannot "
                       "be read")
        skip = TABLE_SKIP.search(line)
        if skip and rel not in SKIP_ALLOWED:
            yield (f"{rel}:{line_no}: steps by {skip.group(1)}, which stops at a damaged block as at the end: walk "
                   "through core::WalkTable or core::SearchTable, or find one record with core::GoToFirstRecord")


def check(root):
    src = root / "src"
    order = ModuleOrder(src / "module_order.txt")
    folders = library_folders(src)
    faults = []
    for folder, target in sorted(folders.items()):
        module = module_of_library(target)
        if module not in order.rank:
            faults.append(f"{folder.relative_to(root)}: {module} has no row in src/module_order.txt")
            continue
        named = named_libraries(src, folder, target)
        for library in sorted(named):
            reached = module_of_library(library)
            if reached is not None and not order.below(module, reached):
                faults.append(f"{(folder / 'CMakeLists.txt').relative_to(root)}: {target} links {library}, "
                              f"but {reached} is not below {module} (src/module_order.txt)")
        allowed = named | {target}
        nested = [f for f in folders if f != folder and folder in f.parents]
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp") or any(n in path.parents for n in nested):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            faults.extend(walk_faults(root, path, text))
            for line_no, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                include = match.group(1) or match.group(2)
                library = library_of_include(src, include, folders)
                if library is None:
                    continue
                for fault in include_faults(order, module, target, allowed, include, library):
                    faults.append(f"{path.relative_to(root)}:{line_no}: {fault}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    faults = check(parser.parse_args().root)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
