// "Salva" and "Apri" on ELENCO: the eight files of the company and year, written all or nothing,
// read back into the cover, the VAT-code boxes and the seven lists.
#include "common/file_replacement.h"
#include "common/globals.h"
#include "spesometro/working_files.h"
#include "spesometro_fixture.h"
#include "support/other_process.h"
#include "common/working_context.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace zenfo::test {
namespace {

const QString Done = QStringLiteral("Operazione effettuata");
const QString Overwrite = QString::fromUtf8("Esistono già dei dati salvati, sovrascrivere ?");
const QString LoadQuestion = QString::fromUtf8(
    "I dati salvati saranno caricati al posto di quelli eventualmente già visualizzati. Confermare l'operazione ?");

class WorkFilesTest : public SpesometroTest {
 protected:
  void SetUp() override {
    SpesometroTest::SetUp();
    workingContext().editCompany().CompanyVatNumber = QStringLiteral("01234567890");
    workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
    installVatCodes({"22", "10", "4"});
    window = openSpesometro();
    ASSERT_NE(window, nullptr);
    files = spesometroWorkFiles(DataPath, WorkYear, CompanyCode);
  }
  QList<QByteArray> saved() const {
    QList<QByteArray> contents;
    for (const QString& name : files.all()) {
      QFile file(name);
      contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"));
    }
    return contents;
  }
  void fillWork() {
    window->setText("Text9b", QStringLiteral("a,\"b\""));
    window->control<QComboBox>("Combo1A(3)")->setCurrentIndex(2);
    window->control<QComboBox>("ComboY1")->setCurrentIndex(0);
    for (Quadro quadro : AllQuadri) {
      window->list(quadro).append(sampleRow(quadro, "Rossi && Figli", "00060"));
      WorkingRow row = sampleRow(quadro, "  Bianchi, \"B\"", "00061");
      row.cells[0].text = " ,\"x\"";
      window->list(quadro).append(row);
    }
  }
  ELENCO* window = nullptr;
  SpesometroWorkFiles files;
};

TEST_F(WorkFilesTest, SaveCloseOpenAgainLoadAndSaveGiveTheSameBytes) {
  fillWork();
  click(*window, "command52");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{Done, 64, ""}}));
  const QList<QByteArray> first = saved();
  EXPECT_EQ(first[0].count("\r\n"), 34);
  EXPECT_EQ(first[1].count("\r\n"), 2 * 14);  // SP1
  EXPECT_EQ(first[4].count("\r\n"), 2 * 10);  // SP4, no key line

  QPointer<Form> guard(window);
  window->unload();
  processEvents();
  window = openSpesometro();
  ASSERT_NE(window, nullptr);
  window->setChecked("Option11", true);
  window->setText("Text650", "123");  // not in the files: kept
  messages.clear();
  messages.answerNext(AnswerYes);
  click(*window, "command51");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{LoadQuestion, 292, ""}}));
  EXPECT_EQ(window->text("Text9b"), "a,\"b\"");
  EXPECT_EQ(window->text("Text650"), "123");
  EXPECT_EQ(window->vatCodeChoices().codes[2], "4");
  EXPECT_EQ(window->vatCodeChoices().codes[14], "22");
  EXPECT_EQ(window->list(Quadro::FE).row(1).text, "  Bianchi, \"B\"");
  EXPECT_EQ(window->list(Quadro::FE).row(1).partyKey, "00061");
  EXPECT_EQ(window->list(Quadro::NR).row(1).partyKey, "");  // NR keeps no key in its file
  EXPECT_EQ(window->list(Quadro::SE).row(1).cells[0].text, " ,\"x\"");

  messages.clear();
  messages.answerNext(AnswerYes);
  click(*window, "command52");
  EXPECT_EQ(messages.prompts(), (QStringList{Overwrite, Done}));
  EXPECT_EQ(saved(), first);
}

TEST_F(WorkFilesTest, AnsweringNoOrHavingNothingSavedChangesNothing) {
  // "Apri" without a cover file, even with list files there.
  QFile list(files.lists[0]);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("00060\r\nX\r\n");
  list.close();
  click(*window, "command51");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Non esistono dati salvati", 48, ""}}));
  EXPECT_EQ(window->list(Quadro::FE).count(), 0);

  fillWork();
  click(*window, "command52");
  const QList<QByteArray> first = saved();
  window->list(Quadro::FE).clear();
  messages.clear();
  click(*window, "command52");  // "NO" is the preset answer
  EXPECT_EQ(messages.prompts(), QStringList{Overwrite});
  EXPECT_EQ(saved(), first);

  messages.clear();
  click(*window, "command51");  // "NO" again
  EXPECT_EQ(window->list(Quadro::FE).count(), 0);

  // One list file gone: that list comes back empty, the others load.
  ASSERT_TRUE(QFile::remove(files.lists[2]));
  messages.answerNext(AnswerYes);
  click(*window, "command51");
  EXPECT_EQ(window->list(Quadro::FE).count(), 2);
  EXPECT_EQ(window->list(Quadro::NE).count(), 0);
  EXPECT_EQ(window->list(Quadro::SE).count(), 2);
}

