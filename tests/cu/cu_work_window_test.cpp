// The certification windows' work files ("Salva", "Apri" with its picker), the file to print
// ("Sfoglia") and "Carica dati" over a year written as a book.
#include "cu_fixture.h"

#include "common/ansi_text.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/records/table.h"
#include "common/telematic/fixed_record.h"
#include "common/ui/open_file_dialog.h"
#include "cu/cu_work_files.h"
#include "isam/isam.h"
#include "isam/isam_test_util.h"
#include "support/archive_failures.h"
#include "support/expected_text.h"
#include "support/journal_book.h"
#include "withholding/withholding_files.h"
#include "support/working_context.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

namespace zenfo::test {
namespace {

// Runs for both editions, so a test branches on edition() wherever they differ. Messages and modal
// windows are answered from queues prepared beforehand, without a user.
class CuWorkWindowTest : public CuWindowTest {
 protected:
  QString workFolder() const { return cuWorkFolder(edition(), DataPath); }
  // Returns nothing because ASSERT_TRUE can only be used in a void function; a failure there
  // leaves this helper but not the test that called it. The file is closed on return, so the
  // window reads complete bytes.
  void saveFile(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(workFolder());
    QFile file(workFolder() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // "Apri", the picker answered by `pick`, the question by `answer`.
  void apri(CuWindow& w, std::function<void(Form&)> pick, int answer = 6) {
    // The picker and the question both run inside the click, so their answers have to be queued
    // before it.
    modals.expect("ELAPRIK", std::move(pick));
    // An answer of 0 queues nothing, for the cases where the picker hands over no name and no
    // question follows. 6 confirms and 7 is the "NO".
    if (answer > 0) messages.answerNext(answer);
    click(w, "XPButton201");
    EXPECT_TRUE(modals.allUsed());
  }
  // Accepts the entry that is current; the picker opens with its first entry selected, so a folder
  // with one certification needs no further choice.
  static void ok(Form& picker) { click(picker, "command51"); }
  // A missing file gives empty bytes, so a test that cares about the difference has to check that
  // the file exists.
  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString book(const char* name) const { return testSourceFolder(__FILE__).filePath(QStringLiteral("books/") + name); }
};

TEST_P(CuWorkWindowTest, SalvaRefusesAnAgentWithoutCode) {
  CuWindow& w = open();
  for (const char* code : {"", "   "}) {
    // The messages are cleared for each code, so that the comparison with the whole list proves
    // exactly one message per click.
    messages.clear();
    w.setText("text1", QString::fromLatin1(code));
    click(w, "XPButton202");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Deve essere inserito il codice fiscale del contribuente per "
                                                            "poter salvare la comunicazione", 48, ""}}));
  }
  EXPECT_TRUE(listCuWorkFiles(workFolder()).isEmpty());
}

