// The parametric lists sps and spsforn: the line width of the ticked columns, the refusal with
// nothing ticked, and the pages composed for the preview compared with expected texts.
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"
#include "masterdata/accounts_file.h"
#include "masterdata/party_list_print.h"
#include "party_fixture.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"
#include "support/stored_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zenfo::test {
namespace {


// Gives each test two customers and the small chart's supplier under a fixed date. Tests click
// through the list window or call the composing functions directly, then check the resulting
// lines.
class PartyListPrintTest : public PartyTest {
 protected:
  void SetUp() override {
    PartyTest::SetUp();
    putSmallChart();  // customer "Bianchi Srl" 60, supplier "Verdi Spa" 61
    ASSERT_TRUE(readAccount("00060"));
    // The whole stored record is read, altered and rewritten, so the fields not set here keep what
    // the small chart gave them.
    AccountRecord changed = storedRecord(readAccount("00060"));
    changed.PostCode = "20100";
    changed.VatNumber = "01234567897";
    changed.City = "Milano";
    ASSERT_EQ(chartTable().put("00060", changed, isam::Rewrite), 0);
    putAccount("00062", "Albertini & C.", "c", "00001", "");
    setCurrentDateForTests(QDate(2016, 5, 3));
  }
  static void tick(Form& w, std::initializer_list<int> boxes) {
    // As the operator's click does; a short caption leaves the box's middle outside its hit area.
    for (int box : boxes) {
      // Flips the box's present state, so ticking the same number twice clears it again.
      const QString name = QStringLiteral("Check2(%1)").arg(box);
      w.setChecked(name, !w.isChecked(name));
    }
  }

  int previews = 0;
  // Unloading the preview once it is shown lets the click that opened it return; windows of other
  // names are not counted.
  ScopedHandler<ModalShownHandler> previewCounter{setModalShownHandler, [this](Form& window) {
                                                    if (window.name() != QLatin1String("ANTEP")) return;
                                                    ++previews;
                                                    if (!window.isClosed()) window.unload();
                                                  }};
};

TEST_F(PartyListPrintTest, TheTickedColumnsOfEveryCustomerInNameOrder) {
  Form* w = openByKey("g4", "sps");
  ASSERT_TRUE(w);
  tick(*w, {6, 0, 3});  // the line order is the columns', not the clicks'
  EXPECT_EQ(w->text("Label13"), "49");
  click(*w, "Check1");
  click(*w, "command1");
  EXPECT_EQ(previews, 1);
  ASSERT_TRUE(lastReportDocument());
  EXPECT_EQ(documentText(*lastReportDocument()), expectedText("party_list_customers.txt"));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PartyListPrintTest, CustomersAreListedAsAReaderOrdersNames) {
  int key = 70;
  for (const char* name : {"ROSSI MARIO SRL", "Rossi Maria", "Città Srl", "d'Angelo Nicola", "D’Amico Luca",
                           "Zucchi Spa", "Èlite Srl"})
    putAccount(QString::number(key++).rightJustified(5, u'0'), QString::fromUtf8(name), "c", "00001", "");
  const std::optional<ReportLines> lines = composePartyList(PartyKind::Customer, {0});
  ASSERT_TRUE(lines);
  QStringList names;
  // Lines without a name, such as the heading, drop out; a party listed twice would appear twice
  // and fail.
  for (const QString& line : lines->lineTexts())
    for (const char* name : {"Albertini", "Bianchi", "ROSSI MARIO SRL", "Rossi Maria", "Città Srl", "d'Angelo",
                             "D’Amico", "Zucchi", "Èlite"})
      if (line.contains(QString::fromUtf8(name))) names << QString::fromUtf8(name);
  // Capitals, accents and the kind of apostrophe do not decide the order: È files under E, though
  // its character code lies after Z, D’Amico precedes d'Angelo by m before n, and Rossi Maria
  // precedes ROSSI MARIO SRL by a before o.
  EXPECT_EQ(names, QString::fromUtf8("Albertini|Bianchi|Città Srl|D’Amico|d'Angelo|Èlite|Rossi Maria|ROSSI MARIO SRL|Zucchi")
                       .split(u'|'));
}

TEST_F(PartyListPrintTest, SuppliersOnlyWithTheirOwnTitle) {
  Form* w = openByKey("h4", "spsforn");
  ASSERT_TRUE(w);
  tick(*w, {0});
  click(*w, "Check1");
  click(*w, "command1");
  ASSERT_TRUE(lastReportDocument());
  EXPECT_EQ(documentText(*lastReportDocument()), expectedText("party_list_suppliers.txt"));
}

TEST_F(PartyListPrintTest, WidthsRuleAndNothingTicked) {
  Form* w = openByKey("g4", "sps");
  ASSERT_TRUE(w);
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato selezionato nessun dato da stampare"});
  EXPECT_EQ(messages.shown()[0].title, "Zenfo");
  EXPECT_EQ(previews, 0);

  // The second tick clears the box, which must take its width off the total again.
  tick(*w, {3});
  tick(*w, {3});
  EXPECT_EQ(w->text("Label13"), "0");
  messages.clear();
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato selezionato nessun dato da stampare"});

  tick(*w, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13});
  EXPECT_EQ(w->text("Label13"), "279");
  EXPECT_EQ(partyListRule(279).size(), 279);
  // A line of 6 still gets a rule of 70, the length of the heading below: 16 for the date, 20
  // blanks, 14 for the title, 14 blanks and 6 for the page number.
  EXPECT_EQ(partyListRule(6).size(), 70);
  // Only "CAP": 14 blanks between the title and "Pag.".
  EXPECT_EQ(partyListPageHeading("03/05/2016", PartyKind::Customer, 6, 1),
            "Data: 03/05/2016" + QString(20, ' ') + "STAMPA CLIENTI" + QString(14, ' ') + "Pag. 1");
}

TEST_F(PartyListPrintTest, APageHoldsLinesPerPageLessFourParties) {
  LinesPerPage = 7;  // three parties a page
  // With the two customers from SetUp these make six, an exact multiple of three, so the test
  // covers the case where a further page opens with no party left for it.
  for (int i = 0; i < 4; ++i)
    putAccount(QStringLiteral("0007%1").arg(i), QStringLiteral("Cliente %1").arg(i), "c", "00001", "");
  printReportLines(composePartyList(PartyKind::Customer, {0}).value(), true);
  ASSERT_TRUE(lastReportDocument());
  const auto pages = lastReportDocument()->pageLineTexts();
  // Six customers fill two pages; the last page holds the heading, the rule and the blank line.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 5 + 3 + 1);
  EXPECT_EQ(pages[1][1].right(6), "Pag. 2");
  EXPECT_EQ(pages[1].size(), 5 + 3 + 1);
  EXPECT_EQ(pages[2].size(), 5 + 2);
}

} // namespace
} // namespace zenfo::test
