// Amount fields: reading what the operator types and pastes, the Italian format, the
// integer-digit limit, and no figure on screen that the window takes for another.
#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

#include "common/numbers.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zenfo::test {
namespace {

class AmountFieldTest : public GuiTest {
 protected:
  AmountFieldTest() {
    window = new Form(FormSpec{"PROVA", "Prova", 3000, 1500},
                      {ctl::amount("Text6", 120, 120, 1500, 285).integerDigits(6),
                       ctl::text("text1", 120, 600, 1500, 285)});
    showChild(window);
    activateWindow(window);
    field = window->control<AmountField>("Text6");
  }
  Form* window = nullptr;
  AmountField* field = nullptr;
};

TEST_F(AmountFieldTest, TypingStopsAtTheIntegerDigitsAndTwoDecimals) {
  typeText(*window, "Text6", "1234567");
  EXPECT_EQ(field->text(), "123456");
  typeText(*window, "Text6", ",789");
  EXPECT_EQ(field->text(), "123456,78");
  field->clear();
  typeText(*window, "Text6", "-12x,5,3");
  EXPECT_EQ(field->text(), "-12,53");
}

TEST_F(AmountFieldTest, LeavingShowsTheValueFormatted) {
  typeText(*window, "Text6", "1234,5");
  leaveField(*window, "Text6");
  EXPECT_EQ(field->text(), "1.234,50");
  EXPECT_EQ(field->value(), Currency::fromUnits(12345000));

  // Normalised again, the formatted text reads the same.
  focusControl(*window, "Text6");
  leaveField(*window, "Text6");
  EXPECT_EQ(field->text(), "1.234,50");

  field->clear();
  focusControl(*window, "Text6");
  leaveField(*window, "Text6");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->value().isZero());
}

// What the field holds, typed or put there by code, read as an amount to the cent and shown
// again as it is left; a text that is no amount is left as it is, and said so.
TEST_F(AmountFieldTest, ReadsEveryTypedFormToTheCent) {
  struct Case {
    const char* text;
    const char* value;       // empty: counts as 0
    const char* normalised;  // as the field shows it once left
  };
  const std::vector<Case> cases = {
      {"1234,56", "1234.56", "1.234,56"}, {"1.234,56", "1234.56", "1.234,56"},
      {"1234.56", "1234.56", "1.234,56"}, {"1.234", "1234", "1.234,00"},
      {"-12", "-12", "-12,00"},           {",5", "0.5", "0,50"},
      {"2,675", "2.68", "2,68"},          {"-2,675", "-2.68", "-2,68"},
      {"0,004", "0", "0,00"},             {"12a", "", "12a"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    field->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(field->value(), *Currency::fromText(QString::fromLatin1(*c.value ? c.value : "0")));
    EXPECT_EQ(NormaliseAmountField(field), QLatin1String(c.text) != QLatin1String("12a"));
    EXPECT_EQ(field->text(), QString::fromLatin1(c.normalised));
  }
}

// Figures as an office types and pastes them: each is read to its amount and shown so once the
// field is left, or refused at once, with a beep and the focus kept; never shown one way and
// taken as another, never 0 for a figure typed.
TEST_F(AmountFieldTest, TypedAndPastedFiguresAreReadOrRefusedAtOnce) {
  enum Refusal { Read, KeyOrPasteRefused, LeavingRefused };
  struct Case {
    const char* what;
    bool pasted;
    const char* shown;  // once left, or as it stays where leaving it is refused
    Refusal refusal;    // a refusal beeps; leaving refused keeps the focus in the field
  };
  const std::vector<Case> cases = {
      {"1.234,56", false, "1.234,56", Read},
      {"1234,56", false, "1.234,56", Read},
      {"1234.56", false, "1.234,56", Read},
      {"1.234", false, "1.234,00", Read},
      {"1.234.56", false, "1.234.56", LeavingRefused},   // a dot for the decimal comma
      {"1,234.56", false, "1,23.56", LeavingRefused},    // the third decimal never goes in
      {"1.234.567", false, "1.234.56", LeavingRefused},  // nor the seventh digit
      {"€ 1.234,56", true, "1.234,56", Read},
      {"1.234,56 €", true, "1.234,56", Read},
      {"1 234,56", true, "1.234,56", Read},
      {"1\u00A0234,56", true, "1.234,56", Read},
      {"1,234.56", true, "1.234,56", Read},  // from an English export
      {"1.234,56\n", true, "1.234,56", Read},
      {"1.234,56 EUR", true, "5,00", KeyOrPasteRefused},
      {"1.234.567,00", true, "5,00", KeyOrPasteRefused},  // wider than the field
      {"1 23,45", true, "1 23,45", LeavingRefused},       // on its way to a figure, never one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->setValue(Currency::fromWhole(5));
    focusControl(*window, "Text6");
    messages.clear();
    if (c.pasted) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(c.what));
      field->selectAll();
      pressKey(*window, "Text6", Qt::Key_V, Qt::ControlModifier);
    } else {
      field->clear();
      typeText(*window, "Text6", QString::fromUtf8(c.what));
    }
    focusControl(*window, "text1");
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(field->text(), shown);
    EXPECT_EQ(messages.beeps() > 0, c.refusal != Read);
    EXPECT_EQ(focusedControl(*window), c.refusal == LeavingRefused ? "Text6" : "text1");
    EXPECT_TRUE(messages.shown().empty());
    // What stays on screen is what the window takes, or a text the field will not be left with.
    Currency read;
    EXPECT_EQ(parseAmount(shown, read), c.refusal != LeavingRefused);
    if (c.refusal != LeavingRefused) {
      EXPECT_EQ(field->value(), read);
    }
    EXPECT_EQ(field->holdsAmount(), c.refusal != LeavingRefused);
    field->clear();
    focusControl(*window, "text1");
  }
}

// A window's button does not act while the field shows a figure it cannot read, however it was
// pressed; a button that gives up still does.
TEST_F(AmountFieldTest, NoButtonActsOnAFigureTheFieldCannotRead) {
  delete window;
  processEvents();
  window = new Form(FormSpec{"PROVA", "Prova", 3000, 1500},
                    {ctl::amount("Text6", 120, 120, 1500, 285).integerDigits(6).tabIndex(0),
                     ctl::button("command1", "&Registra", 120, 600, 1200, 375).tabIndex(1),
                     ctl::button("Command2", "&Annulla", 1440, 600, 1200, 375).tabIndex(2)});
  QStringList pressed;
  window->onClick("command1", [&] { pressed << "command1"; });
  window->onClick("Command2", [&] { pressed << "Command2"; });
  showChild(window);
  activateWindow(window);
  field = window->control<AmountField>("Text6");

  typeText(*window, "Text6", "1.234.56");
  click(*window, "command1");
  EXPECT_TRUE(pressed.isEmpty());
  EXPECT_EQ(focusedControl(*window), "Text6");
  // Alt+R, as a button answers its letter: it takes the focus, and its click follows later.
  pressButtonLetter(*window, "command1");
  EXPECT_TRUE(pressed.isEmpty());
  EXPECT_EQ(field->text(), "1.234.56");

  click(*window, "Command2");
  EXPECT_EQ(pressed, QStringList{"Command2"});
}

TEST_F(AmountFieldTest, AComputedAmountWiderThanTheFieldIsShownWhole) {
  field->setValue(*Currency::fromText(u"1234567890.12"));
  EXPECT_EQ(field->text(), "1.234.567.890,12");
  EXPECT_EQ(field->value(), *Currency::fromText(u"1234567890.12"));
}

} // namespace
} // namespace zenfo::test
