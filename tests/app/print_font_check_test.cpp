// The print-font check of the start-up.
#include "app/print_font_check.h"

#include "common/globals.h"
#include "support/gui_test.h"

namespace zenfo::test {
namespace {

// Sets the global print font name, runs the start-up check, then compares the name it leaves and
// the boxes it shows. One test passes the installed families in as a predicate, the other lets the
// check ask the machine.
class PrintFontCheckTest : public GuiTest {};

TEST_F(PrintFontCheckTest, AMissingFontGivesWayToCourierNewOrWarnsOnce) {
  const struct {
    QStringList installed;
    QString expectedFont;
    bool warned;
  } cases[] = {
      {{"Lucida Console", "Courier New"}, "Lucida Console", false},
      {{"Courier New"}, "Courier New", false},
      {{"Arial"}, "Lucida Console", true},
      {{}, "Lucida Console", true},
  };
  for (const auto& c : cases) {
    // The font name and the recorded boxes both outlive a row, so each row resets them first. With
    // only Arial installed, the name stays "Lucida Console" and one box is expected.
    messages.clear();
    PrintFontName = QStringLiteral("Lucida Console");
    checkPrintFont([&](const QString& family) { return c.installed.contains(family); });
    EXPECT_EQ(PrintFontName, c.expectedFont) << c.installed.join(',').toStdString();
    const std::vector<ShownMessage> expected =
        c.warned ? std::vector<ShownMessage>{{"Prima di effettuare una stampa selezionare il carattere di stampa", 64,
                                              "ATTENZIONE"}}
                 : std::vector<ShownMessage>{};
    EXPECT_EQ(messages.shown(), expected) << c.installed.join(',').toStdString();
  }
}

TEST_F(PrintFontCheckTest, FontconfigAnswersForCourierNewThroughItsMetricTwin) {
  // The installation has Liberation Mono, which fontconfig gives for "Courier New".
  PrintFontName = QStringLiteral("Nessun Carattere Con Questo Nome");
  checkPrintFont();
  EXPECT_EQ(PrintFontName, "Courier New");
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
