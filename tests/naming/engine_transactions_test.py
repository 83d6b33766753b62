"""The check that only the engine and the table layer call the engine's transactions, on small
planted sources."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import engine_transactions  # noqa: E402

PLACES = "# the engine and the table layer\nsrc/isam/\nsrc/common/records/\nsrc/tools/copy.cpp\n"

UNIT = """\
bool save(const Table<VatCodeRecord>& codes) {
  WorkSession session;
  // isam::beginTransaction(handle) in a comment, and in a text:
  const char* text = "isam::commitTransaction";
  return session.begin(codes) && session.commit() == 0;
}
"""


def plant(root, relative_path, text):
    path = os.path.join(root, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as handle:
        handle.write(text)


def run(root):
    places = os.path.join(root, "places.txt")
    with open(places, "w") as handle:
        handle.write(PLACES)
    out = io.StringIO()
    with redirect_stdout(out):
        status = engine_transactions.main(["--root", root, "--places", places, "check", os.path.join(root, "src")])
    return status, out.getvalue()


class EngineTransactionsTest(unittest.TestCase):
    def test_the_listed_places_and_units_pass(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, "src/isam/isam.cpp", "int16_t beginTransaction(int32_t handle) { return 0; }\n")
            plant(root, "src/common/records/data_files.cpp", "void f(int h) { isam::commitTransaction(h); }\n")
            plant(root, "src/tools/copy.cpp", "void f(int h) { isam::rollbackTransaction(h); }\n")
            plant(root, "src/masterdata/vat_code_table.cpp", UNIT)
            self.assertEqual(run(root), (0, ""))

    def test_a_use_elsewhere_fails_however_it_is_spelt(self):
        cases = [
            ("void f(int h) {\n  isam::beginTransaction(h);\n}\n", 2, "beginTransaction"),
            ("void f(int h) {\n  isam :: commitTransaction (h);\n}\n", 2, "commitTransaction"),
            ("using isam::rollbackTransaction;\n", 1, "rollbackTransaction"),
            ("auto end = &isam::commitTransaction;\n", 1, "commitTransaction"),
            ("namespace e = isam;\nvoid f(int h) { e::beginTransaction(h); }\n", 2, "beginTransaction"),
            ("void f(int h) {\n  isam::beginUnit({h});\n}\n", 2, "beginUnit"),
            ("void f() {\n  isam::commitUnit();\n}\n", 2, "commitUnit"),
            ("using isam::rollbackUnit;\n", 1, "rollbackUnit"),
            # A folder whose name begins like a listed one's is another folder.
            ("void f(int h) { isam::beginTransaction(h); }\n", 1, "beginTransaction"),
        ]
        places = ["src/archives/chart_copy.cpp"] * 8 + ["src/isamx/copy.cpp"]
        for (text, line, name), where in zip(cases, places):
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                plant(root, "src/masterdata/vat_code_table.cpp", UNIT)
                plant(root, where, text)
                status, out = run(root)
                self.assertEqual(status, 1, out)
                self.assertIn(f"{where}:{line}: isam::{name} outside the engine and the table layer", out)
                self.assertNotIn("vat_code_table.cpp", out)

    def test_a_file_beside_a_listed_file_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, "src/tools/copy_more.cpp", "void f(int h) { isam::beginTransaction(h); }\n")
            status, out = run(root)
        self.assertEqual(status, 1)
        self.assertIn("src/tools/copy_more.cpp:1:", out)


if __name__ == "__main__":
    unittest.main()
