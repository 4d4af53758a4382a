#!/usr/bin/env python3
"""Fails when a source file or a header does not compile on its own.

A unity build compiles several files of a target as one, with precompiled
headers ahead of them: a file that uses a name without including its header
still compiles there, and fails in a build file by file (UNITY=OFF) or with
another compiler. This compiles each .cpp and .h under src, tests, bench and
tools alone, syntax only, with the flags of its own target as the build's
compile_commands.json gives them and nothing included ahead of it; a header
is compiled as the only include of an empty file, unless the source beside it
includes it first (which compiles it alone too). Prints each file that fails
with its first error.

  check-includes.py [--root DIR] [--build DIR] [--jobs N] [--quick] [--batched] [FILE...]

FILE names the files to check, or folders of them (default: every one that git
knows). A file the build does not compile (a fuzz target of another
configuration), and a header no source of the build includes, is passed over.
JOBS (or --jobs) sets the number of compilers run side by side (default: every
core).
--quick keeps each target's precompiled standard and Qt headers ahead of the
file, as the unity build has them: a third of the time, and every include of
the program's own headers a file lacks is still found.
--batched compiles only the files a unity batch may have hidden a missing
include from: a file that the batch reached with a header ahead of it (through
a file before it in the batch, or through its includer) that the file does not
include itself, directly or through its own headers. A file that the batch
reached with nothing ahead of it but what it includes itself compiled there as
it would alone, so the build has checked it already; a file outside every
batch was compiled alone by the build. The headers ahead of a file are read
from the #include lines of the batch and of the files it reaches, in their
order (an include under #if counts as ahead of what follows it, never as one a
file is sure to include itself); the body of a source before it in the batch
is not weighed (a name a source defines for itself is the build file by file's
to find). scripts/test.sh runs it with --quick on src.
"""
import argparse
import json
import os
import re
import pathlib
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ("src", "tests", "bench", "tools")
SOURCE = (".cpp", ".cc", ".cxx")
PCH = "cmake_pch.hxx"  # the header CMake precompiles for a target


def arguments(entry):
    return shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])


def own_commands(build):
    """Each source of the tree (relative to ROOT) -> the compile command of its own target.

    A unity batch stands for the sources it includes, which compile with its command; the
    precompiled headers it includes first are noted in the command as "pch"."""
    entries = json.loads((build / "compile_commands.json").read_text(encoding="utf-8"))
    own = {}
    for entry in entries:
        path = pathlib.Path(entry["directory"], entry["file"]).resolve()
        sources = [path]
        if "/Unity/unity_" in str(path):
            sources = []
            for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
                if not line.startswith('#include "'):
                    continue
                included = line.split('"')[1]
                if included.endswith(PCH):
                    entry = dict(entry, pch=included)
                else:
                    sources.append(pathlib.Path(included).resolve())
        for source in sources:
            if ROOT in source.parents:
                own.setdefault(source.relative_to(ROOT).as_posix(), entry)
    return own


def alone_command(entry, quick):
    """The command without its output, its source and anything included ahead of the file;
    `quick` keeps the precompiled standard and Qt headers of the target ahead of it."""
    args = arguments(entry)
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out, skip = [], False
    for n, a in enumerate(args):
        if skip:
            skip = False
        elif quick and a == "-include" and n + 1 < len(args) and args[n + 1].endswith(PCH):
            out.append(a)
        elif a in ("-o", "-c", "-include", "-MF", "-MT", "-MQ"):
            skip = True
        elif a in ("-Winvalid-pch", "-fpch-preprocess", "-MD", "-MMD") or a.endswith(SOURCE):
            continue
        elif a.startswith(("-o", "-include")):
            continue
        else:
            out.append(a)
    if quick and "pch" in entry:
        out[1:1] = ["-include", entry["pch"]]
    return out + ["-fsyntax-only"]


INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITION = re.compile(r"\s*#\s*(if|ifdef|ifndef|endif)\b")


