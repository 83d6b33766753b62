// The VAT code table: all 25 rows written together, codes compared as typed for sameness but
// letter case aside for duplicates, rates that are no number refused, the registration window
// and the read-only view.
#include "masterdata/ui/rtiva.h"
#include "masterdata/vat_code_table.h"
#include "masterdata/ui/vistiva.h"
#include "common/forms/twips.h"
#include "masterdata_fixture.h"
#include "support/data_seeding.h"
#include "support/other_process.h"
#include "support/scoped_handler.h"
#include "common/archive_errors.h"

#include <QPointer>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zenfo::test {
namespace {

class VatCodeTableTest : public MasterdataTest {
 protected:
  // The table as installed (see the fixture), read back as the window would hold it.
  static VatCodeRows installedRows() {
    VatCodeRows rows;
    rows[0] = {"22", "22", false, "Aliquota ordinaria 22%"};
    rows[1] = {"10", "10", false, "Aliquota ridotta 10%"};
    rows[2] = {"4", "4", false, "Aliquota minima 4%"};
    rows[3] = {"22I", "22", true, "Iva 22% indetraibile"};
    rows[4] = {"E10", "0", false, "Esente art.10"};
    return rows;
  }
  // The rows as a window opened now reads them.
  static VatCodeRows asRead() { return readVatCodeRows(164).value_or(VatCodeRows{}); }
  // Opens rtiva modally and runs `drive` on it.
  void withRegistrationWindow(std::function<void(Form&)> drive) {
    modals.expect("rtiva", std::move(drive));
    openWindow("rtiva", [] { return new rtiva; }, OpenMode::Modal);
  }
};

TEST_F(VatCodeTableTest, AllTwentyFiveRowsAreWrittenAndCodesAreTakenAsTyped) {
  VatCodeRows rows = installedRows();
  rows[20] = {"22 ", "21,5", true, "Aliquota 21,5%"};  // not the code of row 0: the trailing blank counts
  rows[24] = {"", "", true, "Descrizione di una riga vuota"};
  ASSERT_TRUE(saveVatCodeRows(asRead(), rows).done());
  const QStringList stored = vatRows();
  ASSERT_EQ(stored.size(), 25);
  EXPECT_EQ(stored[0], "22|22|0|Aliquota ordinaria 22%");
  EXPECT_EQ(stored[3], "22I|22|100|Iva 22% indetraibile");
  EXPECT_EQ(stored[4], "E10|0|0|Esente art.10");
  EXPECT_EQ(stored[20], "22 |21.5|100|Aliquota 21,5%");
  EXPECT_EQ(stored[23], "|0|0|");
  EXPECT_EQ(stored[24], "|0|100|Descrizione di una riga vuota");  // written as it stands
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(VatCodeTableTest, ARepeatedCodeOrANewOneWithoutDescriptionIsRefusedAndNothingIsWritten) {
  const QStringList before = vatRows();
  struct Case {
    std::vector<std::pair<int, QString>> codes;  // typed with no description
    const char* message;
    const char* focus;
  } cases[] = {
      {{{8, "es"}, {12, "ES"}}, "Il codice es è stato inserito  2 volte", ""},
      {{{9, "Nx"}, {10, "nX"}, {11, "NX"}}, "Il codice Nx è stato inserito  3 volte", ""},
      {{{15, "e10"}}, "Il codice E10 è stato inserito  2 volte", ""},  // row 4's code comes first
      {{{6, "zz9"}}, "Il codice zz9 della riga 7 è nuovo e non ha la descrizione", "Text4(6)"},
      // A code the table holds may stand without a description; the new one after it may not.
      {{{2, "4"}, {10, "NEW"}}, "Il codice NEW della riga 11 è nuovo e non ha la descrizione", "Text4(10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    VatCodeRows rows = installedRows();
    for (const auto& [row, code] : c.codes) rows[size_t(row)].code = code;
    const Outcome outcome = saveVatCodeRows(asRead(), rows);
    EXPECT_EQ(outcome.kind, Outcome::Refused);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.title, "Errore");
    EXPECT_EQ(outcome.style, 48);
    EXPECT_EQ(outcome.focus, c.focus);
  }
  EXPECT_EQ(vatRows(), before);
}

TEST_F(VatCodeTableTest, ARateThatIsNoNumberIsRefusedAndNothingIsWritten) {
  const QStringList before = vatRows();
  for (const char* rate : {"abc", "1,2,3", "100", "-4", "22%"}) {
    SCOPED_TRACE(rate);
    VatCodeRows rows = installedRows();
    rows[1].rateText = rate;
    const Outcome outcome = saveVatCodeRows(asRead(), rows);
    EXPECT_EQ(outcome.kind, Outcome::Refused);
    EXPECT_EQ(outcome.message, QString("L'aliquota ") + rate + " non è valida");
    EXPECT_EQ(outcome.focus, "text2(1)");
  }
  EXPECT_EQ(vatRows(), before);
  for (const auto& [text, value] : std::vector<std::pair<QString, double>>{{"", 0}, {"4,5", 4.5}, {"99", 99}})
    EXPECT_EQ(parseVatRate(text), value) << text.toStdString();
  EXPECT_EQ(vatRateText(22), "22");
  EXPECT_EQ(vatRateText(0), "0");
  EXPECT_EQ(vatRateText(4.5), "4,5");
}

TEST_F(VatCodeTableTest, AFailedWriteLeavesTheWholeTableAsItWas) {
  const QStringList before = vatRows();
  VatCodeRows rows = installedRows();
  rows[0].code = "23";
  isam::setDiskFullFault(true);
  const Outcome outcome = saveVatCodeRows(asRead(), rows);
  isam::setDiskFullFault(false);
  EXPECT_EQ(outcome.kind, Outcome::Failed);
  EXPECT_FALSE(messages.shown().empty());  // reported
  EXPECT_EQ(vatRows(), before);
}

TEST_F(VatCodeTableTest, TheRegistrationWindowLoadsEditsAndWritesTheTable) {
  // A stored percentage other than 0 and 100 loads unticked and is saved as 0.
  VatCodeRecord odd;
  odd.VatCode = "50";
  odd.VatRate = 10;
  odd.NonDeductiblePercent = 50;
  ASSERT_EQ(vatCodeTable().put("05", odd, isam::InsertOrReplace), 0);
  QString focusAtOpen;
  withRegistrationWindow([&](Form& w) {
    activateWindow(&w);
    focusAtOpen = focusedControl(w);
    EXPECT_EQ(w.windowTitle(), "Registrazione tabella Iva");
    EXPECT_EQ(w.text("Text1(0)"), "22");
    EXPECT_EQ(w.text("text2(0)"), "22");
    EXPECT_TRUE(w.isChecked("Check1(3)"));
    EXPECT_FALSE(w.isChecked("Check1(5)"));
    EXPECT_EQ(w.text("Text4(4)"), "Esente art.10");
    EXPECT_EQ(w.text("Text1(6)"), "");

    // Typed on open, a new code goes to the first free row: row 0's code stays as it is.
    typeText(w, focusedControl(w), "5");
    typeText(w, "text2(6)", "5x.5");  // the letter beeps and stays out; the point is a comma
    EXPECT_EQ(w.text("text2(6)"), "5,5");
    typeText(w, "Text4(6)", "Aliquota 5,5%");
    click(w, "Check1(6)");
    click(w, "command1");
  });
  EXPECT_EQ(focusAtOpen, "Text1(6)");
  EXPECT_EQ(messages.beeps(), 1);
  const QStringList stored = vatRows();
  EXPECT_EQ(stored[5], "50|10|0|");
  EXPECT_EQ(stored[6], "5|5.5|100|Aliquota 5,5%");
  EXPECT_EQ(stored[0], "22|22|0|Aliquota ordinaria 22%");
}

TEST_F(VatCodeTableTest, ADuplicateKeepsTheWindowOpenAndAnnullaWritesNothing) {
  const QStringList before = vatRows();
  bool openAfterRefusal = false;
  withRegistrationWindow([&](Form& w) {
    w.setText("Text1(9)", "22i");
    click(w, "command1");
    openAfterRefusal = !w.isClosed();
    EXPECT_EQ(w.text("Text1(9)"), "22i");
    click(w, "Command2");
  });
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(messages.prompts(), QStringList{"Il codice 22I è stato inserito  2 volte"});
  EXPECT_EQ(vatRows(), before);
}

// Two windows read the table; the first saves code X1 in row 5, then the second saves its own
// changes. It is asked first, and nothing the first saved is lost: "SI" lays the second's changes
// over the table as it stands, "NO" writes nothing.
TEST_F(VatCodeTableTest, ASaveOverATableSavedElsewhereAsksAndKeepsTheOtherChanges) {
  const QString question =
      "La tabella dei codici iva è stata variata su un'altra postazione dopo che questa finestra l'ha letta.\n"
      "Registrare comunque le variazioni fatte qui? Le altre variazioni restano.";
  const QString firstRow5 = "X1|5|0|Prima finestra";
  struct Case {
    const char* what;
    std::vector<std::pair<int, VatCodeRow>> changes;  // the second window's
    int answer;
    Outcome::Kind kind;
    QString message;
    QStringList rows;  // rows 0, 5 and 6 after the save
  } cases[] = {
      {"another row", {{0, {"22", "22", false, "Ordinaria"}}}, AnswerYes, Outcome::Done, "",
       {"22|22|0|Ordinaria", firstRow5, "|0|0|"}},
      {"answered no", {{0, {"22", "22", false, "Ordinaria"}}}, AnswerNo, Outcome::Refused, "",
       {"22|22|0|Aliquota ordinaria 22%", firstRow5, "|0|0|"}},
      // Rows go by their code: the first window's code stays in row 5 and this one takes the next
      // free row.
      {"another code in the same row", {{5, {"X2", "5", false, "Seconda finestra"}}}, AnswerYes, Outcome::Done, "",
       {"22|22|0|Aliquota ordinaria 22%", firstRow5, "X2|5|0|Seconda finestra"}},
      {"another code in the same row without its description", {{5, {"X2", "5", false, ""}}}, AnswerYes,
       Outcome::Refused, "Il codice X2 della riga 6 è nuovo e non ha la descrizione",
       {"22|22|0|Aliquota ordinaria 22%", firstRow5, "|0|0|"}},
      // The same code added in another row is one row: what was typed here is laid over it, the
      // description left alone here is the first window's.
      {"the same code in another row", {{6, {"x1", "4", false, ""}}}, AnswerYes, Outcome::Done, "",
       {"22|22|0|Aliquota ordinaria 22%", "x1|4|0|Prima finestra", "|0|0|"}},
      // A rename here that makes a code the first window added is one code twice.
      {"a clash", {{1, {"x1", "10", false, "Ridotta"}}}, AnswerYes, Outcome::Refused,
       "Il codice x1 è stato inserito  2 volte", {"22|22|0|Aliquota ordinaria 22%", firstRow5, "|0|0|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(saveVatCodeRows(asRead(), installedRows()).done());  // back to the table as installed
    const VatCodeRows second = asRead();
    VatCodeRows first = second;
    first[5] = {"X1", "5", false, "Prima finestra"};
    messages.clear();
    ASSERT_TRUE(saveVatCodeRows(second, first).done());
    EXPECT_TRUE(messages.shown().empty());  // nothing changed since it read the table

    VatCodeRows typed = second;
    for (const auto& [row, change] : c.changes) typed[size_t(row)] = change;
    messages.answerNext(c.answer);
    const Outcome outcome = saveVatCodeRows(second, typed);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.message, c.message);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0], (ShownMessage{question, 308, "Attenzione"}));
    const QStringList rows = vatRows();
    EXPECT_EQ((QStringList{rows[0], rows[5], rows[6]}), c.rows);
  }
}

// The window itself: another workstation adds a code while it is open; "&Registra" asks and then
// writes only the row changed here.
TEST_F(VatCodeTableTest, TheWindowKeepsACodeAddedElsewhereWhileItWasOpen) {
  withRegistrationWindow([&](Form& w) {
    const pid_t other = runElsewhere([] {
      if (workingContext().openQuietly<VatCodeRecord>() != 0) return 90;
      VatCodeRows typed = asRead();
      typed[7] = {"X1", "5", false, "Altra postazione"};
      return saveVatCodeRows(asRead(), typed).done() ? 0 : 91;
    });
    ASSERT_EQ(exitCodeOf(other), 0);
    w.setText("Text4(1)", "Aliquota ridotta 10% bis");
    messages.answerNext(AnswerYes);
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_EQ(messages.shown().size(), 1u);
  const QStringList rows = vatRows();
  EXPECT_EQ(rows[7], "X1|5|0|Altra postazione");
  EXPECT_EQ(rows[1], "10|10|0|Aliquota ridotta 10% bis");
}

// Two workstations each type a new code into the same free row: the one saved first keeps the
// row, and "SI" on the other puts its code into the next free row. Both codes stand.
TEST_F(VatCodeTableTest, TwoWorkstationsAddingACodeToTheSameEmptyRowKeepBoth) {
  Turn typedHere;
  Turn savedThere;
  const pid_t other = runElsewhere([&] {
    if (!typedHere.take()) return 89;
    if (workingContext().openQuietly<VatCodeRecord>() != 0) return 90;
    const VatCodeRows read = asRead();
    VatCodeRows typed = read;
    typed[5] = {"X1", "5", false, "Altra postazione"};
    const bool done = saveVatCodeRows(read, typed).done();
    savedThere.give();
    return done ? 0 : 91;
  });
  withRegistrationWindow([&](Form& w) {
    activateWindow(&w);
    EXPECT_EQ(focusedControl(w), "Text1(5)");
    typeText(w, "Text1(5)", "Y1");
    typeText(w, "text2(5)", "10");
    typeText(w, "Text4(5)", "Questa postazione");
    typedHere.give();
    ASSERT_TRUE(savedThere.take());
    messages.answerNext(AnswerYes);
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_EQ(exitCodeOf(other), 0);
  EXPECT_EQ(messages.shown().size(), 1u);  // the question, and nothing else
  const QStringList rows = vatRows();
  EXPECT_EQ(rows[5], "X1|5|0|Altra postazione");
  EXPECT_EQ(rows[6], "Y1|10|0|Questa postazione");
  EXPECT_EQ(rows.mid(0, 5), (QStringList{"22|22|0|Aliquota ordinaria 22%", "10|10|0|Aliquota ridotta 10%",
                                         "4|4|0|Aliquota minima 4%", "22I|22|100|Iva 22% indetraibile",
                                         "E10|0|0|Esente art.10"}));
}

// Codes go where their codes stand: a change here follows its code, a code emptied here is
// emptied where it stands, and one emptied elsewhere stays so unless it was renamed here.
TEST_F(VatCodeTableTest, ChangesFollowTheirCodesAndANewCodeFindsTheNextFreeRow) {
  // The table as the other workstation left it, from the installed one this window read.
  struct Case {
    const char* what;
    std::vector<std::pair<int, VatCodeRow>> elsewhere;
    std::vector<std::pair<int, VatCodeRow>> here;
    std::vector<std::pair<int, QString>> rows;  // rows after "SI"
  } cases[] = {
      {"a rate changed here, a description there",
       {{1, {"10", "10", false, "Ridotta"}}},
       {{1, {"10", "9", false, "Aliquota ridotta 10%"}}},
       {{1, "10|9|0|Ridotta"}}},
      {"a code emptied here, its description changed there",
       {{2, {"4", "4", false, "Minima"}}},
       {{2, {}}},
       {{2, "|0|0|"}}},
      {"a rate changed here on a code emptied there",
       {{2, {}}},
       {{2, {"4", "5", false, "Aliquota minima 4%"}}},
       {{2, "|0|0|"}}},
      {"a code renamed here that was emptied there",
       {{2, {}}},
       {{2, {"4B", "4", false, "Aliquota minima 4%"}}},
       {{2, "4B|4|0|Aliquota minima 4%"}}},
      {"new codes here in rows 5 and 6, one new there in row 5",
       {{5, {"X1", "5", false, "Altra"}}},
       {{5, {"Y1", "1", false, "Uno"}}, {6, {"Y2", "2", false, "Due"}}},
       {{5, "X1|5|0|Altra"}, {6, "Y2|2|0|Due"}, {7, "Y1|1|0|Uno"}}},
      {"a new code in the last row, the next free row from the top",
       {{24, {"X1", "5", false, "Altra"}}},
       {{24, {"Y1", "1", false, "Uno"}}},
       {{24, "X1|5|0|Altra"}, {5, "Y1|1|0|Uno"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(saveVatCodeRows(asRead(), installedRows()).done());
    const VatCodeRows read = asRead();
    VatCodeRows there = read;
    for (const auto& [row, change] : c.elsewhere) there[size_t(row)] = change;
    ASSERT_TRUE(saveVatCodeRows(read, there).done());
    VatCodeRows typed = read;
    for (const auto& [row, change] : c.here) typed[size_t(row)] = change;
    messages.clear();
    messages.answerNext(AnswerYes);
    EXPECT_TRUE(saveVatCodeRows(read, typed).done());
    EXPECT_EQ(messages.shown().size(), 1u);
    const QStringList rows = vatRows();
    for (const auto& [row, text] : c.rows) EXPECT_EQ(rows[row], text) << row;
    // A window that opens now reads what was written, and saving it unchanged asks nothing.
    messages.clear();
    EXPECT_TRUE(saveVatCodeRows(asRead(), asRead()).done());
    EXPECT_TRUE(messages.shown().empty());
  }
}

TEST_F(VatCodeTableTest, ANewCodeWithNoFreeRowLeftIsRefusedAndNothingIsWritten) {
  const VatCodeRows read = asRead();
  VatCodeRows full = read;
  for (int row = 5; row < VatCodeRowCount; ++row) full[size_t(row)] = {QString("X%1").arg(row), "5", false, "Altra"};
  ASSERT_TRUE(saveVatCodeRows(read, full).done());
  const QStringList before = vatRows();
  VatCodeRows typed = read;
  typed[8] = {"Y1", "1", false, "Uno"};
  messages.answerNext(AnswerYes);
  const Outcome outcome = saveVatCodeRows(read, typed);
  EXPECT_EQ(outcome.kind, Outcome::Refused);
  EXPECT_EQ(outcome.message, "Il codice Y1 della riga 9 non trova una riga libera nella tabella");
  EXPECT_EQ(outcome.focus, "Text1(8)");
  EXPECT_EQ(vatRows(), before);
}

// Enter in the rows moves on as Tab does and writes nothing; "&Registra" then refuses the new
// code without its description, naming its row, and the window stays open on that description.
TEST_F(VatCodeTableTest, EnterInTheRowsMovesOnAndANewCodeWantsItsDescription) {
  const QStringList before = vatRows();
  QStringList visited;
  bool openAfterRefusal = false;
  QString focusAfterRefusal;
  withRegistrationWindow([&](Form& w) {
    activateWindow(&w);
    typeText(w, "Text1(6)", "zz9");
    for (int i = 0; i < 3; ++i) {
      pressKey(w, focusedControl(w), Qt::Key_Return, Qt::NoModifier, "\r");
      visited << focusedControl(w);
    }
    EXPECT_EQ(vatRows(), before);
    click(w, "command1");
    processEvents();
    openAfterRefusal = !w.isClosed();
    focusAfterRefusal = focusedControl(w);
    click(w, "Command2");
  });
  EXPECT_EQ(visited, (QStringList{"text2(6)", "Text4(6)", "Text1(7)"}));
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(focusAfterRefusal, "Text4(6)");
  EXPECT_EQ(messages.prompts(), QStringList{"Il codice zz9 della riga 7 è nuovo e non ha la descrizione"});
  EXPECT_EQ(vatRows(), before);
}

TEST_F(VatCodeTableTest, TheTabOrderRunsRowByRowThenTheBoxesUpwards) {
  withRegistrationWindow([](Form& w) {
    activateWindow(&w);
    focusControl(w, "command1");
    QStringList visited{focusedControl(w)};
    for (int i = 0; i < 5; ++i) {
      leaveField(w, focusedControl(w));
      visited << focusedControl(w);
    }
    EXPECT_EQ(visited, (QStringList{"command1", "Command2", "Text1(0)", "text2(0)", "Text4(0)", "Text1(1)"}));
    focusControl(w, "Text4(24)");
    leaveField(w, "Text4(24)");
    EXPECT_EQ(focusedControl(w), "Check1(24)");
    leaveField(w, "Check1(24)");
    EXPECT_EQ(focusedControl(w), "Check1(23)");
    click(w, "Command2");
  });
}

TEST_F(VatCodeTableTest, TheViewShowsTheRowsWithTheNonDeductibleMark) {
  VatCodeRecord blank;  // an unused row that still holds a description
  blank.VatDescription = "resto";
  blank.NonDeductiblePercent = 100;
  ASSERT_EQ(vatCodeTable().put("07", blank, isam::InsertOrReplace), 0);
  QPointer<Form> w = openWindow("vistiva", [] { return new vistiva; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_EQ(w->windowTitle(), "Tabella Iva");
  auto row = [w](int r) {
    return QStringList{w->text(ctl::arrayName("Label1", r)), w->text(ctl::arrayName("Label2", r)),
                       w->control(ctl::arrayName("Label3", r))->isVisibleTo(w) ? "X" : "",
                       w->text(ctl::arrayName("Label4", r))};
  };
  EXPECT_EQ(row(0), (QStringList{"22", "22", "", "Aliquota ordinaria 22%"}));
  EXPECT_EQ(row(3), (QStringList{"22I", "22", "X", "Iva 22% indetraibile"}));
  EXPECT_EQ(row(4), (QStringList{"E10", "0", "", "Esente art.10"}));
  EXPECT_EQ(row(7), (QStringList{"", "", "", ""}));
  EXPECT_EQ(w->text("Label3(3)"), "X");

  // Esc closes the view; other keys do nothing.
  for (int key : {Qt::Key_A, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    processEvents();
    EXPECT_EQ(isClosed(w), key == Qt::Key_Escape);
  }
}

// A row whose read fails (busy or damaged) is no empty row: the registration window would offer
// its code as free, the view would hide it. The rows read give nothing, and the view says the
// failed read with its file and status and closes; a row the table lacks is still an empty row.
TEST_F(VatCodeTableTest, AnUnreadableRowGivesNoRowsAndClosesTheView) {
  for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
    SCOPED_TRACE(status);
    messages.clear();
    std::optional<VatCodeRows> rows;
    QPointer<Form> w;
    {
      const ScopedHandler fault{records::setReadFault, records::ReadFault{.status = status, .finds = true, .file = "civa"}};
      rows = readVatCodeRows(164);
      w = openWindow("vistiva", [] { return new vistiva; }, OpenMode::Child);
      processEvents();
    }
    EXPECT_FALSE(rows);
    EXPECT_TRUE(isClosed(w));
    ASSERT_EQ(messages.shown().size(), 2u);  // one for each reading, which stopped at its first row
    for (const QString& prompt : messages.prompts()) {
      EXPECT_TRUE(prompt.contains(archiveFailureReason(status)));
      EXPECT_TRUE(prompt.contains(archiveName(9)));
    }
  }
  ASSERT_EQ(vatCodeTable().remove("07"), 0);
  messages.clear();
  const std::optional<VatCodeRows> rows = readVatCodeRows(164);
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[7], VatCodeRow{});
  EXPECT_EQ((*rows)[0].code, "22");
}

TEST_F(VatCodeTableTest, TheViewStandsAtTheLeftOfTheMainWindowsTopEdge) {
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  setMdiArea(&area);
  QPointer<Form> w = openWindow("vistiva", [] { return new vistiva; }, OpenMode::Child);
  processEvents();
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->pos(), QPoint(twipsToPixels(400), 0));
  w->unload();
  processEvents();
  setMdiArea(nullptr);
}

} // namespace
} // namespace zenfo::test
