"""The check that no rule reaches a widget header, on small planted trees."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import split_ui  # noqa: E402

# A tree whose rules keep to Qt Core: windows under ui/, the program and tools whole.
APART = {
    "src/vat/settlement.h": "#include <QString>\n#include <QtCore/QDate>\n#include \"common/currency.h\"\n",
    "src/vat/settlement.cpp": "#include \"vat/settlement.h\"\n#include <QHash>\n#include <vector>\n",
    "src/common/currency.h": "#include <cstdint>\n",
    "src/vat/ui/LIQIVA.cpp": "#include <QWidget>\n#include \"vat/settlement.h\"\n",
    "src/app/main_window.cpp": "#include <QMainWindow>\n",
    "src/vat/main_tool.cpp": "#include <QApplication>\n",
    "src/vat/register.cpp": "// #include <QWidget> no longer: the register composes lines only.\n",
}


def run(extra):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**APART, **extra}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as handle:
                handle.write(text)
        out = io.StringIO()
        with redirect_stdout(out):
            status = split_ui.main(["--root", root, "--check"])
        return status, out.getvalue()


class SplitUiTest(unittest.TestCase):
    def test_rules_on_qt_core_and_windows_under_ui_pass(self):
        self.assertEqual(run({}), (0, ""))

    def test_a_rule_reaching_a_widget_header_fails_naming_it_with_its_pair(self):
        PAIR = ["src/vat/settlement.cpp", "src/vat/settlement.h"]
        cases = [
            ("a Widgets header", {"src/vat/settlement.cpp": "#include <QWidget>\n"}, PAIR),
            ("a Gui class by its module", {"src/vat/settlement.cpp": "#include <QtGui/QColor>\n"}, PAIR),
            ("a print header", {"src/vat/settlement.cpp": "#include <QPrinter>\n"}, PAIR),
            ("through a header of ours", {"src/common/currency.h": "#include <QFont>\n"},
             ["src/common/currency.h", "src/vat/settlement.cpp", "src/vat/settlement.h"]),
            ("through its own header", {"src/vat/settlement.h": "#include <QPainter>\n"}, PAIR),
            ("through a window's header", {"src/vat/ui/LIQIVA.h": "#include <QWidget>\n",
                                           "src/vat/settlement.cpp": "#include \"vat/ui/LIQIVA.h\"\n"}, PAIR),
        ]
        for what, extra, named in cases:
            with self.subTest(what):
                status, out = run(extra)
                self.assertEqual(status, 1, out)
                self.assertEqual(sorted(line.split(":")[0] for line in out.splitlines()), named, out)
                self.assertIn("a rule reaches a Qt Gui or Widgets header", out)


if __name__ == "__main__":
    unittest.main()
