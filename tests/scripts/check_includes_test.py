#!/usr/bin/env python3
"""scripts/check-includes.py on a small planted tree and its compile commands: a file
that compiles only after another file of its unity batch, or after the precompiled
headers, is named; a whole one is not. --batched, which compiles only the files a
batch reached with more ahead of them than they include, still names each file a
batch hid an include from."""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = CHECKOUT / "scripts" / "check-includes.py"
COMPILER = shutil.which("c++") or shutil.which("g++") or shutil.which("clang++")

# The planted sources, relative to the tree, and whether each compiles on its own.
FILES = {
    # A header and its source, which includes it first.
    "src/lib/text.h": ("#pragma once\n#include <string>\nstd::string Text();\n", True),
    "src/lib/text.cpp": ('#include "lib/text.h"\n#include <vector>\n#include "lib/list.h"\n'
                         'std::string Text() { return "a"; }\n', True),
    # Uses Text() without its header: whole only after text.cpp in the batch.
    "src/lib/user.cpp": ("int Length() { return static_cast<int>(Text().size()); }\n", False),
    # A header that lacks <vector>, which the source that uses it includes ahead of it.
    "src/lib/list.h": ("#pragma once\nstd::vector<int> List();\n", False),
    # A header whose source includes it first, while the header lacks <map>: named by its source.
    "src/lib/table.h": ("#pragma once\nstd::map<int, int> Table();\n", False),
    "src/lib/table.cpp": ('#include "lib/table.h"\n', False),
    # Includes the header only where a macro is defined, which it is not.
    "src/lib/maybe.cpp": ('#ifdef LIB_TEXT\n#include "lib/text.h"\n#endif\nauto Maybe() { return Text(); }\n', False),
    # Uses std::vector, which text.cpp before it in the batch includes.
    "src/lib/sizes.cpp": ("std::size_t Sizes(const std::vector<int>& v) { return v.size(); }\n", False),
    # Compiled alone (not in a batch), with the precompiled header ahead of it.
    "tests/lib/size_test.cpp": ("std::size_t Size(const std::string& s) { return s.size(); }\n", False),
}

# What a batch of the planted library hid, which the precompiled headers do not hold either.
HIDDEN_BY_THE_BATCH = {"src/lib/user.cpp", "src/lib/list.h", "src/lib/table.cpp", "src/lib/maybe.cpp",
                       "src/lib/sizes.cpp"}


class PlantedTree:
    def __init__(self, root):
        self.root = root
        for rel, (text, _) in FILES.items():
            path = root / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        build = root / "build"
        unity = build / "src/lib/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx"
        unity.parent.mkdir(parents=True)
        pch = build / "CMakeFiles/pch.dir/cmake_pch.hxx"
        pch.parent.mkdir(parents=True)
        pch.write_text("#include <string>\n#include <cstddef>\n", encoding="utf-8")
        batch = [f'#include "{pch}"'] + [f'#include "{root / s}"' for s in
                                         ("src/lib/text.cpp", "src/lib/user.cpp", "src/lib/table.cpp",
                                          "src/lib/maybe.cpp", "src/lib/sizes.cpp")]
        unity.write_text("\n".join(batch) + "\n", encoding="utf-8")
        library = f"{COMPILER} -I{root / 'src'} -std=c++20 -o x.o -c"
        test = f"{COMPILER} -std=c++20 -Winvalid-pch -include {pch} -o y.o -c"
        commands = [{"directory": str(build), "file": str(unity), "command": f"{library} {unity}"},
                    {"directory": str(build), "file": str(root / "tests/lib/size_test.cpp"),
                     "command": f"{test} {root / 'tests/lib/size_test.cpp'}"}]
        (build / "compile_commands.json").write_text(json.dumps(commands), encoding="utf-8")

    def check(self, *options):
        files = [str(self.root / rel) for rel in FILES]
        run = subprocess.run([sys.executable, str(CHECKER), "--root", str(self.root), *options, *files],
                             capture_output=True, text=True)
        named = {line.split(":")[0].strip() for line in run.stderr.splitlines() if line.startswith("  ")}
        return run.returncode, named


@unittest.skipIf(COMPILER is None, "no C++ compiler")
class CheckIncludes(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.tree = PlantedTree(pathlib.Path(folder.name))

    def test_each_file_is_compiled_alone_with_its_own_targets_flags(self):
        code, named = self.tree.check()
        self.assertEqual(code, 1)
        # table.h is named through its source, which includes it first.
        self.assertEqual(named, {rel for rel, (_, whole) in FILES.items() if not whole and rel != "src/lib/table.h"})

    def test_quick_keeps_the_precompiled_headers_and_still_finds_a_header_of_our_own(self):
        code, named = self.tree.check("--quick")
        self.assertEqual(code, 1)
        self.assertEqual(named, HIDDEN_BY_THE_BATCH)

    def test_batched_still_finds_each_include_a_file_before_it_or_its_includer_hid(self):
        # The test source outside the batch was compiled alone by the build, with the flags it has.
        for options in (["--batched"], ["--batched", "--quick"]):
            with self.subTest(options=options):
                self.assertEqual(self.tree.check(*options), (1, HIDDEN_BY_THE_BATCH))

    def test_a_whole_tree_passes(self):
        for rel, extra in (("src/lib/user.cpp", '#include "lib/text.h"\n'), ("src/lib/list.h", "#include <vector>\n"),
                           ("src/lib/maybe.cpp", '#include "lib/text.h"\n'),
                           ("src/lib/sizes.cpp", "#include <cstddef>\n#include <vector>\n"),
                           ("src/lib/table.h", "#include <map>\n"), ("tests/lib/size_test.cpp",
                                                                     "#include <cstddef>\n#include <string>\n")):
            path = self.tree.root / rel
            text = path.read_text(encoding="utf-8")
            head = "#pragma once\n" if text.startswith("#pragma once\n") else ""
            path.write_text(head + extra + text[len(head):], encoding="utf-8")
        for options in ([], ["--batched"]):
            with self.subTest(options=options):
                self.assertEqual(self.tree.check(*options), (0, set()))


if __name__ == "__main__":
    unittest.main()
