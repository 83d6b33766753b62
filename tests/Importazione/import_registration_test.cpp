// The import tool's registration windows RCLIENTE and regforn: the row handed over in
// ImportValues, the whole account they register under the next number of "conto", their
// refusals, and the ways out of the run.
#include "Importazione/import_data_access.h"
#include "Importazione/import_run.h"
#include "Importazione/import_values.h"
#include "Importazione/ui/import_registration_window.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/installation_settings.h"
#include "common/records/account_record.h"
#include "common/records/coding_records.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/ui/forms/windows.h"
#include "isam/isam.h"
#include "support/gui_test.h"
#include "support/other_process.h"
#include "support/seeded_installation.h"
#include "masterdata/accounts_file.h"
#include "masterdata/party_registration.h"
#include "support/data_seeding.h"
#include "support/working_context.h"
#include "support/stored_record.h"

#include <QPointer>
#include <QComboBox>
#include <QMouseEvent>
#include <QProcess>
#include <QTextEdit>

#include <map>
#include <set>

namespace zenfo::test {
namespace {

using importazione::RCLIENTE;
using importazione::regforn;

// Each test starts from its own copy of the seeded installation, set to company AA and year 2016,
// with the account and counter files open and an empty import row. Messages and requests to end
// the run are recorded, so a test can compare them with what it expects.
class ImportRegistrationTest : public GuiTest {
 protected:
  // The order matters: the installation must be copied before its password can be loaded and its
  // files opened. Clearing the messages comes last, so that nothing shown during the setup counts
  // in a test that compares the whole list.
  ImportRegistrationTest() {
    copySeededInstallation(DataPath, 2016);
    loadDataFilePassword(DataPath);
    installToolArchiveErrorReport();
    useCompanyYear("AA", "2016");
    OpenAccountFile();
    OpenCounterFile();
    clearImportValues();
    // Counting stands in for ending the run, so a test can answer Yes and still go on working the
    // window.
    setImportEndHandler([this] { ++endings; });
    messages.clear();
  }
  // The windows go first, while the year files they work on are still open.
  ~ImportRegistrationTest() override {
    closeWindows();
    closeImportYearFiles();
  }

  // Shows the window of `kind` for the row in ImportValues and lets `drive` work it.
  template <class W>
  void show(const std::function<void(Form&)>& drive) {
    // The expectation has to be queued before the window is shown, because showing it modally
    // holds this function until the window is gone. The check after it fails the test if the
    // window never came up to be driven.
    modals.expect(W::WindowName, [drive](Form& w) { drive(w); });
    showModal(new W);
    EXPECT_TRUE(modals.allUsed());
  }

  // Gives a copy of the account stored under the key, or nothing when the read fails, so that a
  // test can assert on its presence before looking at the fields.
  static std::optional<AccountRecord> account(const QString& key) {
    const Read<AccountRecord> read = workingContext().table<AccountRecord>().find(key);
    if (!read) return std::nullopt;
    return read.record();
  }
  // The counter holds the last number given, not the next one. Before a registration the expected
  // number is therefore conto() + 1, and after it conto() itself.
  static int32_t conto() { return storedRecord(workingContext().table<CounterRecord>().find("conto")).CounterValue; }

  // The elements used in ImportValues start at 1, so values[0] lands in element 1. A row shorter
  // than the full one leaves the remaining elements as the clearing left them.
  static void row(const QStringList& values) {
    clearImportValues();
    for (int i = 0; i < values.size(); ++i) ImportValues[std::size_t(i + 1)] = values[i];
  }

