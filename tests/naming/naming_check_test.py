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


def write_tree(root, files):
    """Writes each file of `files` (path under `root` to its text, or its bytes)."""
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb" if isinstance(text, bytes) else "w") as handle:
            handle.write(text)


class TestsAndBenchmarksTest(unittest.TestCase):
    def test_framework_hooks_and_benchmarks_pass_a_pascal_case_test_driver_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "tests/support/driver.h": "void TypeText(int field);\nvoid clickOn(int field);\n",
                "tests/ledger_test.cpp": (
                    "class LedgerTest : public ::testing::Test {\n"
                    " protected:\n  void SetUp() override;\n  void TearDown() override;\n"
                    "  static void SetUpTestSuite();\n};\n"
                    "void PrintTo(const Row& row, std::ostream* os) {}\n"
                    "int main(int argc, char** argv) { return 0; }\n"),
                "bench/bench_ledger.cpp": (
                    "static void Engine_FindPrimary(benchmark::State& state) {}\n"
                    "BENCHMARK(Engine_FindPrimary)->Arg(10);\n"
                    "static void Unregistered_Helper(int n) {}\n"),
                # Sources under a fixtures folder are data for a test, not code of ours.
                "tests/fixtures/sample.cpp": "void PlantedInAFixture();\n",
            })
            status, out = run("--root", root, "--given", GIVEN, "check")
        self.assertEqual(status, 1)
        self.assertIn("tests/support/driver.h:1: function 'TypeText' should be 'typeText'", out)
        self.assertIn("'Unregistered_Helper'", out)
        for name in ("SetUp", "TearDown", "SetUpTestSuite", "PrintTo", "main", "Engine_FindPrimary",
                     "PlantedInAFixture", "clickOn"):
            self.assertNotIn(f"'{name}'", out)


class CaseTwinTest(unittest.TestCase):
    def test_two_functions_differing_only_in_case_fail_wherever_they_live(self):
        cases = [
            # (files, twin reported or None)
            ({"src/assets.h": "Outcome DeleteAsset(const QString& d);\nbool deleteAsset(const QString& k);\n"},
             "'DeleteAsset' and 'deleteAsset'"),
            ({"src/window.h": "void ZoomImage(int steps);\n",
              "tests/driver.cpp": "void zoomImage(Form& w, int steps) {}\n"},
             "'ZoomImage' and 'zoomImage'"),
            # A member of the same spelling in another class is one name, not a twin.
            ({"src/a.h": "struct A { bool deleteAsset(int k); };\n",
              "src/b.h": "struct B { bool deleteAsset(int k); };\n"}, None),
            # The program's entry point beside a given `Main` is the language's, not ours.
            ({"src/main.cpp": "int main(int argc, char** argv) { return Main(argc); }\n",
              "src/program.h": "int Main(int argc);\n"}, None),
        ]
        for files, twin in cases:
            with self.subTest(files=sorted(files)), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                given = os.path.join(root, "given_names.txt")
                with open(given, "w") as handle:
                    handle.write("DeleteAsset\nZoomImage\nMain\n")
                status, out = run("--root", root, "--given", given, "check")
                if twin is None:
                    self.assertEqual((status, out), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertIn(f"differs from another only in case ({twin})", out)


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
