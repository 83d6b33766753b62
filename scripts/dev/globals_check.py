#!/usr/bin/env python3
"""Every mutable global a header declares enrols itself (ZENFO_ENROLLED, src/platform/enrolment.h), so
a test's guard saves and puts back all of them without a list of its own.

    globals_check.py [--root DIR] [--count] [FOLDER...]

Checks the headers under the folders (src/ by default) and names each global that does not
enrol; --count prints the number of mutable globals in headers instead. A reference that writes
(an alias of storage kept elsewhere) is a mutable global like any other: whoever includes the
header changes the storage through it. A const or constexpr variable and a reference to const
are not.
"""

import argparse
import os
import re
import sys

# `inline <type> <name>` followed by `=`, `;` or `{`: a variable (a reference among them), not a
# function.
DECLARATION = re.compile(
    r"^\s*(?:inline|extern)\s+(?!const\b|constexpr\b|namespace\b)([\w:<>,\s]+?)\s*&?\s*\b(\w+)\s*(?:=|;|\{)",
    re.MULTILINE)
ENROLLED = re.compile(r"ZENFO_ENROLLED\(\s*(\w+)\s*\)")


def header_globals(text):
    """(name, line) of each mutable global declared in a header's text, writing references among
    them."""
    found = []
    for match in DECLARATION.finditer(text):
        line = text.count("\n", 0, match.start(2)) + 1
        found.append((match.group(2), line))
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
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
        enrolled = set(ENROLLED.findall(text))
        for name, line in header_globals(text):
            total += 1
            if name not in enrolled:
                failures.append(f"{os.path.relpath(path, args.root)}:{line}: global '{name}' does not enrol "
                                f"(add ZENFO_ENROLLED({name}); after it)")
    if args.count:
        print(total)
        return 0
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