  int endings = 0;
};

// The values stand in the order of ImportValues from element 1 on. Province and fiscal code are in
// small letters on purpose, so that the change to capitals at registration can be seen.
const QStringList FullRow = {"Rossi & figli srl", "divisione nord", "Via Roma 1", "Milano", "mi", "20100",
                             "01234567890", "rssmra80a01f205x", "02 123456", "02 654321", "rossi@example.it",
                             "Cliente storico"};

TEST_F(ImportRegistrationTest, EachElementOfTheRowShowsInItsFieldAndNothingCarriesOver) {
  const int32_t before = conto();
  row(FullRow);
  // The names run in the order of the row, not of the controls: the sixth value, the post code,
  // belongs in text4, after text5 and text6. The twelfth value, the notes, is left out here
  // because it goes to the rich text box.
  const QStringList fields = {"text1", "text2", "text3", "text5", "text6", "text4",
                              "TEXT7", "text9", "text13", "text14", "text30"};
  show<RCLIENTE>([&](Form& w) {
    for (int i = 0; i < fields.size(); ++i) EXPECT_EQ(w.text(fields[i]), FullRow[i]) << fields[i].toStdString();
    EXPECT_EQ(w.control<QTextEdit>("RichTextBox1")->toPlainText(), "Cliente storico");
    // The row has no element for the payment terms, so this is the window's own default.
    EXPECT_EQ(w.text("combo1"), "Rimessa diretta a vista");
    click(w, "Command2");
  });
  // Values longer than their field are cut; an element not mapped is empty in the next window.
  row({QString(35, u'A'), "", "", "", "", "", "", "", "", "", "", ""});
  // The 35 letters must come out as 30. Opening the other window also shows that nothing of the
  // full row, the notes included, survives from the first one.
  show<regforn>([&](Form& w) {
    EXPECT_EQ(w.text("text1"), QString(30, u'A'));
    for (int i = 1; i < fields.size(); ++i) EXPECT_EQ(w.text(fields[i]), "") << fields[i].toStdString();
    EXPECT_EQ(w.control<QTextEdit>("RichTextBox1")->toPlainText(), "");
    click(w, "Command2");
  });
  // Opening and cancelling a window must not use up a number.
  EXPECT_EQ(conto(), before);
}

TEST_F(ImportRegistrationTest, RegistraWritesTheWholeAccountUnderTheNextNumber) {
  const int32_t before = conto();
  QStringList values = FullRow;
  for (const PartyKind kind : {PartyKind::Customer, PartyKind::Supplier}) {
    SCOPED_TRACE(int(kind));
    row(values);
    // Account keys are five digits with leading zeros: with the counter at 41 the next key is
    // "00042". It is worked out before the window opens, since registering moves the counter.
    const QString number = QString("%1").arg(conto() + 1, 5, 10, QChar(u'0'));
    const auto drive = [&](Form& w) {
      if (kind == PartyKind::Supplier) {
        w.control<QTabWidget>("TabPro1")->setCurrentIndex(2);
        w.setFocusTo("text201");
        // The date is typed as eight plain digits and is expected in the record as "29/02/2016".
        // It is a leap day, so it also shows that the check accepts 29 February in a leap year.
        typeText(w, "text201", "29022016");
        w.setFocusTo("text202");
        typeText(w, "text202", "Pavia");
        typeText(w, "text203", "PV");
      }
      const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
      click(w, "command1");
      EXPECT_TRUE(isClosed(guard));
    };
    if (kind == PartyKind::Customer) show<RCLIENTE>(drive); else show<regforn>(drive);

    const std::optional<AccountRecord> stored = account(number);
    ASSERT_TRUE(stored);
    AccountRecord expected;
    expected.AccountName = values[0];
    expected.NameLine2 = "divisione nord";
    expected.Address = "Via Roma 1";
    expected.City = "Milano";
    // The registration procedure stores the province and the fiscal code in capitals.
    expected.Province = "MI";
    expected.PostCode = "20100";
    expected.VatNumber = "01234567890";
    expected.FiscalCode = "RSSMRA80A01F205X";
    // The notes are stored as rich text whose exact markup is not fixed here, so the stored value
    // is copied to keep the field loop quiet. The two checks after the loop test the notes for
    // their text and for being HTML.
    expected.Notes = stored->Notes;
    expected.MastroNumber = kind == PartyKind::Customer ? "00001" : "00002";
    expected.AccountType = kind == PartyKind::Customer ? "c" : "f";
    // The full code is the group number followed by the account number: customer "00042" gets
    // "0000100042", and a supplier with that number would get "0000200042".
    expected.FullAccountCode = expected.MastroNumber + number;
    expected.PaymentTerms = "Rimessa diretta a vista";
    expected.Phone = "02 123456";
    expected.Fax = "02 654321";
    expected.Email = "rossi@example.it";
    if (kind == PartyKind::Supplier) {
      expected.BirthDate = "29/02/2016";
      expected.BirthPlace = "Pavia";
      expected.BirthProvince = "PV";
      // The four payee parts, each empty and padded to its width.
      expected.ForeignPayeeData = QString(79, u' ');
    }
    // Comparing whole records also covers the fields not set above: they must hold what a default
    // AccountRecord holds, so a stray value written anywhere fails with its field number.
    const isam::Record got = stored->toRecord(), want = expected.toRecord();
    ASSERT_EQ(got.size(), 41u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "field " << i + 1;
    EXPECT_TRUE(stored->Notes.contains("Cliente storico"));
    EXPECT_TRUE(stored->Notes.contains("<html"));
    EXPECT_EQ(conto(), number.toInt());
    // The next row carries another name: this one is the chart's now.
    values[0] = "Rossi & figli snc";
  }
  EXPECT_EQ(conto(), before + 2);
}

TEST_F(ImportRegistrationTest, ACellTypedOnTwoLinesIsRegisteredOnOneAndAnEmojiIsNotCutInHalf) {
  // The emoji takes two UTF-16 units in a QString. After 29 letters the limit of 30 would fall
  // between them, so the whole character has to go and 29 letters remain.
  const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
  const struct {
    QString cell;
    QString stored;
  } cases[] = {
      {QStringLiteral("Rossi\nMario Srl"), QStringLiteral("Rossi Mario Srl")},  // Alt+Enter in the sheet
      {QStringLiteral("Bianchi\r\nSnc\t"), QStringLiteral("Bianchi Snc")},
      {QString(29, u'E') + emoji + QStringLiteral("Z"), QString(29, u'E')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.toStdString());
    // The city carries a line break too, so the joining is checked on a field other than the name.
    row({c.cell, "", "", "Forlì\nFC", "", "", "", "", "", "", "", ""});
    const QString number = QString("%1").arg(conto() + 1, 5, 10, QChar(u'0'));
    show<RCLIENTE>([&](Form& w) { click(w, "command1"); });
    const std::optional<AccountRecord> stored = account(number);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->AccountName, c.stored);
    EXPECT_EQ(stored->City, "Forlì FC");
  }
}

TEST_F(ImportRegistrationTest, ATakenNumberIsSkippedAndContoEndsAtTheNumberGiven) {
  const int32_t before = conto();
  AccountRecord squatter;
  squatter.AccountName = "Messo da un'altra postazione";
  const QString taken = QString("%1").arg(before + 1, 5, 10, QChar(u'0'));
  // The account is inserted without moving the counter, so the next number is already in use when
  // the window asks for it. With the counter at 41, account 42 is taken, the party must get 43 and
  // the counter must end at 43.
  ASSERT_EQ(workingContext().table<AccountRecord>().put(taken, squatter, isam::InsertOnly), 0);
  row({"Bianchi spa"});
  show<RCLIENTE>([](Form& w) { click(w, "command1"); });
  const QString given = QString("%1").arg(before + 2, 5, 10, QChar(u'0'));
  ASSERT_TRUE(account(given));
  EXPECT_EQ(account(given)->AccountName, "Bianchi spa");
  EXPECT_EQ(conto(), before + 2);
}

TEST_F(ImportRegistrationTest, RefusalsWriteNothingAndKeepTheWindow) {
  const int32_t before = conto();
  struct Case {
    const char* what;
    QStringList row;
    std::function<void(Form&)> type;
    ShownMessage shown;
  };
  // A name of blanks only counts as empty. "Clienti" is a name the seeded chart already holds.
  const std::vector<Case> cases = {
      {"an empty name", {"   "}, {}, {"Non è stata inserita la ragione sociale", 48, ""}},
      // Never left, the pre-filled name is caught as it registers.
      {"a name the chart holds", {"Clienti"}, {}, {"Già registrato", 48, "Errore"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    row(c.row);
    show<RCLIENTE>([&](Form& w) {
      click(w, "command1");
      EXPECT_FALSE(w.isClosed());
      // The whole list is compared, so a second message after the refusal would fail as well.
      EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{c.shown});
      w.setText("text1", "");
      click(w, "Command2");
    });
    EXPECT_EQ(conto(), before);
  }
  // An impossible birth date keeps the focus in its field.
  messages.clear();
  row({"Verdi"});
  show<regforn>([&](Form& w) {
    w.control<QTabWidget>("TabPro1")->setCurrentIndex(2);
    w.setFocusTo("text201");
    // April has 30 days. The check answers when the focus moves on to the next field, and the
    // events are processed so that the focus has come back before it is looked at.
    typeText(w, "text201", "31042016");
    w.setFocusTo("text202");
    processEvents();
    EXPECT_EQ(w.focusedControl(), "text201");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"La data inserita non è valida", 48, "Errore"}}));
    w.setText("text201", "");
    click(w, "Command2");
  });
  EXPECT_EQ(conto(), before);
}

