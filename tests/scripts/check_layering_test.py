#!/usr/bin/env python3
"""scripts/check-layering.py on a small planted tree: the includes and link lines
it refuses and those it lets through, under the tree's own order of the modules,
and the table walks it keeps to the one walk."""
import importlib.util
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = CHECKOUT / "scripts" / "check-layering.py"
_spec = importlib.util.spec_from_file_location("check_layering", CHECKER)
check_layering = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layering)

# Each module's link line in the planted tree, as the real tree has them.
LINKS = {
    "core": "tavrin_platform tavrin_uikit",
    "printing": "tavrin_core tavrin_platform tavrin_uikit",
    "operators": "tavrin_core tavrin_platform tavrin_uikit",
    "accounts": "tavrin_printing tavrin_core tavrin_platform tavrin_uikit",
    "vouchers": "tavrin_accounts tavrin_printing tavrin_core tavrin_platform tavrin_uikit",
    "documents": "tavrin_vouchers tavrin_accounts tavrin_printing tavrin_core tavrin_platform tavrin_uikit",
    "app": "tavrin_documents tavrin_vouchers tavrin_accounts tavrin_core tavrin_platform tavrin_uikit",
}


class PlantedTree:
    def __init__(self, root):
        self.src = root / "src"
        self.src.mkdir()
        shutil.copy(CHECKOUT / "src" / "module_order.txt", self.src / "module_order.txt")
        self.library("platform/text", "platform_text", "")
        self.library("platform/win", "platform_win", "platform_text")
        self.library("uikit", "tavrin_uikit", "platform_win")
        for module, links in LINKS.items():
            self.library(module, "tavrin_" + module, links)
        for header in ("core/money.h", "core/busy_window.h", "accounts/account_tables.h",
                       "accounts/account_chart_window.h", "vouchers/voucher_line.h", "vouchers/voucher_window.h",
                       "printing/page_setup_window.h", "uikit/dui_window.h", "platform/win/window_api.h"):
            self.write(header, "#pragma once\n")

    def library(self, folder, target, links):
        (self.src / folder).mkdir(parents=True, exist_ok=True)
        text = f"tavrin_library({target})\n"
        if links:
            text += f"target_link_libraries({target} PUBLIC {links} Qt6::Widgets)\n"
        self.write(folder + "/CMakeLists.txt", text)

    def write(self, path, text):
        (self.src / path).write_text(text, encoding="utf-8")


def faults(root):
    return "\n".join(check_layering.check(root))


