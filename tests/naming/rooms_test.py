"""The check that the rooms of a library include each other in no circle, on small planted trees."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import rooms  # noqa: E402
from naming_check_test import write_tree  # noqa: E402


def run_in_tree(command, files):
    """Runs rooms.py `command` over a tree of `files` (path under the root to its text)."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        out = io.StringIO()
        with redirect_stdout(out):
            status = rooms.main([command, "--root", root])
        return status, out.getvalue()


def including(files):
    """The sources of `files` (path under src/ to the files it includes) as texts under the root."""
    return {os.path.join("src", path): "".join(f'#include "{name}"\n' for name in included) + "#include <vector>\n"
            for path, included in files.items()}


def run(command, files, listed=None):
    """Runs `command` over a tree of `files` (path under src/ to the files it includes), with
    `listed` the circles' list when given."""
    known = {} if listed is None else {rooms.LISTED: "# known\n" + "".join(line + "\n" for line in listed)}
    return run_in_tree(command, {**including(files), **known})


# A source that includes its own header and another room's, whose source includes it back.
CIRCLE = {"lib/a.h": [], "lib/a.cpp": ["lib/a.h", "lib/b.h"], "lib/b.h": [], "lib/b.cpp": ["lib/b.h", "lib/a.h"]}


class RoomsTest(unittest.TestCase):
    def test_a_circle_fails_unless_listed_as_it_stands(self):
        status, out = run("check", CIRCLE)
        self.assertEqual(status, 1, out)
        self.assertIn("lib: the rooms lib/a, lib/b include each other in a circle", out)
        self.assertEqual(run("check", CIRCLE, ["lib/b lib/a"]), (0, ""))
        # The listed circle grown by a room, and one that is gone, both fail.
        grown = {**CIRCLE, "lib/c.h": [], "lib/c.cpp": ["lib/c.h", "lib/b.h"], "lib/a.h": ["lib/c.h"]}
        status, out = run("check", grown, ["lib/a lib/b"])
        self.assertEqual(status, 1, out)
        self.assertIn("the rooms lib/a, lib/b, lib/c include each other", out)
        status, out = run("check", {"lib/a.h": [], "lib/b.cpp": ["lib/a.h"]}, ["lib/a lib/b"])
        self.assertEqual(status, 1, out)
        self.assertIn("the circle lib/a lib/b is no longer one", out)

    def test_what_is_no_circle_passes(self):
        tree = {
            # A room of headers only, and a source that includes another room's header from a
            # folder of the library below it, by its path from src/ or beside it.
            "lib/base.h": [], "lib/sub/mid.h": ["lib/base.h"], "lib/sub/mid.cpp": ["mid.h"],
            "lib/top.h": [], "lib/top.cpp": ["lib/top.h", "lib/sub/mid.h", "other/x.h"],
            # Another library includes back: libraries have an order of their own.
            "other/x.h": [], "other/x.cpp": ["lib/top.h"],
            # The windows are a library of their own: a window's room and the rule's of its name.
            "lib/ui/top.cpp": ["lib/base.h", "lib/ui/top.h"], "lib/ui/top.h": [],
        }
        self.assertEqual(run("check", tree), (0, ""))

    def test_the_figures_count_a_circle_as_one_room(self):
        chain = {"lib/a.cpp": ["lib/b.h"], "lib/b.h": ["lib/c.h"], "lib/c.h": [], "lib/ui/w.cpp": ["lib/ui/v.h"],
                 "lib/ui/v.h": []}
        status, out = run("report", chain)
        self.assertEqual(status, 0)
        self.assertIn("lib: 3 rooms, 3 floors, 2 arrows, 0 circle(s)", out)
        self.assertIn("lib_ui: 2 rooms, 2 floors, 1 arrows, 0 circle(s)", out)
        status, out = run("report", {**CIRCLE, "lib/c.h": [], "lib/b.h": ["lib/c.h"]})
        self.assertIn("lib: 3 rooms, 2 floors, 3 arrows, 1 circle(s) [lib/a lib/b]", out)


DESIGN = """\
## 3. Layers

The folders follow one order: `platform`, `isam`, `common`, then the subsystems (`shell`,
`archives`), then `app` and the tool `Aggiornamento`. A folder depends only on what stands below.
"""
CMAKE = """\
zenfo_library(isam isam PkgConfig::SQLITE3)
zenfo_library(platform platform PkgConfig::SANE)
zenfo_library(common common isam platform)
zenfo_library(shell shell common)
zenfo_library(archives archives shell common PkgConfig::LIBZIP)
zenfo_whole_library(app app shell archives common)
zenfo_library(aggiornamento Aggiornamento archives common)
"""
# Every way of reaching down that the order lets a folder take.
IN_ORDER = {
    "platform/seam.h": [], "isam/scan.cpp": ["platform/seam.h"],
    "common/table.h": ["isam/scan.h"], "isam/scan.h": [], "common/table.cpp": ["common/table.h", "platform/seam.h"],
    "shell/menu.h": ["common/table.h"], "shell/ui/window.h": ["shell/menu.h", "common/table.h"],
    "archives/copy.cpp": ["shell/menu.h", "isam/scan.h"], "archives/ui/copy_window.cpp": ["shell/ui/window.h"],
    "app/ui/main_window.cpp": ["archives/copy.h", "shell/ui/window.h"], "archives/copy.h": [],
    "app/wiring.cpp": ["shell/ui/window.h"],
    "Aggiornamento/copier.cpp": ["archives/copy.h", "common/table.h"],
    "Aggiornamento/main_aggiornamento.cpp": ["Aggiornamento/ui/dialog.h"], "Aggiornamento/ui/dialog.h": [],
}