TEST_F(ImportRegistrationTest, TerminaAndTheCloseBoxEndTheRunOnlyOnYes) {
  row({"Neri"});
  show<RCLIENTE>([&](Form& w) {
    messages.answerNext(AnswerNo);
    click(w, "XPButton205");
    // The button and the close box ask different questions, so each gets its own answer, queued
    // before the action that asks for it.
    messages.answerNext(AnswerNo);
    w.close();
    processEvents();
    EXPECT_FALSE(w.isClosed());
    EXPECT_EQ(w.text("text1"), "Neri");
    EXPECT_EQ(endings, 0);
    EXPECT_EQ(messages.shown(),
              (std::vector<ShownMessage>{{"Uscire dal programma senza terminare l'importazione dati ?", 292, ""},
                                         {"Uscire dal programma?", 292, ""}}));
    // The handler here only counts, so the window is still there after the first Yes and the close
    // box can be tried as the second way out.
    messages.answerNext(AnswerYes);
    click(w, "XPButton205");
    EXPECT_EQ(endings, 1);
    messages.answerNext(AnswerYes);
    w.close();
    EXPECT_EQ(endings, 2);
  });
}

// A row whose name the chart holds already cannot be registered; "&Annulla" skips it and
// "&Termina" ends the run without the name field's check answering first.
TEST_F(ImportRegistrationTest, AnnullaAndTerminaLeaveADuplicateNameWithoutItsCheck) {
  row({"Clienti"});
  show<RCLIENTE>([&](Form& w) {
    // The focus must be in the name field first: moving from there to the button is what could set
    // off the check for a name already held.
    focusControl(w, "text1");
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "Command2");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(messages.shown().empty());

  row({"Clienti"});
  show<RCLIENTE>([&](Form& w) {
    focusControl(w, "text1");
    messages.answerNext(AnswerYes);
    click(w, "XPButton205");
    EXPECT_EQ(endings, 1);
    // The counting handler does not take the window down, so the test unloads it to let the modal
    // call return.
    w.unload();
  });
  EXPECT_EQ(messages.prompts(), QStringList{"Uscire dal programma senza terminare l'importazione dati ?"});
}

TEST_F(ImportRegistrationTest, TheTermsListIsRefilledWhenOpenedAndTheDefaultTakenWhenNoneIsChosen) {
  row({"Gialli"});
  show<RCLIENTE>([&](Form& w) {
    auto* list = w.control<QComboBox>("combo1");
    const int entries = list->count();
    EXPECT_GT(entries, 1);
    // The press is sent straight to the list, as opening it with the mouse would. An equal count
    // afterwards shows that the entries were replaced and not added a second time, and the index
    // of -1 that no choice is left when the party is registered.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    list->hidePopup();
    EXPECT_EQ(list->count(), entries);
    EXPECT_EQ(list->currentIndex(), -1);
    click(w, "command1");
  });
  const std::optional<AccountRecord> stored = account(QString("%1").arg(conto(), 5, 10, QChar(u'0')));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->PaymentTerms, "Rimessa diretta a vista");

  // Without the default in "cpag" the terms stay empty.
  int32_t handle = 0;
  // The file is opened under a handle of its own to take the default entry out, and closed again
  // before the next window reads the terms.
  ASSERT_EQ(datafiles::open(DataPath + "cpag", handle), 0);
  const Table<PaymentTermsRecord> terms("cpag", handle);
  const Read<PaymentTermsRecord> preset = terms.findBy<&PaymentTermsRecord::TermsDescription>("Rimessa diretta a vista");
  ASSERT_TRUE(preset);
  ASSERT_EQ(terms.remove(preset.key), 0);
  EXPECT_EQ(datafiles::close(handle), 0);
  row({"Azzurri"});
  show<regforn>([&](Form& w) {
    EXPECT_EQ(w.text("combo1"), "");
    click(w, "command1");
  });
  const std::optional<AccountRecord> supplier = account(QString("%1").arg(conto(), 5, 10, QChar(u'0')));
  ASSERT_TRUE(supplier);
  EXPECT_EQ(supplier->AccountName, "Azzurri");
  EXPECT_EQ(supplier->PaymentTerms, "");
  EXPECT_EQ(supplier->BirthDate, "");
}

