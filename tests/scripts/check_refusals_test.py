#!/usr/bin/env python3
"""scripts/check-refusals.py on planted functions: the refusals it finds said outside their
door, and those it lets through."""
import importlib.util
import pathlib
import unittest

CHECKOUT = pathlib.Path(__file__).resolve().parents[2]
_spec = importlib.util.spec_from_file_location("check_refusals", CHECKOUT / "scripts" / "check-refusals.py")
check_refusals = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_refusals)


class CheckRefusals(unittest.TestCase):
    def test_planted_functions(self):
        # (what, source, faults found)
        cases = [
            ("a date refusal said alone",
             'void Clear() {\n  const std::string why = platform::TypedDateRefusal("开始日期", Text());\n'
             '  if (!why.empty()) return tell(why, 0);\n}\n', 1),
            ("the same through the door",
             'void Clear() {\n  const std::string why = platform::TypedDateRefusal("开始日期", Text());\n'
             '  if (!why.empty()) return platform::forms::RefuseIn(form, "日期框2", [&] { tell(why, 0); });\n}\n', 0),
            ("a member function said alone, in a class",
             'namespace a {\nstruct W {\n  int x = 0;\n  bool Agrees() {\n    std::string why;\n'
             '    if (DepartmentOfCell(a, b, c, &why)) return true;\n    Say(why, 16);\n    return false;\n  }\n};\n}\n',
             1),
            ("a refusal only returned to the caller",
             'std::string Check(const Boxes& b) {\n  if (!Read(b.month)) return core::kWrongMonthMessage;\n'
             '  return {};\n}\n', 0),
            ("said, then the keyboard moved by hand",
             'void Refuse(const std::string& why, const char* box) {\n  Say(why);\n'
             '  if (box) periods_->KeyboardTo(periods_->IndexOf(box));\n}\n', 1),
            ("the keyboard moved before a message that is no refusal",
             'void NewCard() {\n  KeyboardTo(&Grid());\n  Say("已经是第一条");\n}\n', 0),
            ("a lambda of a function whose door is outside it",
             'void Wire() {\n  const auto refuse = [&](std::string why) { Say(why); };\n'
             '  refuse(core::WholeNumberRefusal("天数", t, 0, 9));\n  RefuseIn(form, box, nullptr);\n}\n', 0),
            ("makers and sayers named only in comments and literals",
             'void Tell() {\n  // TypedDateRefusal is said elsewhere\n  Say("kWrongMonthMessage");\n}\n', 0),
        ]
        for what, source, faults in cases:
            with self.subTest(what):
                self.assertEqual(len(check_refusals.faults_in("planted.cpp", source)), faults, source)


if __name__ == "__main__":
    unittest.main()
