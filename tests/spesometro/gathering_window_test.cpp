// "Carica dati" on ELENCO's four list tabs, driven through the buttons: each fills its own list
// from a book of 2014, asks before replacing rows, refuses a parameter conflict, shows its
// warnings and the parties the chart lacks, and leaves the list as it was when the journal
// cannot be read or the run is cancelled. The gathered rows saved with "Salva" give the expected
// work files.
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "isam/isam.h"
#include "spesometro/working_files.h"
#include "spesometro_fixture.h"
#include "support/archive_failures.h"
#include "support/expected_text.h"
#include "support/journal_book.h"
#include "support/progress_script.h"
#include "support/data_seeding.h"

#include <QComboBox>
#include <QFile>
#include <QTabWidget>

namespace zenfo::test {
namespace {

const QString Question = QString::fromUtf8("I dati caricati sostituiranno quelli già presenti. Confermare l'operazione ?");
const QString Conflict = QStringLiteral(
    "Nella scheda parametri iva sono stati inseriti dei codici da escludere che corrispondono a quelli che invece "
    "devono essere inclusi. Verificare i codici selezionati. I dati non saranno caricati.");
// The caption is compared too, so it has to stay spelled as the window shows it.
const ShownMessage NotShownWarning{
    QString::fromUtf8("Risulta una fatture marcata con iva non esposta, ma l'importo dell'iva non è zero."), 48,
    "Attenziane"};
const ShownMessage ReverseSelfInvoiceWarning{
    QString::fromUtf8("Risulta una fatture marcata sia come reverse charge, sia come autofattura. Non è ammesso."), 48,
    "Attenziane"};

// Unlike the two warnings, this message has no caption. The numbers follow the colon as one text,
// so a test gives them just as they are shown.
ShownMessage missingParties(const char* numbers) {
  return {QString::fromUtf8("Documenti non caricati perché il nominativo non è nel piano dei conti: ") +
              QString::fromLatin1(numbers),
          48, QString()};
}

// What one button has to produce. The party's key is no part of the row's visible texts, so it is
// held and checked apart.
struct Tab {
  const char* button;
  Quadro quadro;
  int tab;
  QStringList rows;  // each row's own text and cells, joined by "|"
  const char* firstKey;
  std::vector<ShownMessage> messages;
};

// Built at the first call and kept, so references into it stay valid. The order matters: tests
// below take the sales invoices as the first entry and the purchase invoices as the second.
const std::vector<Tab>& tabs() {
  static const std::vector<Tab> all = {
      {"command2",
       Quadro::FE,
       2,
       {"Bianchi && Figli Srl|01234567891||09/01/2014|12|151|27|||||",
        "Rossi Mario||RSSMRA70A01H501U|12/01/2014|13|300|66|||||",
        "Filiale Nord|01234567890||16/01/2014|16|500|0|X|X|||",
        "Bianchi && Figli Srl|01234567891||17/01/2014|17|100|5|X||||"},
       "00060",
       {NotShownWarning, missingParties("21")}},
      {"command10",
       Quadro::FR,
       3,
       {"Verdi && C. Spa|09876543210|08/01/2014|161|27||||1|F/0012||",
        "Sede Secondaria|01234567890|10/01/2014|1000|220||X|X|3|0005||",
        "Neri Srl|05555555555|11/01/2014|100|10|X|||4|A12||"},
       "00061",
       {NotShownWarning, ReverseSelfInvoiceWarning, missingParties("9")}},
      {"XPButton204", Quadro::NE, 4, {"Rossi Mario||RSSMRA70A01H501U|19/01/2014|19|-100|-22||"}, "00070", {}},
      {"XPButton202", Quadro::NR, 5, {"Neri Srl|05555555555|14/01/2014|-200|-44|6|NC 3||"}, "00064", {}},
  };
  return all;
}

// The list's rows have one empty cell more at the end than the engine's own, hence the extra bar
// in the expected texts: a sales invoice row has eleven cells here, not ten.
QStringList rowTexts(const WorkingList& list) {
  QStringList texts;
  for (const WorkingRow& row : list.rows()) {
    QStringList parts{row.text};
    for (const WorkingCell& cell : row.cells) parts << cell.text;
    texts << parts.join(u'|');
  }
  return texts;
}

class GatheringWindowTest : public SpesometroTest {
 protected:
  // The order counts: the VAT codes have to be in the table before the window opens, because its
  // boxes are filled from it, and the choices come last, once the boxes have their items.
  void SetUp() override {
    SpesometroTest::SetUp();
    installVatCodes({"22", "10", "4", "E15", "RC"});
    openChart();
    // The number of Filiale Nord and Sede Secondaria in the book, which is what gives their rows
    // the self-invoice mark.
    workingContext().editCompany().CompanyVatNumber = QStringLiteral("01234567890");
    loadBook(testSourceFolder(__FILE__).filePath(QStringLiteral("books/window_2014.book")));
    window = openSpesometro();
    // A fatal failure in SetUp keeps the test's body from running, so the tests can use the window
    // without asking again.
    ASSERT_NE(window, nullptr);
    choose("ComboX1", 3);  // "E15"
    choose("ComboY2", 4);  // "RC"
  }
  // Positions count from 0 in the order the codes were installed, so "E15" is 3 and "RC" is 4.
  void choose(const char* box, int position) {
    window->control<QComboBox>(QString::fromLatin1(box))->setCurrentIndex(position);
  }
  // One row in every list, as the manual dialogs would have left it.
  void fillEveryList() {
    // Clearing first leaves exactly one row, also when a test calls this again for the next tab.
    for (Quadro quadro : AllQuadri) {
      window->list(quadro).clear();
      window->list(quadro).append(sampleRow(quadro, "Manuale"));
    }
  }
  // The tab is brought to the front first, as the operator would have it when pressing the button
  // on that page.
  void gatherOn(const Tab& t) {
    window->control<QTabWidget>("TabPro1")->setCurrentIndex(t.tab);
    click(*window, t.button);
  }

