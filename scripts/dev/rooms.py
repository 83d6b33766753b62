#!/usr/bin/env python3
"""Rooms stand on floors: no include circle between the rooms of a library, and the folders of src/
in the order docs/design.md gives them.

  rooms.py report [--root ROOT]   each library's rooms, floors, arrows and circles
  rooms.py check [--root ROOT]    fail on a circle that scripts/dev/room_circles.txt does not list
                                  as it stands, and on a listed one that is gone
  rooms.py order [--root ROOT]    fail on an include from one folder of src/ into another that the
                                  folders' order does not let it reach, naming both files
  rooms.py openings [--root ROOT] fail on a file of src/ that does not open with what it holds

A room is a header of src/ with the source of the same name beside it (either alone is a room
too); an arrow goes from a room to each other room of its library that one of its files includes.
A library is a folder of src/ without its `ui/` folders, or those `ui/` folders apart (the windows,
built above the rules). Rooms in a circle stand or fall together: none can be built, read or
tested without the others. The floors are the longest chain of arrows, a circle counted as one
room. The circles the house has not broken yet are listed, one a line, by their rooms; a circle
that grows, a new one, or a listed one that is gone (take it off the list) fails the check.

The folders' order is the one section 3 of docs/design.md gives ("The folders follow one order:"
and the folders in code quotes, lowest first). A folder reaches only the folders its
`zenfo_library(...)` line in CMakeLists.txt names (each standing below it in that order) and, above
`common`, the three at the bottom; a rule (a file outside `ui/`) never reaches a window (a header
under `ui/`). Within a library the rooms' own check holds.

Every room says what it holds where it opens: a header's first line is a comment that says it,
and a source's too, or the source opens by including its own header, which says it for both.
"""

import argparse
import os
import re
import sys

import naming

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LISTED = os.path.join("scripts", "dev", "room_circles.txt")
# An include as written with quotes or with angle brackets: every library's include folder is src/,
# so `#include <common/x.h>` reaches the same room as `#include "common/x.h"`.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:"([^"]+)"|<([^>]+)>)', re.M)


def library_of(path):
    """The library of a file (its path under src/): its top folder, `_ui` for a window's."""
    parts = path.split("/")
    return parts[0] + ("_ui" if "ui" in parts[1:-1] else "")


def includes(src):
    """{path: [paths it includes]} over the files under `src` (paths under src/), each include
    found beside the file or from src/; one of neither (Qt's, the system's) left out."""
    texts = {}
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
                texts[path] = naming.read(os.path.join(folder, name))
    found = {}
    for path, text in texts.items():
        found[path] = []
        for quoted, angled in INCLUDE.findall(text):
            # A quoted name is looked for beside the file first; one in angle brackets only from src/.
            places = (os.path.normpath(os.path.join(os.path.dirname(path), quoted)), quoted) if quoted else (angled,)
            target = next((p for p in places if p in texts), None)
            if target:
                found[path].append(target)
    return found


def arrows(src):
    """{library: {room: set of rooms it includes}} over the files under `src`."""
    found = {}
    for path, targets in includes(src).items():
        room = os.path.splitext(path)[0]
        library = found.setdefault(library_of(path), {})
        library.setdefault(room, set())
        for target in targets:
            if library_of(target) == library_of(path) and os.path.splitext(target)[0] != room:
                library[room].add(os.path.splitext(target)[0])
    return found


def circles(graph):
    """The sets of rooms that reach each other (two rooms at least), each sorted, in order."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(room):
        # Iterative Tarjan: a library's chain of includes may be deeper than Python's recursion.
        work = [(room, iter(sorted(graph[room])))]
        index[room] = low[room] = len(index)
        stack.append(room)
        on.add(room)
        while work:
            node, rest = work[-1]
            step = next(rest, None)
            if step is not None:
                if step not in index:
                    index[step] = low[step] = len(index)
                    stack.append(step)
                    on.add(step)
                    work.append((step, iter(sorted(graph[step]))))
                elif step in on:
                    low[node] = min(low[node], index[step])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for room in sorted(graph):
        if room not in index:
            visit(room)
    return sorted(found)


def floors(graph):
    """The longest chain of arrows in rooms, a circle standing as one room."""
    together = {room: tuple(group) for group in circles(graph) for room in group}
    height = {}

    def of(room):
        group = together.get(room, (room,))
        if group not in height:
            height[group] = 0  # a circle is one room: its own arrows add no floor
            below = [of(target) for member in group for target in graph[member] if target not in group]
            height[group] = 1 + max(below, default=0)
        return height[group]

    sys.setrecursionlimit(max(1000, 10 * len(graph)))
    return max((of(room) for room in graph), default=0)


def figures(root):
    """(library, rooms, floors, arrows, circles) of each library under root's src/."""
    for library, graph in sorted(arrows(os.path.join(root, "src")).items()):
        yield library, len(graph), floors(graph), sum(map(len, graph.values())), circles(graph)


def listed(root):
    path = os.path.join(root, LISTED)
    if not os.path.exists(path):
        return set()
    return {" ".join(sorted(line.split())) for line in naming.listed_lines(path)}


