"""The naming check and the rename that keeps it, on a small tree of sources."""

import io
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import naming  # noqa: E402

FIXTURES = os.path.join(HERE, "fixtures")
GIVEN = os.path.join(FIXTURES, "given_names.txt")


def run(*argv):
    out = io.StringIO()
    with redirect_stdout(out), redirect_stderr(io.StringIO()):
        status = naming.main(list(argv))
    return status, out.getvalue()


class CheckTest(unittest.TestCase):
    def test_an_invented_pascal_case_function_fails_and_nothing_else_does(self):
        status, out = run("--root", FIXTURES, "--given", GIVEN, "check",
                          os.path.join(FIXTURES, "src"))
        self.assertEqual(status, 1)
        # Declared over two lines in the header and defined in the source: both places named.
        self.assertIn("src/ledger.h:17: function 'LedgerFileName' should be 'ledgerFileName'", out)
        self.assertIn("src/ledger.cpp:5: function 'LedgerFileName'", out)
        # Given names, types, constructors, enum values, macros and calls are not reported.
        for name in ("ReportArchiveError", "VmxGet", "LedgerEntry", "LedgerKind", "Sales",
                     "LEDGER_LIMIT", "openLedger"):
            self.assertNotIn(f"'{name}'", out)

    def test_a_given_name_passes_only_while_it_is_in_the_list(self):
        with tempfile.TemporaryDirectory() as folder:
            given = os.path.join(folder, "given_names.txt")
            with open(given, "w") as handle:
                handle.write("VmxGet\nLedgerFileName\n")
            status, out = run("--given", given, "check", os.path.join(FIXTURES, "src"))
        self.assertEqual(status, 1)
        self.assertIn("'ReportArchiveError'", out)
        self.assertNotIn("'LedgerFileName'", out)


class RenameTest(unittest.TestCase):
    def test_rename_reaches_declarations_calls_tests_and_comments_but_not_texts(self):
        with tempfile.TemporaryDirectory() as root:
            for folder in ("src", "tests"):
                shutil.copytree(os.path.join(FIXTURES, folder), os.path.join(root, folder))
            status, out = run("--root", root, "--given", GIVEN, "rename")
            self.assertEqual(status, 0)
            self.assertIn("LedgerFileName -> ledgerFileName", out)
            with open(os.path.join(root, "src", "ledger.cpp")) as handle:
                source = handle.read()
            with open(os.path.join(root, "tests", "ledger_test.cpp")) as handle:
                test = handle.read()
            self.assertIn("std::string ledgerFileName(const std::string& company", source)
            self.assertIn("!ledgerFileName(name, LEDGER_LIMIT(1008))", source)
            self.assertIn("// ledgerFileName in a comment", source)
            self.assertIn('"LedgerFileName"', source)
            self.assertIn("ReportArchiveError(20, 0)", source)
            self.assertIn("LedgerEntry::LedgerEntry(int number)", source)
            self.assertIn('ledgerFileName("AA", 2016)', test)
            # Run again over the renamed tree it finds nothing left, and the check passes.
            self.assertEqual(run("--root", root, "--given", GIVEN, "rename")[1].strip(),
                             "nothing to rename")
            self.assertEqual(run("--root", root, "--given", GIVEN, "check")[0], 0)


class GivenNamesTest(unittest.TestCase):
    def test_every_identifier_in_backticks_is_listed_once_and_sorted(self):
        with tempfile.TemporaryDirectory() as folder:
            spec = os.path.join(folder, "piece.md")
            with open(spec, "w") as handle:
                handle.write("Calls `VmxGet(AccountFile, AccountReadRecord)` then `CheckDate`;\n"
                             "the \"ReportArchiveError\" text is not code, `CheckDate` twice.\n")
            output = os.path.join(folder, "given_names.txt")
            with redirect_stdout(io.StringIO()):
                naming.main(["given", folder, "--output", output])
            self.assertEqual(naming.load_given_names(output),
                             {"AccountFile", "AccountReadRecord", "CheckDate", "VmxGet"})
            with open(output) as handle:
                names = [line.strip() for line in handle if not line.startswith("#")]
            self.assertEqual(names, sorted(names))


if __name__ == "__main__":
    unittest.main()