// Saves one state, changes the window, then reopens twice: first answering "NO", which must leave
// the changes alone, then confirming, which must bring back the saved cover and rows.
TEST_P(CuWorkWindowTest, ASavedCertificationComesBackInPlaceOfWhatTheWindowHolds) {
  CuWindow& w = open();
  // Chosen before the protocol is typed, because Text650 is disabled while Option10 is the choice.
  click(w, "Option11");
  w.setText("Text650", "12345678901234567");
  w.setText("Text651", "000007");
  w.setText("text1", "rssmra80a01h501u");
  w.setText("Text605", " D’Amico ");
  w.control<QComboBox>("combo2")->setCurrentIndex(2);
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  typePayee(w, "X1", "UNO");
  click(w, "command3");
  typePayee(w, "X2", "DUE");
  w.setChecked("Check803", true);
  click(w, "command3");
  if (edition().hasModelChoice) click(w, "Option4");
  // Taken just before saving, as the measure for the rows that come back.
  const std::vector<CuPayeeRow> saved = w.payeeRows();
  click(w, "XPButton202");
  EXPECT_EQ(messages.shown().back(), (ShownMessage{"Salvataggio effettuato", 64, ""}));
  // The code was typed in small letters; the file name has it in capitals.
  EXPECT_EQ(listCuWorkFiles(workFolder()), QStringList{"RSSMRA80A01H501U"});

  // The window changes; "NO" keeps every change, the list included.
  click(w, "Option10");
  w.setText("text1", "");
  w.setText("Text605", "ALTRO");
  w.control<QComboBox>("combo2")->setCurrentIndex(-1);
  typePayee(w, "X3", "TRE");
  click(w, "command3");
  // This payee is typed but not added with command3, so it belongs to neither the list nor the
  // saved files.
  w.setText("Text701", "IN CORSO");
  apri(w, ok, 7);
  EXPECT_EQ(messages.shown().back(), (ShownMessage{"I dati salvati saranno caricati al posto di quelli già inseriti. "
                                                   "Confermare l'operazione ?", 292, ""}));
  // Two saved rows and the one added since: the list was not touched.
  EXPECT_EQ(w.payeeRowCount(), 3);
  EXPECT_EQ(w.text("Text605"), "ALTRO");

  apri(w, ok);
  EXPECT_TRUE(w.isChecked("Option11"));
  EXPECT_TRUE(w.control("Text650")->isEnabled());
  EXPECT_EQ(w.text("Text650"), "12345678901234567");
  EXPECT_EQ(w.text("Text651"), "000007");
  EXPECT_EQ(w.text("Text605"), QStringLiteral(" D’Amico "));
  EXPECT_EQ(w.control<QComboBox>("combo2")->currentIndex(), 2);
  // Compares the full rows, which also proves that the third payee is gone and that the saved ones
  // replaced the list instead of being appended.
  EXPECT_EQ(w.payeeRows(), saved);
  EXPECT_EQ(w.text("Text701"), "IN CORSO");  // the payee's fields stay
  EXPECT_FALSE(w.control("Label555")->isHidden());
  // The path follows from the reloaded code, since text1 had been emptied. The name is in
  // capitals, and the file stands in the edition's folder under DataPath.
  EXPECT_EQ(w.text("Label555"), DataPath + edition().folder + "/RSSMRA80A01H501U.cur");
  if (edition().hasModelChoice) {
    EXPECT_TRUE(w.isChecked("Option4"));  // the model choice is not saved, nor reset
  }
}

// The cover is ordinary by default and yet carries a protocol, a mix the window does not keep: on
// reloading, Option10 wins and both protocol fields end up empty.
TEST_P(CuWorkWindowTest, AnOrdinaryCommunicationReloadsWithoutProtocol) {
  CuCoverValues cover;
  cover.fiscalCode = QStringLiteral("ABC");
  cover.protocol = QStringLiteral("999");
  cover.progressive = QStringLiteral("1");
  saveFile("ABC.cug", writeCuCover(cover));
  // The empty rows file is needed, since a certification is read as a pair; it stands for a list
  // with no payees.
  saveFile("ABC.cu1", QByteArray());
  CuWindow& w = open();
  // Gives the window another choice and a protocol of its own, so that the reload has something to
  // undo.
  click(w, "Option12");
  w.setText("Text650", "5");
  apri(w, ok);
  EXPECT_TRUE(w.isChecked("Option10"));
  EXPECT_FALSE(w.control("Text650")->isEnabled());
  EXPECT_EQ(w.text("Text650"), "");
  EXPECT_EQ(w.text("Text651"), "");
  EXPECT_EQ(w.payeeRowCount(), 0);
}

TEST_P(CuWorkWindowTest, ADamagedFileChangesNothing) {
  CuCoverValues cover;
  cover.fiscalCode = QStringLiteral("ABC");
  saveFile("ABC.cug", writeCuCover(cover));
  // One line cannot fill the block of a row, so the rows are damaged while the cover beside them
  // is good.
  saveFile("ABC.cu1", "solo una riga\r\n");
  CuWindow& w = open();
  w.setText("text3", "COME PRIMA");
  messages.clear();
  apri(w, ok);
  // First the question about replacing the data, then the error: the user confirms before the
  // damage is reported.
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown().back(),
            (ShownMessage{"Il file \"" + QDir::toNativeSeparators(workFolder() + "ABC.cu1") + "\" è incompleto o danneggiato",
                          48, "Errore"}));
  EXPECT_EQ(messages.beeps(), 1);
  // The good cover was not applied either; had it been, the text typed before would be gone.
  EXPECT_EQ(w.text("text3"), "COME PRIMA");
}

