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
add_executable(importazione-lettore src/Importazione/main_source_reader.cpp
               src/Importazione/import_source.cpp)
add_executable(isamdump src/isam/main_isamdump.cpp)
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
constexpr bool Narrow = std::is_same_v<qint16, short> || Fits<Span, Depth>(), Wide = true;
const bool Small = Width < 4, Large = true;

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
         "Kind", "Rows", "Names", "firstOf", "opener", "warned", "Narrow", "Wide", "Small", "Large", "caption"]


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
        self.assertIn("src/bank/ledger.cpp:31: function zenfo::caption (src/bank)", out)
        self.assertIn("src/bank/ledger.cpp:41: variable Trailing (src/bank)", out)


class ClashTest(unittest.TestCase):
    def assertChecked(self, files, clash):
        """The check of `files` fails naming `clash`, or passes silent where `clash` is None."""
        status, out = run(files)
        if clash is None:
            self.assertEqual((status, out), (0, ""))
        else:
            self.assertEqual(status, 1, out)
            self.assertIn(clash, out)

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
        clash = ("src/assets/ui/plan_grid.cpp:3: variable 'TwipsPerPixel' is file-local here and defined in "
                 "src/common/forms/twips.h:3 (named unqualified from src/assets/ui/a.cpp) too")
        for files, clashes in cases:
            with self.subTest(files=sorted(files)):
                self.assertChecked({"src/common/forms/twips.h": header, "src/assets/ui/plan_grid.cpp": local, **files},
                                   clash if clashes else None)
        # Only the source with the file-local name includes the header: it meets the header's name
        # in any build, batched or not, and the build says so.
        self.assertChecked({"src/common/forms/twips.h": header,
                            "src/assets/ui/plan_grid.cpp": '#include "common/forms/twips.h"\n' + local.replace(
                                "TwipsPerPixel = 15", "TwipsPerPixel(int twips) { return twips; }")}, None)

    def test_a_file_local_name_clashes_where_it_hides_a_header_name_another_source_reaches_unqualified(self):
        # A support header's name, brought in by a using-directive: in one batch the call in the
        # anonymous namespace finds the checksum tests' writer there first and never the header's.
        planted = ("#pragma once\nnamespace plantedjournal {\n"
                   "inline void writeBytes(const std::string& path, const std::string& bytes) {}\n}\n")
        checksum = ("namespace {\n"
                    "void writeBytes(const std::string& file, uint64_t offset, const std::string& bytes) {}\n}\n")
        caller = '#include "support/planted_journal.h"\n{}\nnamespace {{\nvoid plant() {{ {} }}\n}}\n'
        cases = [
            ("using namespace plantedjournal;", 'writeBytes("a", "b");', True),
            ("", 'using namespace plantedjournal; writeBytes("a", "b");', True),
            ("using plantedjournal::writeBytes;", 'writeBytes("a", "b");', True),
            # A qualified name is looked up in the namespace it names alone, where no other
            # source's file-local name stands: the batch cannot hide it.
            ("", 'plantedjournal::writeBytes("a", "b");', False),
        ]
        clash = ("tests/isam/checksum_test.cpp:2: function 'writeBytes' is file-local here and defined in "
                 "tests/support/planted_journal.h:3 (named unqualified from tests/isam/super_journal_test.cpp) too, "
                 "in reach of one unity batch of tests/isam:")
        for directive, call, clashes in cases:
            with self.subTest(directive=directive, call=call):
                self.assertChecked({"tests/support/planted_journal.h": planted,
                                    "tests/isam/checksum_test.cpp": checksum,
                                    "tests/isam/super_journal_test.cpp": caller.format(directive, call)},
                                   clash if clashes else None)

    def test_a_file_local_name_clashes_with_a_header_name_of_its_own_or_an_outer_namespace(self):
        # The file-local reader stands nearer than the header's to code in its namespace, and
        # hides it there in a batch, though the source with the reader includes the header too.
        header = "#pragma once\nnamespace {} {{\nQByteArray expectedBytes(const char* file, const QString& name);\n}}\n"
        local = ('#include "support/expected_text.h"\nnamespace {} {{\nnamespace {{\nQByteArray expectedBytes('
                 "const QString& name) {{ return test::expectedBytes(__FILE__, name); }}\n}}\n}}\n")
        caller = ('#include "support/expected_text.h"\nnamespace zenfo::test {\nnamespace {\n'
                  'QByteArray cover() { return expectedBytes(__FILE__, "cover.dat"); }\n}\n}\n')
        cases = [("zenfo::test", "zenfo::test", True),
                 ("zenfo", "zenfo::test", True),
                 # The header's name stands nearer to the other source's code than the file-local
                 # one: lookup there finds the header's first and stops.
                 ("zenfo::test", "zenfo", False)]
        clash = ("tests/spesometro/spesometro_print_test.cpp:4: function 'expectedBytes' is file-local here and "
                 "defined in tests/support/expected_text.h:3 (named unqualified from "
                 "tests/spesometro/working_files_test.cpp) too")
        for declared, defined, clashes in cases:
            with self.subTest(header=declared, local=defined):
                self.assertChecked({"tests/support/expected_text.h": header.format(declared),
                                    "tests/spesometro/spesometro_print_test.cpp": local.format(defined),
                                    "tests/spesometro/working_files_test.cpp": caller}, clash if clashes else None)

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
                           "src/bank/b.cpp": shared.replace("paint", "draw").replace("Panel", "Board")})
        self.assertEqual((status, out), (0, ""))
        # A class a header declares, whose nested class one source defines outside it, is the
        # header's class, not a second one of the source's.
        nested = {"src/bank/panel.h": "#pragma once\nnamespace zenfo {\nclass Panel {\n  struct Parts;\n};\n}\n",
                  "src/bank/a.cpp": '#include "bank/panel.h"\nnamespace zenfo {\nstruct Panel::Parts {\n  int width;\n};\n}\n',
                  "src/bank/b.cpp": '#include "bank/panel.h"\nnamespace zenfo {\nint width(const Panel*) { return 0; }\n}\n'}
        self.assertEqual(run({"src/bank/ledger.cpp": LEDGER, **nested}), (0, ""))

    def test_what_breaks_a_batch_outside_the_anonymous_namespace_fails_too(self):
        # Each compiles one source at a time; in one batch it is defined twice, ambiguous or hidden.
        width = "namespace {} {{\nnamespace {{\nint width() {{ return {}; }}\n}}\n}}\n"
        cases = [
            # Two file-local operators of one symbol: one overload set, or one definition twice.
            ({"src/vat/a.cpp": "namespace zenfo {\nnamespace {\nbool operator<(const Line& a, const Line& b) "
                               "{ return a.n < b.n; }\n}\n}\n",
              "src/vat/b.cpp": "namespace zenfo {\nstatic bool operator<(const Line& a, const Line& b);\n}\n"},
             "src/vat/a.cpp:3: function 'operator<' is file-local here and defined in src/vat/b.cpp:2 too, "
             "in reach of one unity batch of src/vat:"),
            # A type of one name in a named namespace, defined by two sources.
            ({"src/vat/a.cpp": "namespace zenfo::vat {\nstruct Column { int width; };\n}\n",
              "src/vat/b.cpp": "namespace zenfo::vat {\nstruct Column {\n  QString name;\n};\n}\n"},
             "src/vat/a.cpp:2: type 'Column' is file-local here and defined in src/vat/b.cpp:2 too"),
            # A using-directive at namespace scope holds on into the sources after it in the batch,
            # where the two namespaces' names then meet.
            ({"src/vat/a.cpp": width.format("zenfo", 1), "src/vat/b.cpp": width.format("zenfo::vat", 2),
              "src/vat/c.cpp": "namespace zenfo {\nusing namespace vat;\n}\n"},
             "src/vat/a.cpp:3: function 'width' is file-local here and defined in src/vat/b.cpp:3 (met through "
             "the using-directive of src/vat/c.cpp) too"),
            # A program the build makes of a main_*.cpp and a library's sources batches them together.
            ({"src/Importazione/main_source_reader.cpp": "namespace {\nint Limit = 1;\n}\n",
              "src/Importazione/import_source.cpp": "namespace {\nint Limit = 2;\n}\n"},
             "in reach of one unity batch of importazione-lettore:"),
        ]
        for files, clash in cases:
            with self.subTest(files=sorted(files)):
                self.assertChecked(files, clash)
        # A directive inside a function ends with its block, and one the same source makes meets
        # its own names in any build, where the compiler says so.
        self.assertChecked({"src/vat/a.cpp": width.format("zenfo", 1), "src/vat/b.cpp": width.format("zenfo::vat", 2),
                            "src/vat/c.cpp": "namespace zenfo {\nvoid f() {\n  using namespace vat;\n}\n}\n"},
                           None)
        self.assertChecked({"src/vat/a.cpp": width.format("zenfo", 1) + "namespace zenfo {\nusing namespace vat;\n}\n"
                            + width.format("zenfo::vat", 2)}, None)


if __name__ == "__main__":
    unittest.main()