class IncludeGraph:
    """The #include lines of the files a batch reaches, each resolved as the compiler of the batch's
    command would: a quoted name beside its includer first, then along -I; a name found nowhere
    (the standard and Qt headers, -isystem) stays a name."""

    def __init__(self):
        self.lines = {}  # a file -> its includes, in order: (name or path, whether under #if)
        self.sure = {}  # a file -> what it is sure to reach, through its own includes

    def includes(self, node, search):
        if node not in self.lines:
            found, depth = [], 0
            try:
                text = pathlib.Path(node).read_text(encoding="utf-8", errors="replace")
            except OSError:
                text = ""
            for line in text.splitlines():
                condition = CONDITION.match(line)
                if condition:
                    depth = max(0, depth + (-1 if condition.group(1) == "endif" else 1))
                    continue
                include = INCLUDE.match(line)
                if include:
                    found.append((self.resolve(node, include.group(1), include.group(2), search), depth > 0))
            self.lines[node] = found
        return self.lines[node]

    @staticmethod
    def resolve(includer, quoting, name, search):
        places = ([os.path.dirname(includer)] if quoting == '"' else []) + search
        for place in places:
            path = os.path.join(place, name)
            if os.path.isfile(path):
                return os.path.realpath(path)
        return "<" + name + ">"

    def reach(self, node, search):
        """What the file is sure to include, directly or through its own headers."""
        if node not in self.sure:
            self.sure[node] = set()  # a cycle, which #pragma once ends, adds nothing
            found = set()
            for included, conditional in self.includes(node, search):
                if not conditional:
                    found.add(included)
                    if not included.startswith("<"):
                        found |= self.reach(included, search)
            self.sure[node] = found
        return self.sure[node]


def search_path(entry):
    """The -I folders of a compile command, as absolute paths."""
    args, found = arguments(entry), []
    for n, a in enumerate(args):
        folder = args[n + 1] if a == "-I" and n + 1 < len(args) else a[2:] if a.startswith("-I") else None
        if folder:
            found.append(os.path.join(entry["directory"], folder))
    return found


def proven_by_batches(build, graph, keep_pch):
    """The files (relative to ROOT) that some unity batch reached with nothing ahead of them but what
    they include themselves (and the precompiled headers, with `keep_pch`): the batch compiled them
    as they compile alone."""
    entries = json.loads((build / "compile_commands.json").read_text(encoding="utf-8"))
    proven = set()
    for entry in entries:
        batch = pathlib.Path(entry["directory"], entry["file"]).resolve()
        if "/Unity/unity_" not in str(batch):
            continue
        search = search_path(entry)
        seen, sure_entered = set(), set()
        base = set()  # the precompiled headers, when a file compiled alone has them too

        def enter(node, sure):
            if sure and node not in sure_entered and not node.startswith("<"):
                sure_entered.add(node)
                ahead = seen - {node}
                if ahead <= graph.reach(node, search) | base and ROOT in pathlib.Path(node).parents:
                    proven.add(pathlib.Path(node).relative_to(ROOT).as_posix())
            if node in seen:
                return
            seen.add(node)
            if not node.startswith("<"):
                for included, conditional in graph.includes(node, search):
                    enter(included, sure and not conditional)

        for included, conditional in graph.includes(str(batch), search):
            if included.endswith(PCH):
                if included not in seen:
                    # All of them: the precompiled header includes them under #ifdef __cplusplus.
                    headers = {included} | {name for name, _ in graph.includes(included, search)}
                    seen |= headers
                    base = headers if keep_pch else set()
                continue
            enter(included, not conditional)
            # The body of a source before a file is not weighed: only the headers it brought in.
            seen.discard(included)
    return proven


