"""The check that no two sources of one library define the same file-local name, on small planted
trees."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import unity_names  # noqa: E402
from naming_check_test import write_tree as plant  # noqa: E402

CMAKE = """\
zenfo_whole_library(app app shell common)
target_sources(tests_vat PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/masterdata/chart_fixture.cpp)
"""

# Every kind of file-local name, with what must not be taken for one around it.
LEDGER = """\
#include "bank/ledger.h"
// namespace { const QString Unseen = "x"; }  and a brace in a comment: {
namespace zenfo {
namespace {

/* static int Hidden = 0; } */
const QString ErrorTitle = QStringLiteral("Errore { namespace {");
constexpr int16_t ReadPosition = 12, WritePosition = 13;
const QChar Brace('{');
struct Column {
  int width;
  static int count();
};
enum Side { Debit, Credit };
enum class Kind : int { Cash, Bank };
using Rows = std::vector<Column>;
typedef std::map<int, QString> Names;
Q_DECLARE_METATYPE(Column)
template <class R>
std::optional<R> firstOf(const Table<R>& table) {
  static int calls = 0;
  return table.first();
}
Seam<std::function<void()>> opener;
[[maybe_unused]] bool warned = false;

}  // namespace

static QString caption(const Column& column) { return QString::number(column.width); }
static QString caption(int width);
QString shared() { return caption(Column{3}); }
int Column::count() { return 2; }
bool operator<(const Column& a, const Column& b) { return a.width < b.width; }

}  // namespace zenfo