  ArchiveFailureRecorder archiveFailures;
  ELENCO* window = nullptr;
};

TEST_F(GatheringWindowTest, EachButtonFillsItsOwnListWithoutAskingWhenItIsEmpty) {
  for (const Tab& t : tabs()) {
    SCOPED_TRACE(t.button);
    // The other lists keep a row each, so a button that wrote into the wrong list or emptied it
    // would be noticed.
    fillEveryList();
    window->list(t.quadro).clear();
    messages.clear();
    gatherOn(t);
    EXPECT_EQ(rowTexts(window->list(t.quadro)), t.rows);
    EXPECT_EQ(window->list(t.quadro).rows().at(0).partyKey, t.firstKey);
    // The messages were cleared just before, so a question about replacing rows would show here as
    // one too many.
    EXPECT_EQ(messages.shown(), t.messages);  // warnings once each, in order, then the missing parties
    for (Quadro other : AllQuadri)
      if (other != t.quadro) {
        EXPECT_EQ(rowTexts(window->list(other)).size(), 1) << int(other);
      }
  }
  EXPECT_TRUE(archiveFailures.failures.empty());
}

TEST_F(GatheringWindowTest, RowsAreReplacedOnlyAfterYesAndWithoutAConflict) {
  for (const Tab& t : tabs()) {
    SCOPED_TRACE(t.button);
    fillEveryList();
    const QStringList manual = rowTexts(window->list(t.quadro));

    messages.clear();
    messages.answerNext(AnswerNo);
    gatherOn(t);
    // After "NO" the question is the only message: nothing is gathered, so no warning can follow.
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{Question, 292, ""}}));
    EXPECT_EQ(rowTexts(window->list(t.quadro)), manual);

