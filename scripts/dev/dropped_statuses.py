#!/usr/bin/env python3
"""No status is thrown away: a read's, a commit's or any call's result is never cast to void nor
handed to std::ignore, and a commit is never called for nothing.

  dropped_statuses.py check [PATH...]   fail on each such place (src/, tests/ and bench/ by default)

The reads, the commits, the locks and the rewinds are [[nodiscard]], so dropping one plainly does
not compile; a cast to void, `static_cast<void>(...)` or `std::ignore = ...` would still drop it
in silence, and so would a `commit()` of a class that is not ours (QSaveFile's returns whether
the file was written, and is not marked). What a call answers is used: looked at, reported or
returned. The only calls whose result may be cast away are the system's `read` and `write` on a
pipe that only signals, where the bytes themselves carry nothing. A `compile_checks` folder is
passed over: its sources drop statuses on purpose, to show that the compiler refuses them.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import naming  # noqa: E402

# The callee of a cast to void: a call, maybe under a "!".
CALLEE = r"\s*!?\s*(?P<callee>(?:::)?[A-Za-z_][\w:]*(?:\s*(?:\.|->)\s*[A-Za-z_]\w*)*)\s*(?:<[^;()]*>)?\s*\("
VOID_CAST = re.compile(r"(?:\(\s*void\s*\)|\bstatic_cast\s*<\s*void\s*>\s*\()" + CALLEE)
IGNORED = re.compile(r"\bstd\s*::\s*ignore\s*=(?!=)")
# A statement that is nothing but a commit: its result goes nowhere.
BARE_COMMIT = re.compile(r"(?:^|[;{}]|\)|\belse)\s*(?P<object>[A-Za-z_][\w.\[\]]*(?:->[\w.\[\]]+)*)\s*(?:\.|->)\s*commit\s*\(\s*\)\s*;",
                         re.M)
# The system calls on a signalling pipe, unqualified or from the global namespace.
SIGNALS = {"read", "write", "::read", "::write"}


def dropped(text):
    """(line number, what) of every place that throws a status away."""
    code = naming.strip_comments_and_strings(text)
    found = []
    for match in VOID_CAST.finditer(code):
        callee = re.sub(r"\s+", "", match.group("callee"))
        if callee in SIGNALS:
            continue
        found.append((match.start(), f"the result of '{callee}(...)' cast to void"))
    for match in IGNORED.finditer(code):
        found.append((match.start(), "a result handed to std::ignore"))
    for match in BARE_COMMIT.finditer(code):
        found.append((match.start("object"), f"'{match.group('object')}.commit()' called for nothing"))
    return [(code.count("\n", 0, position) + 1, what) for position, what in sorted(found)]


def command_check(args):
    refused = 0
    for path in naming.source_files(args.paths):
        if "compile_checks" in os.path.relpath(path, args.root).split(os.sep)[:-1]:
            continue
        for number, what in dropped(naming.read(path)):
            print(f"{os.path.relpath(path, args.root)}:{number}: {what}; look at it, report it or return it")
            refused += 1
    if refused:
        print(f"{refused} status(es) thrown away")
    return 1 if refused else 0


def main(argv=None):
    return naming.run_source_check(argv, __doc__.splitlines()[0], {}, {"check": command_check},
                                   trees=("src", "tests", "bench"))


if __name__ == "__main__":
    sys.exit(main())
