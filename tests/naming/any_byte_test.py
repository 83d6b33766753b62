"""Every house check reads a file whatever bytes it holds, and one it cannot read stops it with the
file's name rather than a traceback."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import dropped_statuses  # noqa: E402
import engine_transactions  # noqa: E402
import globals_check  # noqa: E402
import markdown_links  # noqa: E402
import naming  # noqa: E402
import rooms  # noqa: E402
import split_ui  # noqa: E402
import status_writes  # noqa: E402
import unity_names  # noqa: E402
from naming_check_test import write_tree as plant  # noqa: E402

# An old comment saved in Latin-1: "perché" and "più" as single bytes, which are not UTF-8.
LATIN1 = "// perch\xe9 il saldo \xe8 gi\xe0 pi\xf9 alto\n".encode("latin-1")
TREE = {
    "src/ledger/ledger.h": LATIN1 + b"#pragma once\n#include <cstdint>\n[[nodiscard]] int16_t postEntry();\n",
    "src/ledger/ledger.cpp": b'#include "ledger/ledger.h"\n' + LATIN1 + b"int16_t postEntry() { return 0; }\n",
    "tests/ledger/ledger_test.cpp": LATIN1 + b'#include "ledger/ledger.h"\n',
    "README.md": b"# Ledger\n\n" + LATIN1 + b"See [the ledger](src/ledger/ledger.h).\n",
    "lists/empty.txt": b"",
    "lists/given.txt": b"postEntry\n",
}


def checks(root):
    """Each check's name and its run over the tree at `root`."""
    lists = os.path.join(root, "lists")
    return {
        "naming": lambda: naming.main(["--root", root, "--given", os.path.join(lists, "given.txt"), "check"]),
        "status_writes": lambda: status_writes.main(
            ["--root", root, "--writers", os.path.join(lists, "empty.txt"),
             "--given", os.path.join(lists, "given.txt"), "check"]),
        "engine_transactions": lambda: engine_transactions.main(
            ["--root", root, "--places", os.path.join(lists, "empty.txt"), "check"]),
        "unity_names": lambda: unity_names.main(["--root", root, "check"]),
        "dropped_statuses": lambda: dropped_statuses.main(["--root", root, "check"]),
        "globals_check": lambda: globals_check.main(["--root", root]),
        "markdown_links": lambda: markdown_links.main(["--root", root]),
        "rooms": lambda: rooms.main(["check", "--root", root]),
        "split_ui": lambda: split_ui.main(["--root", root, "--check"]),
    }


def quietly(run):
    out = io.StringIO()
    with redirect_stdout(out), redirect_stderr(io.StringIO()):
        return run(), out.getvalue()


class AnyByteTest(unittest.TestCase):
    def test_every_check_passes_a_tree_with_a_latin1_comment(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, TREE)
            for name, run in checks(root).items():
                with self.subTest(check=name):
                    self.assertEqual(quietly(run), (0, ""))

    def test_a_file_that_cannot_be_read_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, TREE)
            # A link to nothing is listed among the files but cannot be opened.
            for name in ("gone.h", "gone.cpp"):
                os.symlink(os.path.join(root, "nowhere"), os.path.join(root, "src", "ledger", name))
            os.symlink(os.path.join(root, "nowhere"), os.path.join(root, "gone.md"))
            for name, run in checks(root).items():
                with self.subTest(check=name):
                    with self.assertRaises(SystemExit) as stopped:
                        quietly(run)
                    self.assertRegex(str(stopped.exception.code), r"/gone\.(h|cpp|md): cannot be read")

    def test_a_rename_puts_every_other_byte_back(self):
        with tempfile.TemporaryDirectory() as root:
            source = LATIN1 + b"void OpenLedger();\n"
            plant(root, {"src/ledger.h": source, "given.txt": b""})
            status, _ = quietly(lambda: naming.main(
                ["--root", root, "--given", os.path.join(root, "given.txt"), "rename"]))
            self.assertEqual(status, 0)
            with open(os.path.join(root, "src", "ledger.h"), "rb") as handle:
                self.assertEqual(handle.read(), source.replace(b"OpenLedger", b"openLedger"))


if __name__ == "__main__":
    unittest.main()
