#!/usr/bin/env python3
"""Fails when a refusal of typed text is said without passing through its door.

A refusal names the box that holds what was refused: RefuseIn (platform/forms/
refused_box.h, and the period boxes' and grids' own RefuseIn over it) puts the
keyboard in that box with its text selected before the message shows, so that
the message gives the keyboard back there and the next key typed replaces the
refused text. A message said first and the keyboard moved after it loses the
keys typed as the message closes; a message said alone leaves them wherever the
keyboard was (the button that asked, another box).

So, in every function of src/ (its lambdas with it), outside the files that make
the refusal texts:
- one that makes a refusal of typed text (MAKERS) and says a message itself
  (SAYS) passes it through RefuseIn;
- one that says a message and then moves the keyboard to a box (KeyboardTo)
  makes a refusal by hand: it passes it through RefuseIn instead.
A function that only returns the refusal to its caller is the caller's to say.
Comments and literals do not count.
--root DIR checks the tree at DIR instead of this one.
"""
import argparse
import importlib.util
import pathlib
import re
import sys

# Comments and literals blanked as the layering check blanks them.
_spec = importlib.util.spec_from_file_location("check_layering", pathlib.Path(__file__).with_name("check-layering.py"))
_layering = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_layering)
code_only = _layering.code_only

MAKERS = re.compile(
    r"\b(TypedDateRefusal|kWrongYearMessage|kWrongMonthMessage|kWrongDayMessage|WholeNumberRefusal|"
    r"PeriodBoxesRefusal|DepartmentOfCell)\b")
SAYS = re.compile(r"\b(Say\w*|tell|Tell\w*|Message|\w*MessageBox)\s*\(")
DOOR = re.compile(r"\bRefuseIn\s*\(")
KEYBOARD_TO = re.compile(r"\bKeyboardTo\s*\(")
# Where the refusal texts are made, and the door itself.
MAKER_FILES = {"src/platform/text/date_time.cpp", "src/core/typed_period.cpp", "src/core/typed_number.cpp",
               "src/platform/forms/refused_box.cpp", "src/core/kit_period_boxes.cpp"}
SCOPE = re.compile(r"\b(namespace|class|struct|union|enum)\b[^;{}()]*$")


def function_bodies(code):
    """(start, end) of each outermost function body: a brace block not inside another
    function, that opens no namespace, class, struct, union or enum."""
    bodies = []
    stack = []  # per open brace: whether it is a scope (namespace, class, ...)
    head_start = 0
    body_start = None
    for i, c in enumerate(code):
        if c == "{":
            head = code[head_start:i]
            in_function = body_start is not None
            is_scope = not in_function and bool(SCOPE.search(head))
            if not in_function and not is_scope and "=" not in head.split(")")[-1]:
                body_start = i
                stack.append("body")
            else:
                stack.append("scope" if is_scope else "block")
            head_start = i + 1
        elif c == "}":
            kind = stack.pop() if stack else "scope"
            if kind == "body":
                bodies.append((body_start, i + 1))
                body_start = None
            head_start = i + 1
        elif c == ";":
            head_start = i + 1
    return bodies


def faults_in(path, text):
    code = code_only(text)
    faults = []
    for start, end in function_bodies(code):
        body = code[start:end]
        line = code.count("\n", 0, start) + 1
        if DOOR.search(body):
            continue
        said = SAYS.search(body)
        if said and MAKERS.search(body):
            faults.append(f"{path}:{line}: a refusal of typed text said without RefuseIn")
        elif said and KEYBOARD_TO.search(body, said.end()):
            faults.append(f"{path}:{line}: a message said and then the keyboard moved: make it through RefuseIn")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parents[1], type=pathlib.Path)
    root = parser.parse_args().root
    faults = []
    for path in sorted((root / "src").rglob("*.cpp")):
        relative = path.relative_to(root).as_posix()
        if relative in MAKER_FILES:
            continue
        faults.extend(faults_in(relative, path.read_text(encoding="utf-8")))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
