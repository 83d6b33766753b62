// Field bindings: every kind of binding gives back what it showed and clears to the empty entry,
// and a binding a window cannot hold stops the window as it is built.
#include "common/ui/forms/field_bindings.h"
#include "support/gui_test.h"

#include <QTextDocumentFragment>
#include <QTextEdit>
#include <functional>
#include <ostream>

namespace zenfo::test {
namespace {

struct Sample {
  QString name;
  QString caption;
  QString typedItem;
  QString birth;
  Currency amount;
  bool flag = false;
  int choice = -1;
  QString item;
  QString notes;
  bool marked = false;
  Currency total;
  int column = 0;
  struct Inner {
    QString code;
    bool operator==(const Inner&) const = default;
  } inner;
  bool operator==(const Sample&) const = default;
};

void PrintTo(const Sample& s, std::ostream* os) {
  *os << '{' << s.name.toStdString() << " | " << s.caption.toStdString() << " | " << s.typedItem.toStdString() << " | "
      << s.birth.toStdString() << " | " << s.amount.toDouble() << " | " << s.flag << " | " << s.choice << " | "
      << s.item.toStdString() << " | " << s.notes.toStdString() << " | " << s.marked << " | " << s.total.toDouble() << " | " << s.column << " | " << s.inner.code.toStdString() << '}';
}

class BoundWindow : public Form {
 public:
  BoundWindow()
      : Form(FormSpec{"BOUND", "Campi", 6000, 4000, Placement::Centred},
             {
                 ctl::text("text1", 120, 120, 2000, 285),
                 ctl::label("Label1", "", 120, 480, 2000, 255),
                 ctl::combo("Combo2", 120, 840, 2000, 315).items({"Alfa", "Beta"}).editable(),
                 ctl::date("text2", 120, 1200, 1215, 285),
                 ctl::amount("Text6", 120, 1560, 1500, 285),
                 ctl::check("Check1", "Spunta", 120, 1920, 1500, 255),
                 ctl::option("Option1", "Uno", 120, 2280, 1000, 255),
                 ctl::option("Option2", "Due", 1200, 2280, 1000, 255),
                 ctl::option("Option3", "Tre", 2400, 2280, 1000, 255),
                 ctl::combo("Combo1", 120, 2640, 1500, 315).items({"rd", "rb", "bonifico"}),
                 ctl::richText("RichTextBox1", 2400, 120, 2500, 900),
                 ctl::text("Text9", 120, 3000, 1500, 285),
                 ctl::label("Label2", "X", 2400, 3000, 300, 255).hidden(),
                 ctl::label("Label3", "", 2400, 3360, 1500, 255),
                 ctl::text("text3", 120, 3360, 600, 285),
             }),
        fields(*this) {}

