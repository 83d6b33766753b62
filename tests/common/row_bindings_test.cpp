// Bindings of repeated groups: a row of controls to a row struct, the rows to a vector or an
// array, whatever the number of rows the value has against the rows of controls.
#include "common/ui/forms/field_bindings.h"
#include "support/gui_test.h"

#include <array>
#include <ostream>
#include <vector>

namespace zenfo::test {
namespace {

struct Row {
  QString code;
  QString amountText;
  bool paid = false;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << '{' << r.code.toStdString() << " | " << r.amountText.toStdString() << " | " << r.paid << '}';
}

struct Entry {
  QString header;
  std::vector<Row> rows;
  std::array<Row, 4> fixed{};
  std::array<Row, 2> shortFixed{};
};

constexpr int ControlRows = 3;

QString nameOf(const char* pattern, int i) { return QString::fromLatin1(pattern).arg(i); }

ControlTable rowControls() {
  ControlTable table{ctl::text("Text1", 120, 120, 2000, 285)};
  for (int i = 0; i < ControlRows; ++i) {
    const int top = 480 + i * 360;
    table.push_back(ctl::text(nameOf("codice(%1)", i), 120, top, 1000, 285));
    table.push_back(ctl::amount(nameOf("importo(%1)", i), 1200, top, 1500, 285));
    table.push_back(ctl::check(nameOf("pagato(%1)", i), "", 2800, top, 300, 255));
  }
  return table;
}

void bindRow(FieldBindings<Row>& row, int i) {
  row.text(nameOf("codice(%1)", i), &Row::code)
      .amountText(nameOf("importo(%1)", i), &Row::amountText)
      .check(nameOf("pagato(%1)", i), &Row::paid);
}

class RowWindow : public Form {
 public:
  RowWindow() : Form(FormSpec{"RIGHE", "Righe", 6000, 2400, Placement::Centred}, rowControls()), fields(*this) {}
  FieldBindings<Entry> fields;
};

const Row A{"IVA22", "1.234,56", true}, B{"ES", "10,00", false}, C{"N4", "0,01", true}, D{"X", "5,00", true};

class RowBindingsTest : public GuiTest {};

// What a vector of rows shows as, and reads back as, after the window held three full rows.
TEST_F(RowBindingsTest, AVectorReadsBackAsTheControlsHoldIt) {
  const struct {
    const char* what;
    std::vector<Row> shown;
    std::vector<Row> read;  // from an entry with no rows
  } cases[] = {
      {"as many rows as controls", {A, B, C}, {A, B, C}},
      {"an empty row between two", {A, Row{}, C}, {A, Row{}, C}},
      {"fewer rows: the rest cleared", {B}, {B, Row{}, Row{}}},
      {"no rows: every row cleared", {}, {Row{}, Row{}, Row{}}},
      {"more rows: those past the controls not shown", {A, B, C, D}, {A, B, C}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RowWindow w;
    w.fields.text("Text1", &Entry::header).rows(&Entry::rows, ControlRows, bindRow);
    w.fields.show(Entry{"prima", {C, A, B}, {}});
    w.fields.show(Entry{"testata", c.shown, {}});
    const Entry read = w.fields.read();
    EXPECT_EQ(read.header, "testata");
    EXPECT_EQ(read.rows, c.read);
  }
}

TEST_F(RowBindingsTest, TypedRowsAreStoredAndRowsPastTheControlsKept) {
  RowWindow w;
  w.fields.rows(&Entry::rows, ControlRows, bindRow);
  w.setText("codice(1)", "IVA10");
  w.setText("importo(1)", "7,50");
  w.setChecked("pagato(2)", true);
  const std::vector<Row> typed{Row{}, Row{"IVA10", "7,50", false}, Row{"", "", true}};
  EXPECT_EQ(w.fields.read().rows, typed);

  Entry longer;
  longer.rows = {D, D, D, A, B};
  std::vector<Row> kept = typed;
  kept.insert(kept.end(), {A, B});
  EXPECT_EQ(w.fields.read(longer).rows, kept);
}

// An array has its own length: rows past the controls are neither shown nor overwritten.
TEST_F(RowBindingsTest, AnArrayLongerThanTheControlsKeepsItsLastRows) {
  RowWindow w;
  w.fields.rows([](Entry& e) -> auto& { return e.fixed; }, ControlRows, bindRow);
  Entry shown;
  shown.fixed = {A, B, C, D};
  w.fields.show(shown);
  EXPECT_EQ(w.text("codice(2)"), "N4");
  EXPECT_TRUE(w.isChecked("pagato(0)"));

  w.setText("codice(0)", "ES");
  Entry before;
  before.fixed[3] = B;
  const std::array<Row, 4> expected{Row{"ES", A.amountText, A.paid}, B, C, B};
  EXPECT_EQ(w.fields.read(before).fixed, expected);

  w.fields.clear();
  EXPECT_EQ(w.fields.read(before).fixed, (std::array<Row, 4>{Row{}, Row{}, Row{}, B}));
  EXPECT_EQ(w.text("importo(1)"), "");
}

TEST_F(RowBindingsTest, RowsTheWindowCannotHoldStopItAsItIsBuilt) {
  using Bind = std::function<void(FieldBindings<Entry>&)>;
  const struct {
    const char* expected;
    Bind bind;
  } cases[] = {
      // a row of controls the window lacks
      {"codice(3)", [](auto& f) { f.rows(&Entry::rows, ControlRows + 1, bindRow); }},
      // an array shorter than the rows of controls
      {"3 rows of controls to 2 rows",
       [](auto& f) {
         f.rows(&Entry::shortFixed, ControlRows, bindRow);
       }},
      // an amount held as text must be an amount field
      {"codice(0)",
       [](auto& f) {
         f.rows(&Entry::rows, 1, [](FieldBindings<Row>& row, int) { row.amountText("codice(0)", &Row::amountText); });
       }},
  };
  for (const auto& c : cases) {
    RowWindow w;
    try {
      c.bind(w.fields);
      ADD_FAILURE() << "no defect for " << c.expected;
    } catch (const FormDefect& defect) {
      const QString text = QString::fromStdString(defect.what());
      EXPECT_TRUE(text.contains("RIGHE")) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromLatin1(c.expected))) << text.toStdString();
    }
  }
}

} // namespace
} // namespace zenfo::test