TEST_P(CuWorkWindowTest, ThePickerListsTheWindowsOwnFolder) {
  // Empty files are enough here, because the list is built from the names alone. SOLO has no cover
  // file and is left out.
  saveFile("ZETA.cug", "");
  saveFile("ALFA.cug", "");
  saveFile("SOLO.cu1", "");
  useYear(QStringLiteral("2013"));  // any year: the window's own folder
  CuWindow& w = open();
  QStringList listed;
  QString selected;
  messages.clear();
  apri(w, [&](Form& picker) {
    auto* list = picker.control<QListWidget>("List1");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    // Read before anything is clicked, so it shows that the picker itself selects the first entry.
    selected = list->currentItem()->text();
    EXPECT_EQ(picker.windowTitle(), "Apri comunicazione");
    click(picker, "command52");
  }, 0);
  EXPECT_EQ(listed, (QStringList{"ALFA", "ZETA"}));
  EXPECT_EQ(selected, "ALFA");
  EXPECT_TRUE(messages.shown().empty());  // nothing handed over, nothing asked

  // A double click on another name hands it over (its files are damaged here: only a message).
  apri(w, [](Form& picker) {
    auto* list = picker.control<QListWidget>("List1");
    // Moves off the entry selected at the start, so that the message about ZETA proves the double
    // click handed over the current one.
    list->setCurrentRow(1);
    doubleClick(picker, "List1");
  });
  ASSERT_FALSE(messages.shown().empty());
  // The prefix "ZETA.cu" fits both files of the pair, so the test does not depend on which of them
  // is reported.
  EXPECT_TRUE(messages.shown().back().prompt.contains("ZETA.cu")) << messages.shown().back().prompt.toStdString();

  // The close box hands nothing over, so nothing is asked.
  messages.clear();
  apri(w, [](Form& picker) { picker.close(); }, 0);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_P(CuWorkWindowTest, SfogliaTakesAnyNameAndCancellingKeepsThePrevious) {
  CuWindow& w = open();
  // Lies in a folder of its own that the test does not create: the window has to take the name as
  // given, whether or not the file exists.
  QString answer = DataPath + "altrove/NUOVO.cur";
  OpenFileOptions asked;
  // The handler stands in for the file dialog and refers to answer and asked by reference.
  // Changing answer therefore changes the next reply, and the earlier handler must be back before
  // these variables go out of scope.
  const OpenFileDialogHandler previous =
      setOpenFileDialogHandler([&](const QString&, const QString&, const OpenFileOptions& options) {
        asked = options;
        return answer;
      });
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(3);
  click(w, "XPButton2028");
  EXPECT_EQ(w.text("Label999"), answer);
  EXPECT_EQ(asked.startFolder, DataPath + edition().folder);
  EXPECT_TRUE(asked.acceptNewName);
  // An empty answer is how the dialog reports that it was cancelled.
  answer.clear();
  click(w, "XPButton2028");
  EXPECT_EQ(w.text("Label999"), DataPath + "altrove/NUOVO.cur");
  setOpenFileDialogHandler(previous);
}

// ---- "Carica dati" -----------------------------------------------------------------------

TEST_P(CuWorkWindowTest, CaricaDatiAppendsTheYearsRowsAfterThoseInTheList) {
  // The two sources keep the year's records in different files, so each has its own book and its
  // own expected rows.
  loadBook(book(edition().source == CuWithholdingSource::Ra ? "ra.book" : "kra.book"));
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  // A row entered by hand comes first, to show that the load appends. It takes index 0 and the
  // loaded rows start at 1.
  typePayee(w, "X", "A MANO");
  click(w, "command3");
  const bool ra = edition().source == CuWithholdingSource::Ra;
  // Only the Ra source asks for confirmation; with the other, the click loads at once.
  if (ra) {
    click(w, "command6");  // "NO", the preset answer
    EXPECT_EQ(messages.shown().back(),
              (ShownMessage{"Leggere le istruzioni della guida prima di proseguire. Confermare l'operazione ?", 292, ""}));
    EXPECT_EQ(w.payeeRowCount(), 1);
  }
  messages.clear();
  if (ra) messages.answerNext(6);
  click(w, "command6");
  EXPECT_EQ(messages.shown().size(), ra ? 1u : 0u);
  if (ra) {
    ASSERT_EQ(w.payeeRowCount(), 3);
    EXPECT_EQ(cell(w, 1, 1), "ROSSI");  // the agent, a natural person, comes first by name
    EXPECT_EQ(cell(w, 1, 0), "RSSMRA80A01H501U");
    EXPECT_EQ(cell(w, 1, 2), "MARIO");
    EXPECT_EQ(cell(w, 1, 28), "60,00");
    EXPECT_EQ(cell(w, 2, 1), "VERDI SPA");
    EXPECT_EQ(cell(w, 2, 20), "A ");
    // The amounts fit together: 1050,60 less the 50,50 of cell 24 leaves the 1000,10 of cell 27,
    // and 20% of that is 200,02 in cell 28.
    EXPECT_EQ(cell(w, 2, 23), "1050,60");
    EXPECT_EQ(cell(w, 2, 24), "50,50");
    EXPECT_EQ(cell(w, 2, 27), "1000,10");
    EXPECT_EQ(cell(w, 2, 28), "200,02");
  } else {
    // One row by hand and three loaded. VERDI SPA has two of them, because the amounts with "1" in
    // cell 25 are kept apart from those without it.
    ASSERT_EQ(w.payeeRowCount(), 4);
    EXPECT_EQ(cell(w, 1, 1), "AGENZIA ROSSI");
    EXPECT_EQ(cell(w, 1, 20), "L1");
    EXPECT_EQ(cell(w, 2, 1), "VERDI SPA");
    EXPECT_EQ(cell(w, 2, 20), "A");
    EXPECT_EQ(cell(w, 2, 25), "");
    EXPECT_EQ(cell(w, 3, 25), "1");
    EXPECT_EQ(cell(w, 3, 23), "500,00");
    EXPECT_EQ(cell(w, 3, 28), "");
  }
  const std::vector<CuPayeeRow> once = w.payeeRows();
  if (ra) messages.answerNext(6);
  click(w, "command6");
  const std::vector<CuPayeeRow> twice = w.payeeRows();
  // A second load adds the same rows again without looking for duplicates. Only the row typed by
  // hand is not repeated: 3 rows become 5 with Ra, and 4 become 7 with the other source.
  ASSERT_EQ(twice.size(), once.size() * 2 - 1);
  // The loaded rows start at index 1 in the first list, and their repetition starts where that
  // list ended.
  EXPECT_TRUE(std::equal(once.begin() + 1, once.end(), twice.begin() + qsizetype(once.size())));
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_P(CuWorkWindowTest, CaricaDatiTakesTheCausaleChosenForOlderRecords) {
  if (edition().source != CuWithholdingSource::Ra) GTEST_SKIP() << "the CU records carry their own causale";
  loadBook(book("ra.book"));
  CuWindow& w = open();
  // The first entry is the empty one, so the collected rows have nothing in cell 20, where the
  // preceding test finds "A ".
  w.control<QComboBox>("Combo801")->setCurrentIndex(0);
  messages.answerNext(6);
  click(w, "command6");
  ASSERT_EQ(w.payeeRowCount(), 2);
  EXPECT_EQ(cell(w, 0, 20), "");
  EXPECT_EQ(cell(w, 1, 20), "");
}

TEST_P(CuWorkWindowTest, AMissingYearFileIsMadeAndGivesNothing) {
  const QString prefix = edition().source == CuWithholdingSource::Ra ? "ra" : "Kra";
  // Goes through the program's own naming, so that the test removes and looks for exactly the
  // files the archive code would open.
  auto diskName = [](const QString& p, const char* ext) {
    return QString::fromStdString(isam::canonicalPath(dataFileName(p.toStdString()).toStdString())) + ext;
  };
  for (const QString& p : {prefix, QStringLiteral("ba")})
    for (const char* ext : {".ISD", ".ISM", ".ISF"}) QFile::remove(diskName(p, ext));
  // Makes sure the file is really gone; otherwise its presence after the click would prove
  // nothing.
  ASSERT_FALSE(QFile::exists(diskName(prefix, ".ISD")));
  CuWindow& w = open();
  messages.answerNext(6);
  click(w, "command6");
  EXPECT_EQ(w.payeeRowCount(), 0);
  EXPECT_TRUE(QFile::exists(diskName(prefix, ".ISD")));
  // The load creates the file it reads from and not every file that is missing.
  EXPECT_FALSE(QFile::exists(diskName("ba", ".ISD")));
}

// A registration in the middle of the year that no longer decodes: the scan ends on it with
// status 20, the failure is reported and not one row is added, not even those read before it.
TEST_P(CuWorkWindowTest, ARecordThatDoesNotDecodeIsReportedAndAddsNoRow) {
  const bool ra = edition().source == CuWithholdingSource::Ra;
  loadBook(book(ra ? "ra.book" : "kra.book"));
  const std::string isd = isam::canonicalPath(dataFileName(ra ? "ra" : "Kra").toStdString()) + ".ISD";
  // Replaces the stored bytes of the second record with two that do not form a record. The one
  // before it stays readable, which is what lets the test show that rows already collected are
  // dropped.
  ASSERT_TRUE(isamtest::execSql(isd, "UPDATE records SET d = x'0102' WHERE k = '00000002'"));
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  typePayee(w, "X", "A MANO");
  click(w, "command3");
  const std::vector<CuPayeeRow> before = w.payeeRows();
  // Created after the book and the window are ready, so it records only what the load itself
  // reports.
  ArchiveFailureRecorder recorded;
  if (ra) messages.answerNext(6);
  click(w, "command6");
  EXPECT_EQ(recorded.failures,
            (std::vector<ReportedFailure>{{isam::Corrupt, 5, WithholdingArchive, int16_t(ra ? 1 : 2)}}));
  // The row typed by hand stays, and it stays alone: collected rows join the list only when the
  // whole scan has succeeded.
  EXPECT_EQ(w.payeeRows(), before);
}

TEST_P(CuWorkWindowTest, APayeeRegisteredElsewhereAfterTheWindowOpenedIsCollected) {
  // The window is opened before the book is written, so a copy of the year taken on opening would
  // miss the payee.
  CuWindow& w = open();
  loadBook(book("late.book"));  // through a handle of its own, as another workstation writes
  messages.answerNext(6);
  click(w, "command6");
  ASSERT_EQ(w.payeeRowCount(), 1);
  EXPECT_EQ(cell(w, 0, 1), "ZETA NUOVA");
  EXPECT_EQ(cell(w, 0, 28), "2,00");
}

// The rows "Carica dati" collects go out as they are: each H record carries its payee's code and
// the amounts of the row, in the edition's fields, worked out here from the book by hand.
TEST_P(CuWorkWindowTest, RowsOfCaricaDatiReachTheHRecords) {
  const bool ra = edition().source == CuWithholdingSource::Ra;
  loadBook(book(ra ? "ra.book" : "kra.book"));
  CuWindow& w = open();
  if (ra) messages.answerNext(6);
  click(w, "command6");
  w.setText("Text9x", "28/02/2016");
  messages.clear();
  click(w, "Command50");
  ASSERT_EQ(messages.shown().size(), 1u);
  // Stops here if the generation was refused, and prints its message, since the path in Label999
  // would then lead to no usable file.
  ASSERT_EQ(messages.shown().front().style, 64) << messages.shown().front().prompt.toStdString();

  // Per H record its payee (columns 26-41), then its pairs as "code value".
  QList<QStringList> got;
  for (const QString& line : fromAnsi(fileBytes(w.text("Label999"))).split(QStringLiteral("\r\n"))) {
    if (!line.startsWith(u'H')) continue;
    QStringList record{recordColumns(line, 26, 16).trimmed()};
    for (const RecordPair& pair : recordPairs(line)) {
      // The pairs in use come first in the record, so the first blank code ends them.
      if (pair.code.trimmed().isEmpty()) break;
      record << pair.code.toString() + u' ' + pair.trimmedValue();
    }
    got << record;
  }
  // Cells 23 to 28 go to the codes AU001004 to AU001009 in turn, and cell 20 to AU001001. An empty
  // cell gives no pair: the last row has no cell 24, 27 or 28, so it shows only 004, 006 and 007
  // after its causale.
  const QList<QStringList> expected =
      ra ? QList<QStringList>{{"RSSMRA80A01H501U", "AU001001 A", "AU001004 300,00", "AU001008 300,00",
                               "AU001009 60,00"},
                              {"01234567897", "AU001001 A", "AU001004 1050,60", "AU001005 50,50",
                               "AU001008 1000,10", "AU001009 200,02"}}
         : QList<QStringList>{{"RSSMRA80A01H501U", "AU001001 L1", "AU001004 300,00", "AU001008 300,00",
                               "AU001009 60,00"},
                              {"01234567897", "AU001001 A", "AU001004 1000,00", "AU001008 1000,00",
                               "AU001009 200,00"},
                              {"01234567897", "AU001001 A", "AU001004 500,00", "AU001006 1", "AU001007 500,00"}};
  // The order counts as well, both of the records and of the pairs within each.
  EXPECT_EQ(got, expected);
}

// The telematic file written through the window: the saved pair reopened with "Apri", then
// "Generazione file", gives the bytes worked out by hand for that certification, and the path
// of the file stands in "Label999" for the print.
TEST_P(CuWorkWindowTest, GenerazioneFileWritesTheExpectedBytesForAReopenedCertification) {
  const QStringList cases = GetParam() == CuEditionId::Cu2015
                                ? QStringList{"cu2015_ordinary"}
                                : QStringList{"cu2016_substitution", "cu2016_cancellation"};
  for (const QString& name : cases) {
    SCOPED_TRACE(name.toStdString());
    CuWindow& w = open();
    // Written after the window was opened; that is early enough, because the folder is listed when
    // the picker opens.
    saveFile(name + ".cug", expectedBytes(__FILE__, name + ".cug"));
    saveFile(name + ".cu1", expectedBytes(__FILE__, name + ".cu1"));
    apri(w, [&](Form& picker) {
      auto* list = picker.control<QListWidget>("List1");
      // Chosen by name and not by position, since from the second case on the folder also holds
      // the certification of the case before.
      const auto found = list->findItems(name, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      list->setCurrentItem(found.front());
      ok(picker);
    });
    messages.clear();
    click(w, "Command50");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().front().style, 64) << messages.shown().front().prompt.toStdString();
    const QString written = w.text("Label999");
    ASSERT_TRUE(QFile::exists(written)) << written.toStdString();
    // Compared inside EXPECT_TRUE, so a difference is reported without printing the contents of
    // either file.
    EXPECT_TRUE(fileBytes(written) == expectedBytes(__FILE__, name + ".cur"));
    // Removed so that the check for its existence in the next case cannot be met by a file from
    // this one.
    QFile::remove(written);
    // Each case starts from a newly opened window, so nothing the previous certification left in
    // the fields can reach the next file.
    w.unload();
    processEvents();
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, CuWorkWindowTest, ::testing::Values(CuEditionId::Cu2015, CuEditionId::Cu2016),
                         editionName);

} // namespace
} // namespace zenfo::test