DESIGN = os.path.join("docs", "design.md")
ORDER = re.compile(r"The folders follow one order:(.*?)\.(?:\s|$)", re.S)
LIBRARY_LINE = re.compile(r"^[ \t]*zenfo_(?:whole_)?library\(\s*([\w-]+)\s+([\w-]+)([^)]*)\)", re.M)
BOTTOM = ("isam", "platform", "common")


def folders_order(root):
    """The folders of src/ in the order docs/design.md states, lowest first."""
    found = ORDER.search(naming.read(os.path.join(root, DESIGN)))
    return re.findall(r"`([\w-]+)`", found.group(1)) if found else []


def library_lines(root):
    """{folder: set of the folders its library line names}, read from CMakeLists.txt; a line names
    libraries (`aggiornamento` for src/Aggiornamento) and outside targets, which are left out."""
    lines = LIBRARY_LINE.findall(naming.read(os.path.join(root, "CMakeLists.txt")))
    folder_of = {library: folder for library, folder, _ in lines}
    return {folder: {folder_of.get(name, name) for name in names.split() if "::" not in name}
            for _, folder, names in lines}


def out_of_order(root):
    """What breaks the folders' order, one message a fault."""
    order = folders_order(root)
    if not order:
        return [f"{DESIGN}: no sentence \"The folders follow one order:\" naming the folders"]
    place = {folder: at for at, folder in enumerate(order)}
    lines = library_lines(root)
    faults = []
    src = os.path.join(root, "src")
    present = sorted(name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name)))
    for folder in present:
        if folder not in place:
            faults.append(f"src/{folder}: not in the folders' order of {DESIGN}, section 3")
        elif folder not in lines:
            faults.append(f"src/{folder}: no zenfo_library line in CMakeLists.txt builds it")
    for folder in sorted(set(lines) & set(place)):
        for named in sorted(lines[folder] & set(place)):
            if place[named] >= place[folder]:
                faults.append(f"CMakeLists.txt: the line of {folder} names {named}, which stands above it "
                              f"in the folders' order ({DESIGN}, section 3)")

    def reaches(folder, target):
        return target in lines.get(folder, ()) or (
            target in BOTTOM and folder in place and place.get(target, len(place)) < place[folder])

    for path, targets in sorted(includes(src).items()):
        folder = path.split("/")[0]
        program = os.path.basename(path).startswith("main_")
        for target in targets:
            other = target.split("/")[0]
            if other != folder and folder in place and other in place and not reaches(folder, other):
                why = (f"{folder} stands below {other} in the folders' order ({DESIGN}, section 3)"
                       if place[other] > place[folder] else
                       f"the zenfo_library line of {folder} in CMakeLists.txt does not name {other}")
                faults.append(f"src/{path} includes src/{target}: {why}")
            elif (library_of(target).endswith("_ui") and not library_of(path).endswith("_ui")
                  and not program and lines.get(folder) is not None and folder != "app"):
                faults.append(f"src/{path} includes src/{target}: a rule reaches a window; windows stand "
                              f"above the rules (src/<folder>/ui/)")
    return faults


COMMENT = re.compile(r"\s*(?://|/\*)")


def silent_openings(root):
    """The files of src/ that do not open with what they hold, one message each."""
    src = os.path.join(root, "src")
    faults = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            text = naming.read(path)
            if COMMENT.match(text):
                continue
            own = os.path.splitext(relative)[0] + ".h"
            first = text.lstrip().split("\n", 1)[0].strip()
            if name.endswith(".cpp") and os.path.exists(os.path.join(src, own)) and first == f'#include "{own}"':
                continue
            faults.append(f"src/{relative}: opens with neither a line saying what it holds nor the include of its "
                          f"own header" if name.endswith(".cpp") else
                          f"src/{relative}: opens without a line saying what it holds")
    return faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=("report", "check", "order", "openings"))
    parser.add_argument("--root", default=ROOT)
    args = parser.parse_args(argv)
    if args.command in ("order", "openings"):
        faults = out_of_order(args.root) if args.command == "order" else silent_openings(args.root)
        for fault in faults:
            print(fault)
        return 1 if faults else 0
    known, seen, failed = listed(args.root), set(), 0
    for library, rooms, height, count, found in figures(args.root):
        if args.command == "report":
            print(f"{library}: {rooms} rooms, {height} floors, {count} arrows, "
                  f"{len(found)} circle(s){''.join(' [' + ' '.join(c) + ']' for c in found)}")
        for circle in found:
            line = " ".join(circle)
            seen.add(line)
            if line not in known and args.command == "check":
                print(f"{library}: the rooms {', '.join(circle)} include each other in a circle; "
                      f"move what one needs of another into a room below both")
                failed += 1
    for line in sorted(known - seen) if args.command == "check" else ():
        print(f"{LISTED}: the circle {line} is no longer one: take it off the list")
        failed += 1
    return 1 if failed and args.command == "check" else 0


if __name__ == "__main__":
    sys.exit(main())
