// The views VISRAK and VISRA and the cancellation windows ANNRAK and ANNRA: which registrations
// a range lists, the cells and lines they show, and the deletion of one registration.
#include "withholding_fixture.h"

#include "common/file_set.h"
#include "common/ui/forms/window_commands.h"
#include "common/numbers.h"
#include "withholding/cu_causale.h"
#include "withholding/ui/withholding_cancellation_form.h"
#include "withholding/ui/withholding_view_form.h"
#include "withholding/withholding_lists.h"
#include "support/data_seeding.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace zenfo::test {
namespace {

WithholdingCuRecord cuRecord(const char* supplier, const char* date, const char* causale, double taxable,
                             double withholding) {
  WithholdingCuRecord r;
  r.SupplierKey = supplier;
  r.PaymentDate = date;
  r.SupplierDateKey = r.SupplierKey + r.PaymentDate;
  r.CausaleCode = causale;
  r.GrossPaid = taxable;
  r.Taxable = taxable;
  r.Withholding = withholding;
  return r;
}

std::vector<QString> dates(const ViewFill& fill) {
  std::vector<QString> out;
  for (const ViewRow& row : fill.rows) out.push_back(row[0].text);
  return out;
}

// A small year: registrations of 2016 in "Kra", out of key order, and in "ra".
class WithholdingListsTest : public WithholdingTest {
 protected:
  void SetUp() override {
    WithholdingTest::SetUp();
    putRecord("Kra", "00000001", cuRecord("00061", "20160310", "L1", 1000, 200).toRecord());
    putRecord("Kra", "00000002", cuRecord("00062", "20160105", "L", 500, 100).toRecord());
    putRecord("Kra", "00000003", cuRecord("00099", "20160720", "A", 300, 60).toRecord());  // account gone
    putRecord("Kra", "00000004", cuRecord("00063", "20160310", "A", 1234567.5, 246913.5).toRecord());
    putRecord("ra", "00000005", oldRecord("00061", "20160201", 100, 0, 20, "Onorari & spese").toRecord());
    putRecord("ra", "00000006", oldRecord("00062", "20160415", 200, 0, 40).toRecord());
    putRecord("ra", "00000007", oldRecord("00061", "20161231", 300, 0, 60).toRecord());
    putAccount("00064", "Rossi & Figli", "f");
    putRecord("ra", "00000008", oldRecord("00064", "20160301", 50, 0, 10).toRecord());
  }
};

TEST_F(WithholdingListsTest, ARangeListsTheRegistrationsOfItsDatesAndCausale) {
  const QString all = QStringLiteral(" ");
  const QString l1 = cuCausaleEntries()[9];
  const QString l = cuCausaleEntries()[8];
  ASSERT_EQ(cuCausaleCodeOf(l1), "L1");
  const struct {
    const char *start, *end;
    QString causale;
    std::vector<QString> listed;
    const char* total;
  } cases[] = {
      {"20160101", "20161231", all, {"05/01/2016", "10/03/2016", "10/03/2016", "20/07/2016"}, "247.273,50"},
      {"20160311", "20160310", all, {}, "0,00"},                            // start after end
      {"20160105", "20160310", all, {"05/01/2016", "10/03/2016", "10/03/2016"}, "247.213,50"},
      {"20160106", "20160719", all, {"10/03/2016", "10/03/2016"}, "247.113,50"},
      {"20160101", "20161231", l1, {"10/03/2016"}, "200,00"},
      {"20160101", "20161231", l, {"05/01/2016"}, "100,00"},              // "L" is not "L1"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "-" + c.end + " " + c.causale.left(2).toStdString());
    const ViewFill fill = ListWithholdings(c.start, c.end, c.causale);
    EXPECT_EQ(dates(fill), c.listed);
    EXPECT_EQ(formatNumber(fill.total, QStringLiteral("###,##0.00")), c.total);
  }
  // The older view: both ends included.
  EXPECT_EQ(dates(ListOldWithholdings("20160201", "20160415")),
            (std::vector<QString>{"01/02/2016", "01/03/2016", "15/04/2016"}));
  EXPECT_EQ(dates(ListOldWithholdings("20160416", "20160415")), std::vector<QString>{});
  EXPECT_FALSE(workingContext().isOpen<WithholdingRecord>());
  EXPECT_FALSE(workingContext().isOpen<WithholdingCuRecord>());
}

TEST_F(WithholdingListsTest, TheCellsAndLinesShowTheRecordAsTheWindowsLayItOut) {
  const ViewRow cu = cuViewRow(cuRecord("00063", "20160310", "A", 1234567.5, 246913.5), "Agenzia Rossi");
  const std::vector<std::pair<QString, bool>> expectedCu = {
      {"10/03/2016", false}, {"Agenzia Rossi", false}, {"A", false},          {"1.234.567,50", true}, {"0,00", true},
      {"0,00", true},        {"", false},              {"1.234.567,50", true}, {"246.913,50", true}};
  ASSERT_EQ(cu.size(), expectedCu.size());
  for (std::size_t i = 0; i < cu.size(); ++i) EXPECT_EQ(cu[i], (ViewCell{expectedCu[i].first, expectedCu[i].second})) << i;

  const ViewRow old = oldViewRow(oldRecord("00064", "20160301", 1000000000, 0, 20, "Onorari & spese"), "Rossi & Figli");
  const std::vector<std::pair<QString, bool>> expectedOld = {
      {"01/03/2016", false}, {"Rossi && Figli", false}, {"1.000.000.000,00", true}, {"20,00", true},
      {"20,00", true},       {"0,00", true},            {"999.999.980,00", true},   {"Onorari && spese", false}};
  ASSERT_EQ(old.size(), expectedOld.size());
  for (std::size_t i = 0; i < old.size(); ++i) EXPECT_EQ(old[i], (ViewCell{expectedOld[i].first, expectedOld[i].second})) << i;

  // The name padded to 30, each amount right-aligned in 13, 30 blanks, the key.
  const auto blanks = [](int n) { return QString(n, u' '); };
  EXPECT_EQ(cuCancellationLine(cuRecord("00063", "20160310", "A", 1000, 200.5), "Agenzia Rossi & C.", "00000004"),
            "10/03/2016 Agenzia Rossi & C." + blanks(12) + blanks(5) + "1.000,00" + blanks(7) + "200,50" + blanks(30) +
                "00000004");
  // The older list doubles "&" and keeps the layout the list shows.
  EXPECT_EQ(oldCancellationLine(oldRecord("00064", "20160301", 50, 0, 10), "Rossi & Figli", "00000008"),
            "01/03/2016 Rossi && Figli" + blanks(17) + blanks(8) + "10,00" + blanks(30) + "00000008");
  // A line wider than its columns keeps the whole amount and its key at the end.
  const QString wide = cuCancellationLine(cuRecord("00063", "20160310", "A", 12345678901.25, 1), "", "00000009");
  EXPECT_TRUE(wide.contains(QStringLiteral("12.345.678.901,25")));
  EXPECT_EQ(keyOfCancellationLine(wide), "00000009");
}

// ---- The windows -----------------------------------------------------------------------------

class ViewWindowTest : public WithholdingListsTest {
 protected:
  template <class W>
  Form* open() {
    Form* w = openWindow(QString::fromLatin1(W::WindowName), [] { return new W; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  QStringList gridRow(int row) const {
    auto* grid = window->control<QTableWidget>("Grid1");
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) cells << (grid->item(row, c) ? grid->item(row, c)->text() : "?");
    return cells;
  }
  QPointer<Form> window;  // gone once closed and the event loop turned
};

TEST_F(ViewWindowTest, VisrakListsTheRangeInItsGridWithTheTotal) {
  window = open<VISRAK>();
  EXPECT_EQ(window->windowTitle(), "Visualizzazione registrazioni ritenute d'acconto");
  EXPECT_EQ(window->text("text1"), "01/01/2016");
  EXPECT_EQ(window->control<QComboBox>("Combo801")->count(), 28);
  EXPECT_EQ(window->text("Combo801"), " ");
  auto* grid = window->control<QTableWidget>("Grid1");
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(grid->columnWidth(1), 250);

  // "Carica dati" with the end date on its mask lists nothing.
  click(*window, "Command2");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(focusedControl(*window), "Text2");
  EXPECT_EQ(grid->rowCount(), 0);

  messages.clear();
  leaveField(*window, "Text2");  // left empty: the start-up date
  EXPECT_EQ(window->text("Text2"), "15/05/2016");
  click(*window, "Command2");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(gridRow(0), (QStringList{"05/01/2016", "Viola Snc", "L", "500,00", "0,00", "0,00", "", "500,00", "100,00"}));
  EXPECT_EQ(gridRow(2)[1], "Agenzia Rossi");
  EXPECT_EQ(grid->item(0, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(grid->item(0, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
  EXPECT_EQ(window->text("Label3"), "247.213,50");
  EXPECT_EQ(focusedControl(*window), "Grid1");

  // A start date of another year is a valid date here; the account gone leaves its cell empty.
  focusControl(*window, "text1");
  window->setText("text1", "01/07/2015");
  window->setText("Text2", "31/12/2016");
  click(*window, "Command2");
  EXPECT_TRUE(messages.shown().empty());
  ASSERT_EQ(grid->rowCount(), 4);
  EXPECT_EQ(gridRow(3)[1], "");
  EXPECT_EQ(window->text("Label3"), "247.273,50");

  pressKey(*window, "Grid1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(window));
}

TEST_F(ViewWindowTest, VisraFillsAsTheEndDateIsLeftAndKeepsToTheWorkingYear) {
  window = open<VISRA>();
  auto* list = window->control<QTreeWidget>("XPLV1");
  EXPECT_EQ(list->headerItem()->text(2), "Imp. soggetto");
  focusControl(*window, "Text2");
  window->setText("Text2", "01/03/2016");
  leaveField(*window, "Text2");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  const QTreeWidgetItem* first = list->topLevelItem(0);
  QStringList cells;
  for (int c = 0; c < 8; ++c) cells << first->text(c);
  EXPECT_EQ(cells, (QStringList{"01/02/2016", "Verdi Spa", "100,00", "20,00", "20,00", "0,00", "80,00", "Onorari && spese"}));
  EXPECT_EQ(list->topLevelItem(1)->text(1), "Rossi && Figli");
  EXPECT_EQ(first->textAlignment(3), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(window->text("Label3"), "30,00");

  // Leaving text1 empty gives the start-up date, not the first of January.
  focusControl(*window, "text1");
  window->setText("text1", "");
  leaveField(*window, "text1");
  EXPECT_EQ(window->text("text1"), "15/05/2016");
  window->setText("Text2", "31/12/2016");
  leaveField(*window, "Text2");
  EXPECT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(window->text("Label3"), "60,00");

  focusControl(*window, "text1");
  window->setText("text1", "01/07/2015");
  leaveField(*window, "text1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"La data inserita non è valida", 48, "Errore"}}));
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_EQ(list->topLevelItemCount(), 1);
}

class CancellationWindowTest : public ViewWindowTest {
 protected:
  QStringList lines() const {
    QStringList out;
    auto* list = window->control<QListWidget>("List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().right(8);
    return out;
  }
  void select(int row) { window->control<QListWidget>("List1")->setCurrentRow(row); }
};

TEST_F(CancellationWindowTest, AnnrakDeletesTheSelectedRegistrationAndListsAgain) {
  window = open<ANNRAK>();
  EXPECT_EQ(window->text("text1"), "01/01/2016");
  EXPECT_TRUE(lines().isEmpty());
  leaveField(*window, "text1");
  EXPECT_EQ(lines(), (QStringList{"00000002", "00000001", "00000004", "00000003"}));

  click(*window, "command1");  // nothing selected
  select(1);
  click(*window, "command1");  // "NO" is preset
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Cancellare la registrazione selezionata?", 292, "Attenzione"}}));
  EXPECT_EQ(dump("Kra").size(), 4u);

  select(1);
  messages.answerNext(6);
  click(*window, "command1");
  EXPECT_EQ(lines(), (QStringList{"00000002", "00000004", "00000003"}));
  EXPECT_EQ(dump("Kra").size(), 3u);
  EXPECT_EQ(dump("Kra")[0].substr(0, 8), "00000002");
  EXPECT_EQ(window->control<QListWidget>("List1")->currentRow(), -1);
  EXPECT_EQ(focusedControl(*window), "Command2");

  // Gone meanwhile from another workstation: passed over without a word, the line stays.
  deleteRecord("Kra", "00000004");
  select(1);
  messages.clear();
  messages.answerNext(6);
  click(*window, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Cancellare la registrazione selezionata?"});
  EXPECT_EQ(lines(), (QStringList{"00000002", "00000004", "00000003"}));
}

TEST_F(CancellationWindowTest, AnnraRemovesOnlyTheLineDeletedAndKeepsToTheWorkingYear) {
  window = open<ANNRA>();
  EXPECT_EQ(window->text("Label2"), " Data       Fornitore                          Ritenuta ");
  focusControl(*window, "text1");
  window->setText("text1", "01/02/2015");
  leaveField(*window, "text1");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_TRUE(lines().isEmpty());

  messages.clear();
  window->setText("text1", "01/03/2016");
  leaveField(*window, "text1");
  EXPECT_EQ(lines(), (QStringList{"00000008", "00000006", "00000007"}));
  // Another registration meanwhile shows only at the next listing.
  putRecord("ra", "00000009", oldRecord("00062", "20160501", 10, 0, 2).toRecord());
  select(0);
  messages.answerNext(6);
  click(*window, "command1");
  EXPECT_EQ(lines(), (QStringList{"00000006", "00000007"}));
  EXPECT_EQ(dump("ra").size(), 4u);
}

} // namespace
} // namespace zenfo::test
