// "Salva" and "Apri" on ELENCO: the eight files of the company and year, written all or nothing,
// read back into the cover, the VAT-code boxes and the seven lists.
#include "common/globals.h"
#include "spesometro/working_files.h"
#include "spesometro_fixture.h"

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
    CompanyVatNumber = QStringLiteral("01234567890");
    CompanyName = QStringLiteral("ROSSI SRL");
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
