#!/usr/bin/env python3
"""Keeps window code apart from rules.

Every src/<folder> builds two libraries: the rules (everything outside a `ui/` sub-folder,
Qt Core only) and the windows (everything under `<folder>/ui/`). A source belongs under `ui/`
when it, or the header paired with it, reaches a Qt Gui, Widgets or PrintSupport header,
directly or through another of our headers.

  split_ui.py            move every such source (with its pair) under ui/ with `git mv` and
                         rewrite the includes that name it, across src/, tests/ and bench/
  split_ui.py --check    move nothing; fail naming each rule source that reaches a widget
                         (the test run calls this)
  --root DIR             the tree to look at, the repository's own by default
"""
import argparse
import os
import re
import subprocess
import sys

import naming

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The program itself and the engine are one library each: they are never split.
WHOLE = {"app", "isam"}
NON_CORE_MODULES = ("QtGui/", "QtWidgets/", "QtPrintSupport/", "QtSvg/", "QtOpenGL/")
INCLUDE = re.compile(r'^(\s*#\s*include\s*)([<"])([^>"]+)([>"])', re.M)


def qt_core_headers():
    for base in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6", "/usr/include/aarch64-linux-gnu/qt6"):
        folder = os.path.join(base, "QtCore")
        if os.path.isdir(folder):
            return set(os.listdir(folder))
    sys.exit("split_ui: Qt Core's headers not found")


def read_sources(src):
    files = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                files[os.path.relpath(path, src)] = naming.read(path)
    return files


def classify(files):
    core = qt_core_headers()
    deps, gui = {}, set()
    for path, text in files.items():
        deps[path] = []
        for _, kind, header, _ in INCLUDE.findall(text):
            if kind == '"':
                for candidate in (header, os.path.normpath(os.path.join(os.path.dirname(path), header))):
                    if candidate in files:
                        deps[path].append(candidate)
                        break
            elif header.startswith(NON_CORE_MODULES) or (
                    header.startswith("Q") and "/" not in header and header not in core):
                gui.add(path)
    stem = lambda p: p.rsplit(".", 1)[0]
    changed = True
    while changed:
        changed = False
        gui_stems = {stem(p) for p in gui}
        for path in files:
            if path in gui:
                continue
            if stem(path) in gui_stems or any(d in gui for d in deps[path]):
                gui.add(path)
                changed = True
    return gui


def splittable(path):
    # A tool's main() is its program's, not its library's: it stays where the build names it.
    return path.split("/", 1)[0] not in WHOLE and not os.path.basename(path).startswith("main_")


def in_ui(path):
    return "/ui/" in "/" + path


def ui_path(path):
    folder, rest = path.split("/", 1)
    return f"{folder}/ui/{rest}"


def check(files, gui):
    bad = sorted(p for p in gui if splittable(p) and not in_ui(p))
    for path in bad:
        print(f"src/{path}: a rule reaches a Qt Gui or Widgets header; windows live under src/<folder>/ui/")
    return 1 if bad else 0


def rewrite_includes(root, moves):
    if not moves:
        return
    pattern = re.compile(r'(#\s*include\s*")(' + "|".join(re.escape(o) for o in moves) + r')(")')
    for top in ("src", "tests", "bench"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                text = naming.read(path)
                new = pattern.sub(lambda m: m.group(1) + moves[m.group(2)] + m.group(3), text)
                if new != text:
                    naming.write(path, new)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)
    src = os.path.join(args.root, "src")
    files = read_sources(src)
    gui = classify(files)
    if args.check:
        return check(files, gui)
    moves = {p: ui_path(p) for p in sorted(gui) if splittable(p) and not in_ui(p)}
    for old, new in moves.items():
        os.makedirs(os.path.dirname(os.path.join(src, new)), exist_ok=True)
        subprocess.run(["git", "mv", os.path.join("src", old), os.path.join("src", new)],
                       cwd=args.root, check=True)
    moved = len(moves)
    # Code merged from elsewhere may still name a window by its old place.
    for path in read_sources(src):
        if in_ui(path):
            moves.setdefault(path.replace("/ui/", "/", 1), path)
    rewrite_includes(args.root, moves)
    print(f"split_ui: {moved} sources moved under ui/")
    return check(read_sources(src), classify(read_sources(src)))


if __name__ == "__main__":
    sys.exit(main())
