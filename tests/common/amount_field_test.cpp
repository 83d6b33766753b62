// Amount fields: reading what the operator types, the Italian format, the integer-digit limit.
#include "common/forms/amount_field.h"
#include "common/forms/amount_text.h"
#include "common/forms/windows.h"
#include "support/gui_test.h"

namespace zenfo::test {
namespace {

TEST(AmountText, ReadsTheFormsTheOperatorTypes) {
  struct Case {
    const char* typed;
    bool ok;
    qint64 cents;
  };
  const std::vector<Case> cases = {
      {"", true, 0},           {"0", true, 0},
      {"1234,56", true, 123456}, {"1.234,56", true, 123456},
      {"1234.56", true, 123456}, {"1234.5", true, 123450},
      {"1.234", true, 123400},   {"1.234.567", true, 123456700},
      {"12,5", true, 1250},      {",5", true, 50},
      {"-12", true, -1200},      {"-1.234,56", true, -123456},
      {"0,005", true, 1},        {"0,004", true, 0},
      {"2,675", true, 268},      {" 7 ", true, 700},
      {"12,3,4", false, 0},      {"12a", false, 0},
      {"1 234", false, 0},       {"--5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    qint64 cents = -999;
    EXPECT_EQ(ParseAmountText(QString::fromLatin1(c.typed), &cents), c.ok);
    EXPECT_EQ(cents, c.ok ? c.cents : -999);
  }
}

TEST(AmountText, ShowsTheItalianFormat) {
  EXPECT_EQ(FormatAmountCents(0), "0,00");
  EXPECT_EQ(FormatAmountCents(5), "0,05");
  EXPECT_EQ(FormatAmountCents(-5), "-0,05");
  EXPECT_EQ(FormatAmountCents(123456), "1.234,56");
  EXPECT_EQ(FormatAmountCents(-123456), "-1.234,56");
  EXPECT_EQ(FormatAmountCents(100000000), "1.000.000,00");
  EXPECT_EQ(FormatAmountCents(99999999), "999.999,99");
}

class AmountFieldTest : public GuiTest {
 protected:
  AmountFieldTest() {
    window = new Form(FormSpec{"PROVA", "Prova", 3000, 1500},
                      {ctl::amount("Text6", 120, 120, 1500, 285).integerDigits(6),
                       ctl::text("text1", 120, 600, 1500, 285)});
    ShowChild(window);
    ActivateWindow(window);
    field = window->control<AmountField>("Text6");
  }
  Form* window = nullptr;
  AmountField* field = nullptr;
};

TEST_F(AmountFieldTest, TypingStopsAtTheIntegerDigitsAndTwoDecimals) {
  TypeText(*window, "Text6", "1234567");
  EXPECT_EQ(field->text(), "123456");
  TypeText(*window, "Text6", ",789");
  EXPECT_EQ(field->text(), "123456,78");
  field->clear();
  TypeText(*window, "Text6", "-12x,5");
  EXPECT_EQ(field->text(), "-12,5");
}

TEST_F(AmountFieldTest, LeavingShowsTheValueFormatted) {
  TypeText(*window, "Text6", "1234,5");
  LeaveField(*window, "Text6");
  EXPECT_EQ(field->text(), "1.234,50");
  EXPECT_EQ(field->cents(), 123450);

  // Normalised again, the formatted text reads the same.
  FocusControl(*window, "Text6");
  LeaveField(*window, "Text6");
  EXPECT_EQ(field->text(), "1.234,50");

  field->clear();
  FocusControl(*window, "Text6");
  LeaveField(*window, "Text6");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->cents(), 0);
}

TEST_F(AmountFieldTest, AComputedAmountWiderThanTheFieldIsShownWhole) {
  field->setCents(123456789012);
  EXPECT_EQ(field->text(), "1.234.567.890,12");
  EXPECT_EQ(field->cents(), 123456789012);
}

} // namespace
} // namespace zenfo::test
