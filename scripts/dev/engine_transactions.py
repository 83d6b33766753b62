#!/usr/bin/env python3
"""Writes go through units: outside the engine and the table layer, no code begins, commits or
rolls back an engine transaction by hand; it begins a unit through WorkSession, which commits every
file it writes or none of them and rolls back by itself on every way out.

  engine_transactions.py check [PATH...]   fail on a use of the engine's transaction calls outside
                                           the places listed in scripts/dev/transaction_places.txt
  engine_transactions.py list [PATH...]    print every use with its place

The calls are isam::beginTransaction, commitTransaction and rollbackTransaction, and the units'
isam::beginUnit, commitUnit and rollbackUnit. Any use of the names counts, not only a call: a using-declaration, an alias or a pointer to
one of them would open the same door.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import naming  # noqa: E402

ROOT = naming.ROOT
PLACES = os.path.join(ROOT, "scripts", "dev", "transaction_places.txt")

# The bulk transactions and the units over several files: a unit begun by hand outside the table
# layer would commit without WorkSession's locks and checks as surely as a transaction would.
CALL = re.compile(r"\b(beginTransaction|commitTransaction|rollbackTransaction|beginUnit|commitUnit|rollbackUnit)\b")


def load_places(path=PLACES):
    return naming.listed_lines(path)


def relative(path, root):
    return os.path.relpath(os.path.abspath(path), os.path.abspath(root)).replace(os.sep, "/")


def allowed(path, root, places):
    where = relative(path, root)
    return any(where.startswith(place) if place.endswith("/") else where == place for place in places)


def uses(text):
    """(line number, name) of every use of a transaction call outside comments and literals."""
    code = naming.strip_comments_and_strings(text)
    return [(code.count("\n", 0, m.start()) + 1, m.group(1)) for m in CALL.finditer(code)]


def all_uses(paths):
    # Every name ends in one of the two words: a file mentioning neither is passed by unread.
    return [found for word in ("Transaction", "Unit") for found in naming.findings(paths, word, uses)
            if word != "Unit" or "Transaction" not in naming.read(found[0])]


def command_list(args):
    places = load_places(args.places)
    for path, number, name in all_uses(args.paths):
        mark = "" if allowed(path, args.root, places) else "  (refused)"
        print(f"{relative(path, args.root)}:{number}: {name}{mark}")
    return 0


def command_check(args):
    places = load_places(args.places)
    refused = 0
    for path, number, name in all_uses(args.paths):
        if allowed(path, args.root, places):
            continue
        print(f"{relative(path, args.root)}:{number}: isam::{name} outside the engine and the table layer; "
              f"begin a unit through WorkSession (src/common/work_session.h) over every file the "
              f"operation writes")
        refused += 1
    if refused:
        print(f"{refused} use(s) of the engine's transactions outside the places in transaction_places.txt")
    return 1 if refused else 0


def main(argv=None):
    return naming.run_source_check(argv, __doc__.splitlines()[0], {"--places": PLACES},
                                   {"check": command_check, "list": command_list})

if __name__ == "__main__":
    sys.exit(main())
