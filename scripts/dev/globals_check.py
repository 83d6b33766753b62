#!/usr/bin/env python3
"""Every mutable global a header declares enrols itself (ZENFO_ENROLLED, src/platform/enrolment.h), so
a test's guard saves and puts back all of them without a list of its own.

    globals_check.py [--root DIR] [--count] [FOLDER...]

Checks the headers under the folders (src/ by default) and names each global that does not
enrol, and each mutable `static` a header declares (at namespace scope a copy per including file,
inside a function, above all one handed out by reference, a global no enrolment reaches); --count prints the number of mutable globals in headers instead. A reference that writes
(an alias of storage kept elsewhere) is a mutable global like any other: whoever includes the
header changes the storage through it. A const or constexpr variable and a reference to const
are not.
"""

import argparse
import os
import re
import sys

import naming

# `inline <type> <name>` followed by `=`, `;` or `{`: a variable (a reference among them), not a
# function.
DECLARATION = re.compile(
    r"^\s*(?:inline|extern)\s+(?!const\b|constexpr\b|namespace\b)([\w:<>,\s]+?)\s*&?\s*\b(\w+)\s*(?:=|;|\{)",
    re.MULTILINE)
ENROLLED = re.compile(r"ZENFO_ENROLLED\(\s*(\w+)\s*\)")
# `static <type> <name>` followed by `=`, `;` or `{`, at namespace scope (one copy for each file
# that includes the header) or inside a function (one for the program, out of reach of any
# enrolment): a global either way.
STATIC = re.compile(
    r"^[ \t]*static\s+(?!const\b|constexpr\b|inline\b|_assert\b)(?:thread_local\s+)?([\w:<>,*\s]+?)\s*&?\s*\b(\w+)\s*(?:=|;|\{)",
    re.MULTILINE)
# The statics no enrolment can hold, by header and name: the list of enrolments itself.
UNENROLLABLE = {("src/platform/seam.h", "seams")}
# The function around a static that hands it out by a writing reference.
HANDED_OUT = r"(?<!const )\b[\w:<>]+\s*&\s*(\w+)\s*\([^()]*\)[^{{}};]*\{{[^{{}}]*$"


def header_globals(text):
    """(name, line) of each mutable global declared in a header's text, writing references among
    them."""
    found = []
    for match in DECLARATION.finditer(text):
        line = text.count("\n", 0, match.start(2)) + 1
        found.append((match.group(2), line))
    return found


def header_statics(text):
    """(name, line, function) of each mutable static a header's text declares; function is the
    function that hands it out by a writing reference, or None."""
    found = []
    for match in STATIC.finditer(text):
        name = match.group(2)
        line = text.count("\n", 0, match.start(2)) + 1
        before = text[:match.start()]
        handed = re.search(HANDED_OUT.format(), before)
        after = text[match.end():]
        function = handed.group(1) if handed and re.match(r"[^{}]*?\breturn\s+" + name + r"\s*;", after) else None
        found.append((name, line, function))
    return found


def headers(folders):
    for folder in folders:
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(".h"):
                    yield os.path.join(dirpath, name)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--count", action="store_true")
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args(argv)
    folders = args.folders or [os.path.join(args.root, "src")]
    total = 0
    failures = []
    for path in headers(folders):
        text = naming.read(path)
        enrolled = set(ENROLLED.findall(text))
        for name, line in header_globals(text):
            total += 1
            if name not in enrolled:
                failures.append(f"{os.path.relpath(path, args.root)}:{line}: global '{name}' does not enrol "
                                f"(add ZENFO_ENROLLED({name}); after it)")
        for name, line, function in header_statics(text):
            if (os.path.relpath(path, args.root).replace(os.sep, "/"), name) in UNENROLLABLE:
                continue
            total += 1
            where = f"{os.path.relpath(path, args.root)}:{line}"
            if function:
                failures.append(f"{where}: static '{name}' handed out by reference from '{function}' is a "
                                f"global no enrolment reaches (make it an inline global and enrol it)")
            else:
                failures.append(f"{where}: static '{name}' in a header is a global no enrolment reaches "
                                f"(make it an inline global and enrol it)")
    if args.count:
        print(total)
        return 0
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