Q_DECLARE_METATYPE(zenfo::Column)
namespace {
int Trailing = 0;
}
"""

NAMES = ["ErrorTitle", "ReadPosition", "WritePosition", "Brace", "Column", "Side", "Debit", "Credit",
         "Kind", "Rows", "Names", "firstOf", "opener", "warned", "caption"]


def run(files, command="check"):
    with tempfile.TemporaryDirectory() as root:
        plant(root, {"CMakeLists.txt": CMAKE, **files})
        out = io.StringIO()
        with redirect_stdout(out):
            status = unity_names.main(["--root", root, command,
                                       os.path.join(root, "src"), os.path.join(root, "tests")])
        return status, out.getvalue()


class FileLocalNamesTest(unittest.TestCase):
    def test_every_kind_of_file_local_name_is_found_and_nothing_else(self):
        status, out = run({"src/bank/ledger.cpp": LEDGER, "tests/bank/empty_test.cpp": "\n"}, "list")
        self.assertEqual(status, 0)
        found = {line.split(" ")[2].split("::")[-1] for line in out.splitlines()}
        self.assertEqual(found, set(NAMES) | {"Trailing"}, out)
        self.assertIn("src/bank/ledger.cpp:7: variable zenfo::ErrorTitle (src/bank)", out)
        self.assertIn("src/bank/ledger.cpp:29: function zenfo::caption (src/bank)", out)
        self.assertIn("src/bank/ledger.cpp:39: variable Trailing (src/bank)", out)


class ClashTest(unittest.TestCase):
    def test_each_name_defined_again_in_a_source_of_the_same_library_fails_naming_both_places(self):
        for name in NAMES:
            with self.subTest(name=name):
                other = f"namespace zenfo {{\nnamespace {{\n\nint {name} = 0;\n}}\n}}\n"
                status, out = run({"src/bank/ledger.cpp": LEDGER, "src/bank/movements.cpp": other})
                self.assertEqual(status, 1, out)
                self.assertIn(f"'{name}' is file-local here and defined in", out)
                self.assertIn("src/bank/ledger.cpp:", out)
                self.assertIn("src/bank/movements.cpp:4", out)
                self.assertEqual(out.count("is file-local here"), 1, out)

    def test_a_static_function_clashes_with_one_in_an_anonymous_namespace(self):
        status, out = run({"src/vat/a.cpp": "namespace zenfo {\nstatic int width() { return 1; }\n}\n",
                           "src/vat/b.cpp": "namespace zenfo {\nnamespace {\nint width(int) { return 2; }\n}\n}\n"})
        self.assertEqual(status, 1)
        self.assertIn("src/vat/a.cpp:2: function 'width' is file-local here and defined in src/vat/b.cpp:3 "
                      "too, in reach of one unity batch of src/vat:", out)

    def test_a_constant_is_file_local_in_any_namespace(self):
        constant = "namespace zenfo {{\n{}\n}}\n"
        cases = [("const QString Title = QStringLiteral(\"x\");", True),
                 ("constexpr int Title = 4;", True),
                 ("const char* const Title[] = {\"a\"};", True),
                 ("const char* Title = nullptr;", False),
                 ("inline const QString Title = QStringLiteral(\"x\");", False),
                 ("constexpr int Title() { return 4; }", False)]
        for text, clashes in cases:
            with self.subTest(text=text):
                status, out = run({"src/vat/a.cpp": constant.format(text), "src/vat/b.cpp": constant.format(text)})
                self.assertEqual(status, 1 if clashes else 0, out)

    def test_the_libraries_are_those_the_build_makes(self):
        local = "namespace {\nint Width = 1;\n}\n"
        cases = [
            # The rules and the windows of a folder are two libraries; main_*.cpp is a program.
            ({"src/bank/a.cpp": local, "src/bank/ui/b.cpp": local, "src/bank/main_tool.cpp": local}, None),
            ({"src/bank/ui/a.cpp": local, "src/bank/ui/forms/b.cpp": local}, "src/bank/ui"),
            # A folder built whole.
            ({"src/app/a.cpp": local, "src/app/ui/b.cpp": local}, "src/app"),
            # A test program and the source the build adds to it from another folder.
            ({"tests/vat/a_test.cpp": local, "tests/masterdata/chart_fixture.cpp": local}, "tests/vat"),
            ({"tests/bank/a_test.cpp": local, "tests/masterdata/chart_fixture.cpp": local}, None),
            ({"tests/bank/a_test.cpp": local, "tests/bank/tools/b.cpp": local}, None),
            # Two named namespaces do not meet.
            ({"src/bank/a.cpp": "namespace zenfo {\n" + local + "}\n",
              "src/bank/b.cpp": "namespace zenfo::bank {\n" + local + "}\n"}, None),
        ]
        for files, library in cases:
            with self.subTest(files=sorted(files)):
                status, out = run(files)
                if library is None:
                    self.assertEqual((status, out), (0, ""))
                else:
                    self.assertEqual(status, 1, out)
                    self.assertIn(f"batch of {library}:", out)

    def test_a_name_a_header_declares_clashes_where_a_batch_brings_the_header_in(self):
        header = "#pragma once\nnamespace zenfo {\ninline constexpr int TwipsPerPixel = 15;\n}\n"
        local = "namespace zenfo {\nnamespace {\nconstexpr int TwipsPerPixel = 15;\n}\n}\n"
        through = '#pragma once\n#include "common/forms/twips.h"\n'
        cases = [
            # Another source of the library includes the header, directly or through another.
            ({"src/assets/ui/a.cpp": '#include "common/forms/twips.h"\n'}, True),
            ({"src/assets/ui/a.cpp": '#include "assets/ui/grid.h"\n', "src/assets/ui/grid.h": through}, True),
            # Only a source of another library does.
            ({"src/assets/a.cpp": '#include "common/forms/twips.h"\n'}, False),
        ]
        for files, clashes in cases:
            with self.subTest(files=sorted(files)):
                status, out = run({"src/common/forms/twips.h": header, "src/assets/ui/plan_grid.cpp": local, **files})
                if clashes:
                    self.assertEqual(status, 1, out)
                    self.assertIn("src/assets/ui/plan_grid.cpp:3: variable 'TwipsPerPixel' is file-local here and "
                                  "defined in src/common/forms/twips.h:3 too", out)
                else:
                    self.assertEqual((status, out), (0, ""))
        # A source that includes the header itself meets the name unbatched: the build says so.
        status, out = run({"src/common/forms/twips.h": header, "src/assets/ui/a.cpp": '#include "common/forms/twips.h"\n',
                           "src/assets/ui/plan_grid.cpp": '#include "common/forms/twips.h"\n' + local.replace(
                               "TwipsPerPixel = 15", "TwipsPerPixel(int twips) { return twips; }")})
        self.assertEqual((status, out), (0, ""))

    def test_what_is_not_file_local_does_not_clash(self):
        shared = """\
namespace zenfo {
QString caption(int width);
const char* label(int width);
extern int Counter;
struct Column;
void paint() {
  static int calls = 0;
  struct Local { int width; };
}
struct Panel {
  static int count();
  int width = 0;
};
}
"""
        status, out = run({"src/bank/ledger.cpp": LEDGER, "src/bank/a.cpp": shared,
                           "src/bank/b.cpp": shared.replace("paint", "draw")})
        self.assertEqual((status, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