TEST_F(ImportRegistrationTest, TheToolAndTheProgramRegisteringAtOnceShareConto) {
  // The import tool and the main program on another workstation, each a process of its own,
  // register parties from the one counter "conto" at the same time.
  constexpr int PerProcess = 40;
  const int32_t before = conto();
  // Name and city depend on the process and the name on the turn as well, so a record mixed from
  // two registrations would show. The same function later rebuilds the expected record from the
  // stored name.
  auto entryOf = [](const QString& who, int n) {
    PartyEntry e;
    e.name = QStringLiteral("%1 %2").arg(who).arg(n);
    e.city = who == "Importato" ? "Milano" : "Pavia";
    e.paymentTerms = "Rimessa diretta a vista";
    return e;
  };
  // Each process gives "ready" once and takes "go" once. The test takes both "ready" turns before
  // it gives any "go", so the two loops start together and really compete for the counter.
  Turn ready, go;
  auto registering = [&](bool tool) {
    // The returned value becomes the exit code and tells where a process stopped: 90 for files not
    // open, 91 for a failed turn, 92 for a registration not done, 0 when all 40 went through.
    return runElsewhere([&, tool] {
      // The tables the fixture opened are dropped first, so that each process works through files
      // it has opened itself, as separate workstations do.
      workingContext().forget<AccountRecord>();
      workingContext().forget<CounterRecord>();
      if (tool) {
        OpenAccountFile();
        OpenCounterFile();
      } else if (workingContext().openQuietly<AccountRecord>() != 0 ||
                 workingContext().openQuietly<CounterRecord>() != 0) {
        return 90;
      }
      if (!workingContext().isOpen<AccountRecord>() || !workingContext().isOpen<CounterRecord>()) return 90;
      if (!ready.give() || !go.take()) return 91;
      for (int n = 0; n < PerProcess; ++n) {
        const PartyEntry e = entryOf(tool ? "Importato" : "Programma", n);
        const Outcome outcome = tool ? registerParty(e, PartyKind::Customer, NextYearCopy::Leave)
                                     : registerParty(e, PartyKind::Supplier);
        if (!outcome.done()) return 92;
      }
      return 0;
    });
  };
  const pid_t tool = registering(true);
  const pid_t program = registering(false);
  const bool bothReady = ready.take() && ready.take();
  EXPECT_TRUE(bothReady && go.give() && go.give());
  EXPECT_EQ(exitCodeOf(tool), 0);
  EXPECT_EQ(exitCodeOf(program), 0);

  // What support sees: every number from the counter holds one party, whole, field by field as
  // a registration alone writes it.
  QProcess dump;
  // The file is read back by a separate program, so the result does not depend on the tables this
  // process holds open.
  dump.start(QStringLiteral(ZENFO_ISAMDUMP), {dataFileName("pc")});
  ASSERT_TRUE(dump.waitForFinished(60000));
  ASSERT_EQ(dump.exitCode(), 0);
  std::map<QString, QStringList> dumped;
  const QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  // The first line of the dump is skipped. In the others the key comes first and is split off, so
  // that fields[0] of a stored entry is the account name. Accounts up to the old counter value are
  // left out.
  for (const QString& line : lines.mid(1)) {
    const QStringList fields = line.split(u'|');
    if (fields[0].toInt() > before) dumped[fields[0]] = fields.mid(1);
  }
  ASSERT_EQ(dumped.size(), size_t(2 * PerProcess));
  std::set<QString> names;
  for (const auto& [key, fields] : dumped) {
    SCOPED_TRACE(key.toStdString());
    // Together with the count of 80 different keys above the old value, this upper limit proves
    // that the numbers run without a gap.
    EXPECT_LE(key.toInt(), before + 2 * PerProcess);
    const bool imported = fields[0].startsWith("Importato");
    const PartyKind kind = imported ? PartyKind::Customer : PartyKind::Supplier;
    // The number after the blank tells which entry it was: "Importato 7" gives 7.
    const int n = fields[0].section(u' ', 1).toInt();
    AccountRecord expected;
    setPartyFields(expected, entryOf(imported ? "Importato" : "Programma", n), kind);
    // The full code depends on the number drawn, so it is added to the expected record from the
    // key.
    expected.FullAccountCode = partyMastro(kind) + key;
    const isam::Record want = expected.toRecord();
    ASSERT_EQ(size_t(fields.size()), want.size());
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(fields[qsizetype(i)].toStdString(), isam::scalarText(want[i])) << "field " << i + 1;
    names.insert(fields[0]);
  }
  // 80 different names under 80 keys mean that no party was lost and none registered twice.
  EXPECT_EQ(names.size(), size_t(2 * PerProcess));
  EXPECT_EQ(conto(), before + 2 * PerProcess);
}

} // namespace
} // namespace zenfo::test