TEST_F(WorkFilesTest, AListFileThatIsNotWholeIsSaidAndNothingIsLoaded) {
  fillWork();
  window->list(Quadro::FR).append(sampleRow(Quadro::FR, "Rossi\nMario", "00062"));  // pasted on two lines
  click(*window, "command52");
  ASSERT_EQ(messages.prompts(), QStringList{Done});
  // Saved on one line, and read back so.
  messages.clear();
  messages.answerNext(AnswerYes);
  click(*window, "command51");
  EXPECT_EQ(window->list(Quadro::FR).row(2).text, "Rossi Mario");

  // As an earlier version wrote it: a value on two lines shifts the row.
  QFile fr(files.lists[1]);
  ASSERT_TRUE(fr.open(QIODevice::ReadOnly));
  QByteArray bytes = fr.readAll();
  fr.close();
  ASSERT_TRUE(fr.open(QIODevice::WriteOnly | QIODevice::Truncate));
  fr.write(bytes.replace("Rossi Mario", "Rossi\r\nMario"));
  fr.close();
  window->list(Quadro::FE).clear();
  window->setText("Text9b", QString());
  messages.clear();
  messages.answerNext(AnswerYes);
  click(*window, "command51");
  EXPECT_EQ(messages.prompts(),
            (QStringList{LoadQuestion, QString::fromUtf8("Il file \"%1\" è incompleto o danneggiato")
                                           .arg(QDir::toNativeSeparators(files.lists[1]))}));
  EXPECT_EQ(window->list(Quadro::FE).count(), 0);  // nothing of the save is shown
  EXPECT_EQ(window->text("Text9b"), "");
}

// A save that cannot put its fifth file in place, or cannot move the fifth saved file aside,
// leaves the previous eight files byte for byte and nothing of its own in the data directory.
TEST_F(WorkFilesTest, ASaveFailingAtItsFifthFileLeavesThePreviousSetAsItWas) {
  fillWork();
  click(*window, "command52");
  const QList<QByteArray> first = saved();
  const QStringList targets = files.all();
  ASSERT_EQ(targets.size(), 8);
  window->list(Quadro::FE).clear();
  window->setText("Text9b", QStringLiteral("altro"));
  const struct {
    const char* what;
    bool intoPlace;
  } cases[] = {{"putting the fifth file in place", true}, {"moving the fifth saved file aside", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int refused = 0;
    const FileRename previous = setFileRename([&](const QString& from, const QString& to) {
      if ((c.intoPlace ? to : from) == targets[4] && refused == 0) {
        ++refused;
        return false;
      }
      return QFile::rename(from, to);
    });
    messages.clear();
    messages.answerNext(AnswerYes);
    click(*window, "command52");
    setFileRename(previous);
    EXPECT_EQ(refused, 1);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].prompt, Overwrite);
    EXPECT_EQ(messages.shown()[1].style, 48);
    EXPECT_EQ(messages.shown()[1].title, "Errore");
    EXPECT_FALSE(messages.prompts().contains(Done));
    EXPECT_EQ(saved(), first);
    EXPECT_EQ(QDir(DataPath).entryList({"*lavoro*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
  }
}

// Two workstations on one data directory: one saves two different works in turn, over and over,
// while the other loads: every load shows one whole saved work, its cover and lists together.
TEST_F(WorkFilesTest, ALoadWhileAnotherWorkstationSavesReadsOneWholeSave) {
  const auto showWork = [this](const QString& cover, int rows) {
    window->setText("Text9b", cover);
    for (Quadro quadro : AllQuadri) {
      window->list(quadro).clear();
      for (int i = 0; i < rows; ++i) window->list(quadro).append(sampleRow(quadro, cover + QString::number(i), "00060"));
    }
  };
  // The two works: a cover text and as many rows in every list.
  const std::pair<QString, int> works[] = {{"Prima", 3}, {"Seconda", 40}};
  showWork(works[0].first, works[0].second);
  click(*window, "command52");
  ASSERT_EQ(messages.prompts(), QStringList{Done});

  constexpr int Saves = 60;
  Turn saving;
  const pid_t other = runElsewhere([&] {
    for (int i = 0; i < Saves; ++i) {
      const auto& [cover, rows] = works[(i + 1) % 2];
      showWork(cover, rows);
      messages.clear();
      messages.answerNext(AnswerYes);
      click(*window, "command52");
      if (messages.prompts() != QStringList{Overwrite, Done}) return 1;
      if (i == 0 && !saving.give()) return 2;
    }
    return 0;
  });
  ASSERT_TRUE(saving.take());
  for (int load = 0; load < 40; ++load) {
    SCOPED_TRACE(load);
    messages.clear();
    messages.answerNext(AnswerYes);
    click(*window, "command51");
    ASSERT_EQ(messages.prompts(), QStringList{LoadQuestion});
    const QString cover = window->text("Text9b");
    const int rows = cover == works[0].first ? works[0].second : works[1].second;
    ASSERT_TRUE(cover == works[0].first || cover == works[1].first) << cover.toStdString();
    for (Quadro quadro : AllQuadri) {
      ASSERT_EQ(window->list(quadro).count(), rows) << int(quadro);
      EXPECT_EQ(window->list(quadro).row(rows - 1).text, cover + QString::number(rows - 1));
    }
  }
  EXPECT_EQ(exitCodeOf(other), 0);
}

TEST_F(WorkFilesTest, ACellTheCodePageCannotHoldStopsTheSaveBeforeAnything) {
  WorkingRow row = sampleRow(Quadro::FN, QString::fromUtf8("Łódź"));
  window->list(Quadro::FN).append(row);
  click(*window, "command52");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{QString::fromUtf8("Il carattere \"Ł\" del quadro FN, riga 1, non può essere salvato"), 48, ""}}));
  EXPECT_FALSE(QFile::exists(files.cover));
}

} // namespace
} // namespace zenfo::test
