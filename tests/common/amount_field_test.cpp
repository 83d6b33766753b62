// Amount fields: reading what the operator types, the Italian format, the integer-digit limit.
#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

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
// again as it is left.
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
    NormaliseAmountField(field);
    EXPECT_EQ(field->text(), QString::fromLatin1(c.normalised));
  }
}

TEST_F(AmountFieldTest, AComputedAmountWiderThanTheFieldIsShownWhole) {
  field->setValue(*Currency::fromText(u"1234567890.12"));
  EXPECT_EQ(field->text(), "1.234.567.890,12");
  EXPECT_EQ(field->value(), *Currency::fromText(u"1234567890.12"));
}

} // namespace
} // namespace zenfo::test
