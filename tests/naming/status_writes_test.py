"""The check that only the listed given procedures write IsamStatus, on small planted sources."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import status_writes  # noqa: E402

ALLOWED = """\
#include "globals.h"
inline int16_t IsamStatus = 0;

void OpenAssetFile() { IsamStatus = workingContext().open<AssetRecord>(); }

void EnsureBankFiles() {
  const int16_t movements = probe("cx");
  IsamStatus = movements;
  // IsamStatus = 1 in a comment, and in a text:
  const char* text = "IsamStatus = 1";
  forEach([&] { IsamStatus = seed("mcc"); });
}

const int16_t& seenStatus() { return IsamStatus; }

bool readsOnly(int16_t status) {
  if (IsamStatus == 0 && status != IsamStatus) return IsamStatus != 2;
  const int16_t& seen = IsamStatus;
  return seen <= IsamStatus && seen >= 0 && (seen & IsamStatus);
}

void show(const int16_t& status);
void report(int16_t status, int16_t& position);

void handsOnReadOnly(int16_t& position) {
  show(IsamStatus);
  report(IsamStatus, position);
  auto shown = std::cref(IsamStatus);
}

// The same variable as the engine's status type: read, never written.
const isam::Status& seenAsStatus() { return IsamStatus; }
void showStatus(const isam::Status& status);
void readsAsStatus() {
  const isam::Status& seen = IsamStatus;
  showStatus(IsamStatus);
}
"""


def run(root, writers="OpenAssetFile\nEnsureBankFiles\n", given="OpenAssetFile\nEnsureBankFiles\nCheckDate\n"):
    writers_path = os.path.join(root, "writers.txt")
    given_path = os.path.join(root, "given.txt")
    with open(writers_path, "w") as handle:
        handle.write(writers)
    with open(given_path, "w") as handle:
        handle.write(given)
    out = io.StringIO()
    with redirect_stdout(out):
        status = status_writes.main(["--root", root, "--writers", writers_path, "--given", given_path, "check",
                                     os.path.join(root, "src")])
    return status, out.getvalue()


def plant(root, text, name="planted.cpp"):
    folder = os.path.join(root, "src")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as handle:
        handle.write(text)


class StatusWritesTest(unittest.TestCase):
    def test_the_listed_procedures_write_and_reads_pass(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, ALLOWED)
            self.assertEqual(run(root), (0, ""))

    def test_a_planted_write_fails_however_it_is_spelt(self):
        cases = [
            ("int16_t readParty() {\n  IsamStatus = read.status;\n  return 0;\n}\n", 2, "readParty"),
            ("void Book::close() {\n  IsamStatus |= 1;\n}\n", 2, "Book::close"),
            ("void count() {\n  ++IsamStatus;\n}\n", 2, "count"),
            ("void pass() {\n  fill(&IsamStatus);\n}\n", 2, "pass"),
            ("void keep() {\n  int16_t& status = IsamStatus;\n  status = 3;\n}\n", 2, "keep"),
            ("Session::Session(int a)\n    : a_(a) {\n  if (a) {\n    IsamStatus = 0;\n  }\n}\n", 4,
             "Session::Session"),
            # A member that borrows a given name is not the given procedure.
            ("void Window::OpenAssetFile() { IsamStatus = 0; }\n", 1, "Window::OpenAssetFile"),
            ("namespace {\nconst int reset = (IsamStatus = 0);\n}\n", 2, None),
            ("void keep() {\n  int16_t* status = std::addressof(IsamStatus);\n}\n", 2, "keep"),
            ("int16_t& lastStatus() {\n  return IsamStatus;\n}\n", 2, "lastStatus"),
            ("void keep() {\n  auto status = []() -> int16_t& { return IsamStatus; };\n}\n", 2, "keep"),
            ("void keep() {\n  auto bound = std::ref(IsamStatus);\n}\n", 2, "keep"),
            ("void fill(int16_t& status);\nvoid pass() {\n  fill(IsamStatus);\n}\n", 3, "pass"),
            ("void pass() {\n  auto fill = [](int a, int16_t& s) { s = a; };\n  fill(1, IsamStatus);\n}\n", 3, "pass"),
            # The variable held as the engine's status type writes the same ways.
            ("void keep() {\n  isam::Status& status = IsamStatus;\n}\n", 2, "keep"),
            ("isam::Status& lastStatus() {\n  return IsamStatus;\n}\n", 2, "lastStatus"),
            ("void keep() {\n  auto status = []() -> isam::Status& { return IsamStatus; };\n}\n", 2, "keep"),
            ("void fill(isam::Status& status);\nvoid pass() {\n  fill(IsamStatus);\n}\n", 3, "pass"),
        ]
        for text, line, function in cases:
            with self.subTest(function=function), tempfile.TemporaryDirectory() as root:
                plant(root, ALLOWED, "allowed.cpp")
                plant(root, text)
                status, out = run(root)
                self.assertEqual(status, 1, out)
                where = f"in '{function}'" if function else "outside any function"
                self.assertIn(f"src/planted.cpp:{line}: IsamStatus written {where}", out)
                self.assertNotIn("allowed.cpp", out)

    def test_a_reference_parameter_declared_in_another_file_writes_too(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, ALLOWED, "allowed.cpp")
            plant(root, "#pragma once\nvoid readInto(int key, int16_t& status);\n", "read_into.h")
            plant(root, "void refresh() {\n  readInto(3, IsamStatus);\n}\n")
            status, out = run(root)
        self.assertEqual(status, 1, out)
        self.assertIn("src/planted.cpp:2: IsamStatus written in 'refresh'", out)

    def test_only_a_given_name_can_be_listed(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, ALLOWED)
            status, out = run(root, writers="OpenAssetFile\nEnsureBankFiles\nreadParty\n")
        self.assertEqual(status, 1)
        self.assertIn("'readParty' is not a given name", out)


if __name__ == "__main__":
    unittest.main()