def order(files, design=DESIGN, cmake=CMAKE):
    return run_in_tree("order", {**including(files), "docs/design.md": design, "CMakeLists.txt": cmake})


class FoldersOrderTest(unittest.TestCase):
    def test_what_reaches_down_the_order_passes(self):
        self.assertEqual(order(IN_ORDER), (0, ""))

    def test_an_include_against_the_order_names_both_files(self):
        cases = [
            ({"common/table.cpp": ["archives/copy.h"]},
             "src/common/table.cpp includes src/archives/copy.h: common stands below archives"),
            ({"platform/seam.h": ["isam/scan.h"]},
             "src/platform/seam.h includes src/isam/scan.h: platform stands below isam"),
            ({"Aggiornamento/copier.cpp": ["shell/menu.h"]},
             "src/Aggiornamento/copier.cpp includes src/shell/menu.h: the zenfo_library line of "
             "Aggiornamento in CMakeLists.txt does not name shell"),
            ({"archives/copy.cpp": ["shell/ui/window.h"]},
             "src/archives/copy.cpp includes src/shell/ui/window.h: a rule reaches a window"),
            ({"shell/menu.h": ["shell/ui/window.h"]},
             "src/shell/menu.h includes src/shell/ui/window.h: a rule reaches a window"),
            ({"cu/quadro.h": []}, "src/cu: not in the folders' order of docs/design.md"),
        ]
        for planted, message in cases:
            with self.subTest(planted=planted):
                status, out = order({**IN_ORDER, **planted})
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)

    def test_an_include_in_angle_brackets_is_held_to_the_order_as_well(self):
        cases = [
            ("src/common/table.cpp", "archives/copy.h", "src/common/table.cpp includes src/archives/copy.h: common stands below archives"),
            ("src/Aggiornamento/copier.cpp", "shell/menu.h",
             "src/Aggiornamento/copier.cpp includes src/shell/menu.h: the zenfo_library line of "
             "Aggiornamento in CMakeLists.txt does not name shell"),
            ("src/shell/menu.h", "shell/ui/window.h", "src/shell/menu.h includes src/shell/ui/window.h: a rule reaches a window"),
        ]
        for path, included, message in cases:
            with self.subTest(path=path):
                tree = {**including(IN_ORDER), "docs/design.md": DESIGN, "CMakeLists.txt": CMAKE}
                tree[path] = tree.get(path, "") + f"#include <{included}>\n"
                status, out = run_in_tree("order", tree)
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)

    def test_the_build_and_the_design_keep_one_order(self):
        status, out = order(IN_ORDER, cmake=CMAKE.replace("shell shell common", "shell shell archives common"))
        self.assertEqual(status, 1, out)
        self.assertIn("CMakeLists.txt: the line of shell names archives, which stands above it", out)
        status, out = order(IN_ORDER, cmake=CMAKE.replace("zenfo_library(shell shell common)\n", ""))
        self.assertIn("src/shell: no zenfo_library line in CMakeLists.txt builds it", out)
        status, out = order(IN_ORDER, design="## 3. Layers\n")
        self.assertEqual(status, 1, out)
        self.assertIn("docs/design.md: no sentence", out)


def openings(files):
    return run_in_tree("openings", {os.path.join("src", path): text for path, text in files.items()})


class OpeningsTest(unittest.TestCase):
    def test_each_room_opens_with_what_it_holds(self):
        said = {
            "lib/copy.h": "// Copying a file whole.\n#pragma once\n",
            "lib/copy.cpp": '\n#include "lib/copy.h"\n\n#include "lib/other.h"\n',
            "lib/order.cpp": "/* The engine's order of keys. */\n#include \"lib/internal.h\"\n",
            "lib/main_tool.cpp": "// The tool's entry point.\nint main() {}\n",
        }
        self.assertEqual(openings(said), (0, ""))
        cases = [
            ("lib/windows.h", "#pragma once\n// Registering the windows.\n", "src/lib/windows.h: opens without a line"),
            # A source that opens with another header, or has no header of its own to say it.
            ("lib/table.cpp", '#include "lib/copy.h"\n', "src/lib/table.cpp: opens with neither a line"),
            ("lib/order.cpp", '#include "lib/order.h"\n', "src/lib/order.cpp: opens with neither a line"),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                status, out = openings({**said, path: text})
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