class CheckLayering(unittest.TestCase):
    def test_the_command_fails_on_a_fault_and_names_it(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = PlantedTree(pathlib.Path(tmp))
            command = [sys.executable, str(CHECKER), "--root", tmp]
            self.assertEqual(subprocess.run(command, capture_output=True).returncode, 0)
            tree.write("core/a.cpp", "#include <vouchers/voucher_line.h>\n")
            result = subprocess.run(command, capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("src/core/a.cpp:1: includes 'vouchers/voucher_line.h'", result.stderr)

    def test_includes(self):
        # (file, included line, refused)
        cases = [
            ("core/a.cpp", '#include "vouchers/voucher_line.h"', True),
            ("core/a.cpp", "#include <vouchers/voucher_line.h>", True),
            ("core/a.cpp", "#  include   <vouchers/voucher_line.h>", True),
            ("printing/a.cpp", '#include "operators/units.h"', True),
            ("operators/a.h", "#include <printing/page_layout.h>", True),
            ("uikit/a.cpp", "#include <core/money.h>", True),
            ("platform/win/a.cpp", '#include "uikit/dui_window.h"', True),
            ("vouchers/a.cpp", '#include "accounts/account_tables.h"', False),
            ("vouchers/a.cpp", "#include <accounts/account_tables.h>", False),
            ("vouchers/a.cpp", '#include "vouchers/voucher_window.h"', False),
            ("platform/win/a.cpp", "#include <platform/text/encoding.h>", False),
            ("core/a.cpp", "#include <QWidget>", False),
            ("core/a.cpp", "#include <sys/stat.h>", False),
            # Below, but not on the link line.
            ("accounts/a.cpp", '#include "operators/units.h"', True),
            ("uikit/a.cpp", "#include <platform/text/encoding.h>", True),
            # Another module's window: only app, or through a door.
            ("documents/a.cpp", '#include "vouchers/voucher_window.h"', True),
            ("documents/a.cpp", "#include <accounts/account_chart_window.h>", True),
            ("app/a.cpp", '#include "vouchers/voucher_window.h"', False),
            ("vouchers/a.cpp", '#include "printing/page_setup_window.h"', False),
            ("vouchers/a.cpp", '#include "core/busy_window.h"', False),
            ("vouchers/a.cpp", "#include <uikit/dui_window.h>", False),
            ("core/a.cpp", '#include "platform/win/window_api.h"', False),
        ]
        for path, line, refused in cases:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as tmp:
                tree = PlantedTree(pathlib.Path(tmp))
                tree.write(path, f"#pragma once\n{line}\n")
                found = faults(pathlib.Path(tmp))
                self.assertEqual(found != "", refused, found)
                if refused:
                    self.assertIn(f"src/{path}:2:", found)

    def test_an_upward_link_line_is_refused_even_with_its_include(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = PlantedTree(pathlib.Path(tmp))
            tree.library("core", "tavrin_core", "tavrin_platform tavrin_uikit tavrin_vouchers")
            self.assertIn("tavrin_core links tavrin_vouchers", faults(pathlib.Path(tmp)))
            tree.write("core/a.cpp", '#include "vouchers/voucher_line.h"\n')
            self.assertIn("src/core/a.cpp:1:", faults(pathlib.Path(tmp)))

    def test_table_walks_outside_the_one_walk(self):
        # (file, text, refused)
        walk = "bool ok = platform::TableForEachRecord(h, visit);"
        cases = [
            ("vouchers/a.cpp", walk, True),
            ("vouchers/a.h", "return platform::TableSearchRecords(h, find);", True),
            ("core/a.cpp", "ok = platform::TableForEachKeyed(h, key, visit);", True),
            ("core/a.cpp", "using platform::TableForEachRecord;", True),
            ("app/a.cpp", "for (bool more = TableFirst(h); more; more = platform::TableSkip(h)) {}", True),
            ("operators/a.cpp", "auto step = &platform::TableSkip;", True),
            ("uikit/a.cpp", "ok = platform::TableSkip (h, row);", True),
            ("vouchers/a.cpp", "if (platform::TableFind(h, condition)) use(h);", True),
            ("vouchers/a.cpp", "platform::TableFindKeyed(h, key, found);", False),
            ("core/table_walk.cpp", walk, False),
            ("core/table_walk.cpp", "more = platform::TableSkip(h);", True),
            ("platform/text/a.cpp", walk + " more = TableSkip(h);", False),
            ("vouchers/a.cpp", "// platform::TableForEachRecord(h, visit) stops at a damaged block", False),
            ("vouchers/a.cpp", "/* TableSkip(h) */ int a = 0;", False),
            ("vouchers/a.cpp", 'const char* text = "TableSkip(h)";', False),
            ("vouchers/a.cpp", 'auto text = R"x(TableForEachKeyed("a"))x";', False),
            ("vouchers/a.cpp", "core::WalkTable(h, visit); core::SearchTable(h, find); TableSkipped(h);", False),
        ]
        for path, text, refused in cases:
            with self.subTest(path=path, text=text), tempfile.TemporaryDirectory() as tmp:
                tree = PlantedTree(pathlib.Path(tmp))
                tree.write(path, f"#pragma once\n{text}\n")
                found = faults(pathlib.Path(tmp))
                self.assertEqual(found != "", refused, found)
                if refused:
                    self.assertIn(f"src/{path}:2:", found)

    def test_a_walk_after_a_comment_or_literal_on_its_line_is_found(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = PlantedTree(pathlib.Path(tmp))
            tree.write("vouchers/a.cpp", 'f("it\\"s", \'"\'); /* x */ platform::TableSkip(h);\n'
                                         "/* a comment\nover lines */ platform::TableForEachRecord(h, v);\n")
            found = faults(pathlib.Path(tmp))
            self.assertIn("src/vouchers/a.cpp:1: steps by TableSkip", found)
            self.assertIn("src/vouchers/a.cpp:3: calls TableForEachRecord", found)

    def test_a_file_named_with_its_reason_may_step_by_table_skip(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = PlantedTree(pathlib.Path(tmp))
            tree.write("vouchers/a.cpp", "more = platform::TableSkip(h);\n")
            tree.write("vouchers/b.cpp", "more = platform::TableSkip(h);\n")
            allowed = dict(check_layering.SKIP_ALLOWED)
            check_layering.SKIP_ALLOWED["src/vouchers/a.cpp"] = "a planted reason"
            try:
                found = faults(pathlib.Path(tmp))
            finally:
                check_layering.SKIP_ALLOWED.clear()
                check_layering.SKIP_ALLOWED.update(allowed)
            self.assertNotIn("src/vouchers/a.cpp", found)
            self.assertIn("src/vouchers/b.cpp:1: steps by TableSkip", found)

    def test_a_module_without_a_row_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = PlantedTree(pathlib.Path(tmp))
            tree.library("reports", "tavrin_reports", "tavrin_core")
            self.assertIn("reports has no row", faults(pathlib.Path(tmp)))


if __name__ == "__main__":
    unittest.main()