def includer_commands(own):
    """Each name a source includes in quotes ("support/escape_key.h") -> the command of the
    first source that does: a header is compiled with the flags of a target that uses it."""
    by_name = {}
    for source, entry in sorted(own.items()):
        # Sources the build writes itself (the planted faults of tests/scripts) are no user of a header.
        if not source.startswith(tuple(folder + "/" for folder in FOLDERS)):
            continue
        try:
            text = (ROOT / source).read_text(encoding="utf-8", errors="replace")
        except OSError:
            continue
        for line in text.splitlines():
            if line.startswith('#include "'):
                by_name.setdefault(line.split('"')[1], entry)
    return by_name


def header_command(header, by_name):
    """The command of a source that includes the header, by the longest name that fits."""
    parts = header.split("/")
    for start in range(len(parts)):
        entry = by_name.get("/".join(parts[start:]))
        if entry is not None:
            return entry
    return None


def checked_by_its_source(header):
    """Whether the source beside the header includes it first, which checks it alone too."""
    source = (ROOT / header).with_suffix(".cpp")
    if not source.is_file():
        return False
    for line in source.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith("#include"):
            named = line.split('"')
            return len(named) > 2 and header.endswith("/" + named[1])
    return False


def check(path, entry, quick):
    command = alone_command(entry, quick)
    absolute = str(ROOT / path)
    if path.endswith(SOURCE):
        run = dict(args=command + [absolute], input=None)
    else:
        run = dict(args=command + ["-x", "c++", "-"], input=f'#include "{absolute}"\n')
    try:
        result = subprocess.run(run["args"], input=run["input"], cwd=entry["directory"], capture_output=True,
                                text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as error:
        return f"{path}: could not be compiled: {error}"
    if result.returncode == 0:
        return None
    lines = result.stderr.splitlines()
    first = next((line for line in lines if "error" in line), result.stderr.strip()[:300])
    return f"{path}: {first.replace(str(ROOT) + '/', '')}"


def main():
    global ROOT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="check the tree at ROOT instead of this one")
    parser.add_argument("--build", type=pathlib.Path, help="the build folder (default: ROOT/build)")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", os.cpu_count() or 1)))
    parser.add_argument("--quick", action="store_true",
                        help="keep each target's precompiled standard and Qt headers (a third of the time; "
                        "a missing include of the program's own headers is still found)")
    parser.add_argument("--batched", action="store_true",
                        help="only the files a unity batch may have hidden a missing include from")
    parser.add_argument("files", nargs="*")
    options = parser.parse_args()
    ROOT = options.root.resolve()
    options.build = options.build or ROOT / "build"
    try:
        own = own_commands(options.build.resolve())
    except (OSError, ValueError) as error:
        print(f"check-includes: no compile commands in {options.build}: {error}", file=sys.stderr)
        return 1
    files = options.files or subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "--", *FOLDERS],
                                            cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
    by_name = includer_commands(own)
    proven = proven_by_batches(options.build.resolve(), IncludeGraph(), options.quick) if options.batched else set()
    work = []
    named = [(pathlib.Path.cwd() / name).resolve() for name in files]
    for path in [inner for p in named for inner in (sorted(p.rglob("*")) if p.is_dir() else [p])]:
        if ROOT not in path.parents or not path.is_file():
            continue
        rel = path.relative_to(ROOT).as_posix()
        if rel in proven:
            continue
        if rel.endswith(SOURCE):
            entry = own.get(rel)
            if options.batched and entry is not None and "/Unity/unity_" not in entry["file"]:
                continue  # the build compiled it alone
        elif rel.endswith(".h") and not (checked_by_its_source(rel) and rel[:-2] + ".cpp" not in proven):
            entry = header_command(rel, by_name)
        else:
            continue
        if entry is not None:
            work.append((rel, entry))
    with ThreadPoolExecutor(max(1, options.jobs)) as pool:
        faults = [fault for fault in pool.map(lambda w: check(*w, options.quick), work) if fault]
    if faults:
        print("check-includes: these files do not compile on their own (add the includes they use):",
              file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