    // An excluded code that is also a marking code, exactly: refused after "SI", rows kept.
    choose("Combo1A(7)", 4);  // "RC", as ComboY2
    messages.clear();
    messages.answerNext(AnswerYes);
    gatherOn(t);
    // The question comes first and the conflict is looked for only after "SI", so both messages
    // appear, in this order.
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{Question, 292, ""}, {Conflict, 48, ""}}));
    EXPECT_EQ(rowTexts(window->list(t.quadro)), manual);

    // On an empty list the conflict is the only message.
    window->list(t.quadro).clear();
    messages.clear();
    gatherOn(t);
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{Conflict, 48, ""}}));
    EXPECT_EQ(window->list(t.quadro).count(), 0);

    // Excluding a code no box marks gathers; "SI" replaces the manual row.
    choose("Combo1A(7)", 1);  // "10"
    window->list(t.quadro).append(sampleRow(t.quadro, "Manuale"));
    messages.answerNext(AnswerYes);
    gatherOn(t);
    // Equal to the gathered rows alone: the manual row is replaced, not added to.
    EXPECT_EQ(window->list(t.quadro).count(), t.rows.size());
    EXPECT_FALSE(rowTexts(window->list(t.quadro)).contains(manual[0]));
    // No choice again, so that the next tab starts without an excluded code, as the first did.
    window->control<QComboBox>("Combo1A(7)")->setCurrentIndex(-1);
  }
}

TEST_F(GatheringWindowTest, AJournalThatCannotBeOpenedLeavesTheListAsItWas) {
  // Removed after SetUp, with the window already open: the failure comes when the button reads the
  // sales journal.
  ASSERT_EQ(datafiles::kill(dataFileName("iv")), 0);
  fillEveryList();
  const Tab& fe = tabs()[0];
  // The list has a row, so the question comes and needs a "SI" before the journal is tried.
  messages.answerNext(AnswerYes);
  gatherOn(fe);
  // The old row is still there although replacing it was confirmed: the list may change only once
  // the gathering has succeeded.
  ASSERT_EQ(window->list(Quadro::FE).count(), 1);
  EXPECT_EQ(window->list(Quadro::FE).rows()[0].text, "Manuale");
  ASSERT_EQ(archiveFailures.failures.size(), 1u);
  EXPECT_EQ(archiveFailures.failures[0].archive, 5);
  EXPECT_EQ(messages.shown().size(), 1u) << "the question only";
}

TEST_F(GatheringWindowTest, ACancelledGatheringLeavesTheListAsItWas) {
  fillEveryList();
  ProgressScript progress(1);  // "&Annulla" at the first look
  messages.answerNext(AnswerYes);
  // The purchase invoices are a telling choice: a complete run there shows three messages, so the
  // count below proves that a cancelled one shows none of them.
  gatherOn(tabs()[1]);
  EXPECT_EQ(progress.dialogs(), 1);
  ASSERT_EQ(window->list(Quadro::FR).count(), 1);
  EXPECT_EQ(window->list(Quadro::FR).rows()[0].text, "Manuale");
  EXPECT_EQ(messages.shown().size(), 1u) << "no warning after a cancelled run";
}

TEST_F(GatheringWindowTest, GatheredRowsSavedGiveTheExpectedWorkFiles) {
  // The lists start empty, so no button asks its question and no answer has to be prepared.
  for (const Tab& t : tabs()) gatherOn(t);
  // Drops the warnings of the four gatherings, leaving just what "Salva" says.
  messages.clear();
  click(*window, "command52");  // "Salva"
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Operazione effettuata", 64, ""}}));
  const SpesometroWorkFiles files = spesometroWorkFiles(DataPath, WorkYear, CompanyCode);
  const std::pair<Quadro, const char*> expected[] = {{Quadro::FE, "gathered_sp1.dat"},
                                                     {Quadro::FR, "gathered_sp2.dat"},
                                                     {Quadro::NE, "gathered_sp3.dat"},
                                                     {Quadro::NR, "gathered_sp4.dat"}};
  for (const auto& [quadro, name] : expected) {
    // The paths are indexed by the list's own value in Quadro, so the files have to follow the
    // order of that enumeration.
    QFile saved(files.lists[size_t(quadro)]);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << name;
    // Compared byte by byte, so separators, line ends and encoding count as much as the values.
    EXPECT_EQ(saved.readAll(), expectedBytes(__FILE__, QString::fromLatin1(name))) << name;
  }
}

} // namespace
} // namespace zenfo::test
