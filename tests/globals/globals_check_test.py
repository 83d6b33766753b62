"""The check that every header global enrols, on a planted header."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import globals_check  # noqa: E402

HEADER = """#pragma once
namespace zenfo {
inline QString Enrolled;
ZENFO_ENROLLED(Enrolled);
inline std::array<QString, 41> Planted;
inline int16_t& Alias = storage();
inline const QString& View = view();
inline const QString Fixed = QStringLiteral("x");
inline constexpr int Limit = 3;
inline bool isOpen(int handle) { return handle != 0; }
inline int32_t Counted = 0;  // a comment
}
"""

STATICS = """#pragma once
namespace zenfo {
static int Copied = 0;
inline QStringList& history() {
  static QStringList entries;
  return entries;
}
inline int nextNumber() {
  static int last = 0;
  return ++last;
}
inline const QString& name() {
  static const QString text = QStringLiteral("x");
  return text;
}
static constexpr int Width = 4;
struct Registry {
  static std::vector<int>& all() {
    static const std::vector<int> items;
    return items;
  }
  static int count();
};
}
"""


def check(text, *options):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "planted.h"), "w") as handle:
            handle.write(text)
        out = io.StringIO()
        with redirect_stdout(out):
            status = globals_check.main(["--root", folder, *options, folder])
        return status, out.getvalue()


class GlobalsCheckTest(unittest.TestCase):
    def test_a_global_that_does_not_enrol_fails_and_nothing_else_does(self):
        status, out = check(HEADER)
        self.assertEqual(status, 1)
        self.assertIn("planted.h:5: global 'Planted' does not enrol", out)
        self.assertIn("planted.h:6: global 'Alias' does not enrol", out)
        self.assertIn("planted.h:11: global 'Counted' does not enrol", out)
        for name in ("Enrolled", "View", "Fixed", "Limit", "isOpen"):
            self.assertNotIn(f"'{name}'", out)

    def test_enrolling_passes_and_the_count_names_every_mutable_global(self):
        enrolled = HEADER.replace("inline int32_t Counted = 0;  // a comment",
                                  "inline int32_t Counted = 0;\nZENFO_ENROLLED(Counted);\nZENFO_ENROLLED(Planted);")
        self.assertEqual(check(enrolled)[0], 1)  # the alias writes and still does not enrol
        self.assertEqual(check(enrolled.replace("inline int16_t& Alias = storage();\n", "")), (0, ""))
        self.assertEqual(check(HEADER, "--count"), (0, "4\n"))


class StaticsTest(unittest.TestCase):
    def test_a_static_in_a_header_fails_and_one_handed_out_by_reference_is_named_so(self):
        status, out = check(STATICS)
        self.assertEqual(status, 1)
        self.assertIn("planted.h:3: static 'Copied' in a header", out)
        self.assertIn("planted.h:5: static 'entries' handed out by reference from 'history'", out)
        self.assertIn("planted.h:9: static 'last' in a header", out)
        for name in ("text", "Width", "items", "count"):
            self.assertNotIn(f"'{name}'", out)


if __name__ == "__main__":
    unittest.main()