  FieldBindings<Sample> fields;
};

void bindAll(FieldBindings<Sample>& f) {
  f.text("text1", &Sample::name)
      .text("Label1", &Sample::caption)
      .text("Combo2", &Sample::typedItem)
      .date("text2", &Sample::birth)
      .amount("Text6", &Sample::amount)
      .check("Check1", &Sample::flag)
      .options({"Option1", "Option2", "Option3"}, &Sample::choice, {0, 10, 30}, -1)
      .comboItem("Combo1", &Sample::item)
      .richText("RichTextBox1", &Sample::notes)
      .visible("Label2", &Sample::marked)
      .amountLabel("Label3", &Sample::total)
      .wholeNumber("text3", &Sample::column)
      .text("Text9", [](Sample& s) -> QString& { return s.inner.code; });
}

// A rich text box gives back HTML of its own making: its text is what must come back.
QString plainOf(const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); }

// The entry read, its notes checked by their text and then taken as expected.
Sample readChecked(const BoundWindow& w, const Sample& expected) {
  Sample read = w.fields.read();
  EXPECT_EQ(plainOf(read.notes), plainOf(expected.notes));
  read.notes = expected.notes;
  return read;
}

class FieldBindingsTest : public GuiTest {};

TEST_F(FieldBindingsTest, ReadAfterShowGivesTheEntryBackAndClearGivesTheEmptyOne) {
  BoundWindow w;
  bindAll(w.fields);
  Sample full;
  full.name = "Rossi Mario";
  full.caption = "Ragione sociale";
  full.typedItem = "Gamma";  // not among the items: a typed text
  full.birth = "01/02/1980";
  full.amount = Currency::fromUnits(-12345600);
  full.flag = true;
  full.choice = 30;
  full.item = "rb";
  full.notes = "<p>Consegna <b>al mattino</b></p>";
  full.marked = true;
  full.total = Currency::fromUnits(98765400);
  full.column = 12;
  full.inner.code = "IT";

  w.fields.show(full);
  EXPECT_EQ(w.text("Text6"), "-1.234,56");
  EXPECT_TRUE(w.isChecked("Option3"));
  EXPECT_EQ(w.text("Label3"), "9.876,54");
  EXPECT_FALSE(w.control("Label2")->isHidden());  // the window itself is not shown
  EXPECT_EQ(readChecked(w, full), full);

  w.fields.clear();
  EXPECT_EQ(readChecked(w, Sample{}), Sample{});
  EXPECT_EQ(w.text("Text6"), "");  // blank, not "0,00"
  EXPECT_EQ(w.text("Label3"), "");
  EXPECT_EQ(w.text("text3"), "");  // blank, not "0"
  for (const char* option : {"Option1", "Option2", "Option3"}) EXPECT_FALSE(w.isChecked(option)) << option;
  EXPECT_TRUE(w.control("Label2")->isHidden());
}

// Empty notes are stored as an empty field; a document of no text that older records hold shows
// empty and is stored empty when written again.
TEST_F(FieldBindingsTest, EmptyNotesReadAsAnEmptyField) {
  BoundWindow w;
  bindAll(w.fields);
  QTextEdit blank;
  const QString emptyDocument = blank.toHtml();
  ASSERT_GT(emptyDocument.size(), 100);
  for (const QString& stored : {QString(), emptyDocument}) {
    Sample s;
    s.notes = stored;
    w.fields.show(s);
    EXPECT_EQ(w.control<QTextEdit>("RichTextBox1")->toPlainText(), "");
    EXPECT_EQ(w.fields.read().notes, "");
  }
  w.fields.clear();
  EXPECT_EQ(w.fields.read().notes, "");
  Sample typed;
  typed.notes = "<p>Consegna</p>";
  w.fields.show(typed);
  EXPECT_EQ(plainOf(w.fields.read().notes), "Consegna");
}

TEST_F(FieldBindingsTest, ValuesNoControlStandsForAreShownAsNothingOrLeftAlone) {
  BoundWindow w;
  bindAll(w.fields);
  Sample shown;
  shown.choice = 10;
  shown.item = "rb";
  w.fields.show(shown);

  Sample odd = shown;
  odd.choice = 7;                 // no option stands for it: the group stays as it was
  odd.item = "contanti";          // the list lacks it: nothing chosen
  odd.birth = "__/__/____";       // the blank mask reads as no date
  w.fields.show(odd);
  const Sample read = w.fields.read();
  EXPECT_EQ(read.choice, 10);
  EXPECT_EQ(read.item, "");
  EXPECT_EQ(read.birth, "");
}

// Whatever the operator leaves in a whole-number field, reading it never fails: what is no int
// reads as 0, as the column map of the import window has always read its fields.
TEST_F(FieldBindingsTest, AWholeNumberFieldReadsAsZeroUnlessItHoldsAnInt) {
  BoundWindow w;
  w.fields.wholeNumber("text3", &Sample::column);
  const struct {
    const char* typed;
    int read;
  } cases[] = {
      {"", 0},     {"7", 7},     {"07", 7},          {" 12 ", 12},         {"-3", -3},
      {"abc", 0},  {"7a", 0},    {"1,5", 0},         {"2147483647", 2147483647},
      {"2147483648", 0},         {"99999999999", 0},
  };
  for (const auto& c : cases) {
    w.setText("text3", QString::fromLatin1(c.typed));
    EXPECT_EQ(w.fields.read().column, c.read) << '"' << c.typed << '"';
  }
  Sample shown;
  shown.column = 0;
  w.fields.show(shown);
  EXPECT_EQ(w.text("text3"), "0");  // a value shown is shown, 0 included; only clear blanks it
}

TEST_F(FieldBindingsTest, ReadKeepsTheMembersNoControlHolds) {
  BoundWindow w;
  w.fields.text("text1", &Sample::name);
  w.setText("text1", "Bianchi");
  Sample before;
  before.caption = "resta";
  before.choice = 3;
  const Sample read = w.fields.read(before);
  EXPECT_EQ(read.name, "Bianchi");
  EXPECT_EQ(read.caption, "resta");
  EXPECT_EQ(read.choice, 3);
}

TEST_F(FieldBindingsTest, AnOptionalBindingWithoutItsControlLeavesItsMemberAlone) {
  BoundWindow w;
  w.fields.optional()
      .check("Check7", &Sample::flag)
      .optional()
      .options({"Option7", "Option8"}, &Sample::choice, {0, 1}, -1)
      .optional()
      .text("text1", &Sample::name)
      .text("Label1", &Sample::caption);
  Sample shown;
  shown.name = "Rossi";
  shown.caption = "Nota";
  shown.flag = true;
  shown.choice = 1;
  w.fields.show(shown);
  EXPECT_EQ(w.text("text1"), "Rossi");  // present: bound as any other
  EXPECT_EQ(w.fields.read(shown), shown);
  Sample kept;
  kept.flag = true;
  kept.choice = 0;
  w.fields.clear();
  EXPECT_EQ(w.fields.read(kept), kept);
}

TEST_F(FieldBindingsTest, ABindingTheWindowCannotHoldStopsItAsItIsBuilt) {
  using Bind = std::function<void(FieldBindings<Sample>&)>;
  const struct {
    const char* control;
    Bind bind;
  } cases[] = {
      {"text7", [](auto& f) { f.text("text7", &Sample::name); }},
      {"Check1", [](auto& f) { f.text("Check1", &Sample::name); }},
      {"Combo1", [](auto& f) { f.text("Combo1", &Sample::name); }},  // a list combo: its item is bound
      {"Label1", [](auto& f) { f.date("Label1", &Sample::birth); }},
      {"text1", [](auto& f) { f.amount("text1", &Sample::amount); }},
      {"Option1", [](auto& f) { f.check("Option1", &Sample::flag); }},
      {"Check1", [](auto& f) { f.options({"Option1", "Check1"}, &Sample::choice, {0, 1}, -1); }},
      {"Option9", [](auto& f) { f.options({"Option1", "Option9"}, &Sample::choice, {0, 1}, -1); }},
      {"Option2", [](auto& f) { f.options({"Option1", "Option2"}, &Sample::choice, {0}, -1); }},
      {"text1", [](auto& f) { f.comboItem("text1", &Sample::item); }},
      {"RichTextBox1", [](auto& f) { f.text("RichTextBox1", &Sample::notes); }},
      {"text1", [](auto& f) { f.richText("text1", &Sample::notes); }},
      {"text1", [](auto& f) { f.visible("text1", &Sample::marked); }},
      {"Text6", [](auto& f) { f.amountLabel("Text6", &Sample::total); }},
      {"Label1", [](auto& f) { f.wholeNumber("Label1", &Sample::column); }},
      {"Text6", [](auto& f) { f.wholeNumber("Text6", &Sample::column); }},
      // An optional binding forgives an absent control, not a wrong one, and only its own.
      {"Label1", [](auto& f) { f.optional().check("Label1", &Sample::flag); }},
      {"text7", [](auto& f) { f.optional().check("Check7", &Sample::flag).text("text7", &Sample::name); }},
      {"Option9", [](auto& f) { f.optional().options({"Option1", "Option9"}, &Sample::choice, {0, 1}, -1); }},
  };
  for (const auto& c : cases) {
    BoundWindow w;
    try {
      c.bind(w.fields);
      ADD_FAILURE() << "no defect for " << c.control;
    } catch (const FormDefect& defect) {
      const QString text = QString::fromStdString(defect.what());
      EXPECT_TRUE(text.contains("BOUND")) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromLatin1(c.control))) << text.toStdString();
    }
  }
}

} // namespace
} // namespace zenfo::test
