#!/usr/bin/env python3
"""Every link of the project's markdown pages leads to a file the repository holds.

  markdown_links.py [--root DIR]   fail on a link to a file or folder that is not in the tree, or
                                   that lies outside it

A page read in a clone must not send its reader to a file only one machine has. The links looked
at are the inline ones, `[text](target)` and `![text](target)`, and the reference definitions,
`[name]: target`; a target with a scheme (https:, mailto:) or only an anchor (#section) is
outside this check, and a target's own anchor is left off before the file is looked for. Code
(fenced blocks and `inline code`) holds no links. Build folders and hidden folders are passed
over.
"""

import argparse
import os
import re
import sys

import naming

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

FENCE = re.compile(r"^ {0,3}(```|~~~).*?^ {0,3}\1[^\n]*$", re.M | re.S)
INLINE_CODE = re.compile(r"(`+)(?:(?!\1).)+?\1", re.S)
INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^)\s]+)(?:\s+[\"'(][^)]*)?\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)", re.M)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def pages(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def targets(text):
    """(line number, target) of every link of a page."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))

    code = INLINE_CODE.sub(blank, FENCE.sub(blank, text))
    found = [(match.start(1), match.group(1)) for match in INLINE.finditer(code)]
    found += [(match.start(1), match.group(1)) for match in REFERENCE.finditer(code)]
    return [(code.count("\n", 0, at) + 1, target.strip("<>")) for at, target in sorted(found)]


def broken(path, root):
    """(line number, target, why) of the links of the page at `path` that lead nowhere in the tree."""
    text = naming.read(path)
    found = []
    for number, target in targets(text):
        if SCHEME.match(target) or target.startswith("#"):
            continue
        file = target.split("#", 1)[0].split("?", 1)[0]
        place = os.path.join(root, file.lstrip("/")) if file.startswith("/") else \
            os.path.join(os.path.dirname(path), file)
        place = os.path.realpath(place)
        inside = os.path.commonpath([place, os.path.realpath(root)]) == os.path.realpath(root)
        if not inside:
            found.append((number, target, "lies outside the repository"))
        elif not os.path.exists(place):
            found.append((number, target, "is not in the repository"))
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=ROOT)
    args = parser.parse_args(argv)
    failures = 0
    for path in pages(args.root):
        for number, target, why in broken(path, args.root):
            print(f"{os.path.relpath(path, args.root)}:{number}: the link to '{target}' {why}")
            failures += 1
    if failures:
        print(f"{failures} link(s) to files the repository does not hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
