// Every kind of control a table can name: the widget it becomes, where it sits, and the events
// it raises under its name.
#include "common/ui/forms/amount_field.h"
#include "common/forms/twips.h"
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace zenfo::test {
namespace {

// Lists the controls that the fixture turns into one window and that the tests then look up by
// name. Places and sizes are in twips, and a control put in a container with in() or onTab()
// counts them from that container: Text20 at 240, 600 lies on a page of SSTab1, not near the
// window's corner. "controp(0)" and "controp(1)" are two elements of one array, which a handler
// reaches as "controp(*)". Renaming a control or reordering a combo's items here breaks the
// expectations below.
ControlTable everyKind() {
  return {
      ctl::label("Label1", "Etichetta", 120, 120, 1500, 255),
      ctl::text("text1", 120, 480, 1500, 285).maxLength(10).password(),
      ctl::masked("Text9", "AA-999;_", 1800, 480, 1500, 285),
      ctl::date("text2", 120, 840, 1215, 285),
      ctl::amount("Text6", 1800, 840, 1500, 285).integerDigits(7),
      ctl::check("Check1", "Spunta", 120, 1200, 1500, 255),
      ctl::option("Option1", "Uno", 120, 1560, 1000, 255),
      ctl::option("Option2", "Due", 1200, 1560, 1000, 255),
      ctl::combo("Combo1", 120, 1920, 1500, 315).items({"a", "b", "c"}),
      ctl::combo("Combo2", 1800, 1920, 1500, 315).items({"Alfa", "Beta"}).editable(),
      ctl::list("List1", 120, 2400, 1500, 900).items({"uno", "due"}),
      ctl::listView("ListView1", {"Data", "Importo"}, 1800, 2400, 2500, 900),
      ctl::grid("Grid1", {"Mese", "Importo"}, 4500, 2400, 2500, 900).rows(12),
      ctl::tabs("SSTab1", {"Dati", "Note"}, 4500, 120, 3000, 2100),
      ctl::text("Text20", 240, 600, 1500, 285).onTab("SSTab1", 1),
      ctl::tree("TreeView1", 120, 3480, 1500, 900),
      ctl::richText("RichTextBox1", 1800, 3480, 2500, 900),
      ctl::calendar("Calendar1", 4500, 3480, 3000, 2400),
      ctl::picture("Picture1", 7800, 120, 1500, 1500).bordered(),
      ctl::option("Option5", "Costi", 120, 120, 1000, 255).in("Picture1"),
      ctl::option("Option6", "Ricavi", 120, 480, 1000, 255).in("Picture1"),
      ctl::frame("Frame1", "Gruppo", 7800, 1800, 1500, 900),
      ctl::check("Check2", "Dentro", 120, 300, 1200, 255).in("Frame1"),
      ctl::button("controp(0)", "Zero", 120, 6000, 1200, 375),
      ctl::button("controp(1)", "Uno", 1440, 6000, 1200, 375),
      ctl::progress("ProgressBar1", 2880, 6000, 3000, 255),
      ctl::custom<QSpinBox>("Spin1", 6000, 6000, 1200, 285),
      ctl::custom("Dial1", [](QWidget* parent) -> QWidget* {
        // The range tells this factory's dial from a plain QDial, whose maximum is 99: a test
        // below looks for 10.
        auto* dial = new QDial(parent);
        dial->setRange(0, 10);
        return dial;
      }, 120, 600, 600, 255).in("Frame1").disabled(),
  };
}

// Google Test makes a new fixture for each test, so a test may change texts and selections without
// putting them back.
class ControlKindsTest : public GuiTest {
 protected:
  ControlKindsTest() {
    // 9600 by 6600 leaves room for the outermost controls: Picture1 and Frame1 end at 7800 + 1500
    // = 9300 across, the button row at 6000 + 375 = 6375 down.
    window = new Form(FormSpec{"TUTTI", "Tutti", 9600, 6600}, everyKind());
    // Shown first, then activated: Qt gives keyboard focus within the active window, and the focus
    // and typing tests depend on it.
    showChild(window);
    activateWindow(window);
  }
  Form* window = nullptr;
};

TEST_F(ControlKindsTest, EachKindBecomesItsWidget) {
  // The class name is compared exactly, so a subclass with a meta-object of its own would fail
  // where a cast to the base would pass. That is why the amount field appears as
  // zenfo::AmountField and not as a line edit.
  const std::vector<std::pair<QString, QString>> classes = {
      {"Label1", "QLabel"},         {"text1", "QLineEdit"},      {"Text9", "QLineEdit"},
      {"text2", "QLineEdit"},       {"Text6", "zenfo::AmountField"}, {"Check1", "QCheckBox"},
      {"Option1", "QRadioButton"},  {"Combo1", "QComboBox"},     {"List1", "QListWidget"},
      {"ListView1", "QTreeWidget"}, {"Grid1", "QTableWidget"},   {"SSTab1", "QTabWidget"},
      {"TreeView1", "QTreeWidget"}, {"RichTextBox1", "QTextEdit"}, {"Calendar1", "QCalendarWidget"},
      {"Picture1", "QLabel"},       {"Frame1", "QGroupBox"},     {"controp(1)", "QPushButton"},
      {"ProgressBar1", "QProgressBar"}, {"Spin1", "QSpinBox"},      {"Dial1", "QDial"},
  };
  for (const auto& [name, className] : classes) {
    SCOPED_TRACE(name.toStdString());
    // Stops the whole test on a missing control, since the next lines dereference the pointer.
    ASSERT_NE(window->control(name), nullptr);
    EXPECT_EQ(QString::fromLatin1(window->control(name)->metaObject()->className()), className);
    EXPECT_EQ(window->control(name)->objectName(), name);
  }
  EXPECT_EQ(window->control<QLineEdit>("text1")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(window->control<QLineEdit>("text1")->maxLength(), 10);
  // The mask "AA-999;_" shows an underscore for each unfilled place and keeps the dash, so the
  // empty field reads "__-___". QLineEdit::text() would leave the blanks out; the window's text()
  // gives what is on the screen.
  EXPECT_EQ(window->text("Text9"), "__-___");
  // The table gives no mask for text2: this one comes with the date kind itself.
  EXPECT_EQ(window->control<QLineEdit>("text2")->inputMask(), "99/99/9999;_");
  EXPECT_EQ(window->control<AmountField>("Text6")->integerDigits(), 7);
  EXPECT_EQ(window->control<QComboBox>("Combo1")->count(), 3);
  EXPECT_TRUE(window->control<QComboBox>("Combo2")->isEditable());
  EXPECT_EQ(window->control<QTreeWidget>("ListView1")->headerItem()->text(1), "Importo");
  EXPECT_EQ(window->control<QTableWidget>("Grid1")->rowCount(), 12);
  EXPECT_EQ(window->control<QTabWidget>("SSTab1")->tabText(1), "Note");
  EXPECT_EQ(window->control("Label1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlKindsTest, ContainedControlsSitInTheirContainer) {
  auto* tabs = window->control<QTabWidget>("SSTab1");
  // Pages count from zero, so onTab("SSTab1", 1) means the second one, "Note".
  EXPECT_EQ(window->control("Text20")->parentWidget(), tabs->widget(1));
  EXPECT_EQ(window->control("Check2")->parentWidget(), window->control("Frame1"));
  // pos() is relative to the parent: Check2 stays at 120, 300 although Frame1 itself stands at
  // 7800, 1800.
  EXPECT_EQ(window->control("Check2")->pos(), QPoint(twipsToPixels(120), twipsToPixels(300)));
  // Options form one group per container.
  window->setChecked("Option1", true);
  // Option5 goes on first so that Option6 has something to clear. Option1 must stay on through
  // both, because it belongs to the window's group and not to Picture1's.
  window->setChecked("Option5", true);
  window->setChecked("Option6", true);
  EXPECT_TRUE(window->isChecked("Option1"));
  EXPECT_FALSE(window->isChecked("Option5"));
}

TEST_F(ControlKindsTest, EventsArriveUnderTheControlsNames) {
  QStringList seen;
  auto record = [&](const char* what) {
    // `what` is captured by value because it is a parameter of the outer lambda and is gone by the
    // time the event arrives; `seen` outlives the handlers' use and is shared by reference.
    return [&seen, what](const ControlEvent& e) { seen << QString::fromLatin1(what) + ' ' + e.name; };
  };
  for (const char* name : {"Check1", "Option2", "List1", "Combo1", "SSTab1", "Label1"})
    window->onClick(name, record("click"));
  // One handler serves the whole array and learns the element from the event: a click on
  // "controp(1)" arrives with base "controp" and index 1, and is noted as "click controp[1]".
  window->onClick("controp(*)", [&](const ControlEvent& e) {
    seen << QStringLiteral("click %1[%2]").arg(e.arrayBase).arg(e.index);
  });
  window->onDoubleClick("List1", record("double"));
  window->onChange("text1", record("change"));
  window->onChange("RichTextBox1", record("change"));

  click(*window, "Check1");
  window->setChecked("Option2", true);  // code changes raise the click too
  // Qt signals no change when the index set is already the current one, so these three must move
  // to another row, item or page.
  window->control<QListWidget>("List1")->setCurrentRow(1);
  window->control<QComboBox>("Combo1")->setCurrentIndex(2);
  window->control<QTabWidget>("SSTab1")->setCurrentIndex(1);
  click(*window, "Label1");
  click(*window, "controp(1)");
  // List1 has a click handler too, yet the double click may add just "double List1" to the list.
  doubleClick(*window, "List1");
  typeText(*window, "text1", "x");
  window->control<QTextEdit>("RichTextBox1")->setPlainText("nota");

  // The whole list is compared, so an event that is missing, doubled or out of order fails the
  // test.
  EXPECT_EQ(seen, (QStringList{"click Check1", "click Option2", "click List1", "click Combo1",
                               "click SSTab1", "click Label1", "click controp[1]", "double List1",
                               "change text1", "change RichTextBox1"}));
}

// A widget of the window's own sits, takes the focus and raises its focus and key events like
// any control; the keys typed into its inner editor count as its own.
TEST_F(ControlKindsTest, CustomControlsArePlacedAndRoutedLikeTheOthers) {
  auto* spin = window->control<QSpinBox>("Spin1");
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->parentWidget(), window);
  // Spin1 names no container, so its place is measured from the window and its parent is the
  // window itself.
  EXPECT_EQ(spin->geometry(), twipsToPixels(6000, 6000, 1200, 285));
  auto* dial = window->control<QDial>("Dial1");
  ASSERT_NE(dial, nullptr);
  EXPECT_EQ(dial->parentWidget(), window->control("Frame1"));
  EXPECT_EQ(dial->maximum(), 10);
  EXPECT_FALSE(dial->isEnabled());

  QStringList seen;
  window->onGotFocus("Spin1", [&] { seen << "got Spin1"; });
  window->onLeave("Spin1", [&] { seen << "leave Spin1"; });
  window->onKeyDown("Spin1", [&](KeyEvent& k) { seen << "key " + k.text; });
  // The focus is put elsewhere first, so that going to Spin1 is a real change and raises its
  // got-focus event.
  focusControl(*window, "text1");
  focusControl(*window, "Spin1");
  EXPECT_EQ(focusedControl(*window), "Spin1");
  // Selecting the initial 0 lets the typed 7 replace it; otherwise the digit would join it and,
  // depending on the cursor, could make 70.
  spin->selectAll();
  typeText(*window, "Spin1", "7");
  EXPECT_EQ(spin->value(), 7);
  focusControl(*window, "text1");
  // The inner editor and the spin box around it both take part in handling a key, so a single "key
  // 7" also shows that it is not reported twice.
  EXPECT_EQ(seen, (QStringList{"got Spin1", "key 7", "leave Spin1"}));
}

TEST_F(ControlKindsTest, TextReadsAndWritesEveryKindAsTheOperatorSeesIt) {
  // "Gamma" is not among Combo2's items; being editable, the combo takes it as free text.
  window->setText("Combo2", "Gamma");
  EXPECT_EQ(window->text("Combo2"), "Gamma");
  // Combo1 is not editable, so writing a text selects the item that has it: "b" is the second of
  // a, b, c, index 1.
  window->setText("Combo1", "b");
  EXPECT_EQ(window->control<QComboBox>("Combo1")->currentIndex(), 1);
  window->setText("RichTextBox1", "riga");
  EXPECT_EQ(window->text("RichTextBox1"), "riga");
  window->setText("Label1", "Nuova");
  EXPECT_EQ(window->text("Label1"), "Nuova");
  // The eight digits are written without separators and the date mask supplies the slashes, giving
  // 01/02/2016.
  window->setText("text2", "01022016");
  EXPECT_EQ(window->text("text2"), "01/02/2016");
}

} // namespace
} // namespace zenfo::test
