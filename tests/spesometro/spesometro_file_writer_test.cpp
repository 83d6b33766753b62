// Writing the Spesometro file: the file written whole into "Spesometro" under the data directory,
// a file of the same name replaced, refusals and failures leaving an existing file as it was,
// and readers seeing only whole files while others rewrite it.
#include "common/telematic/telematic_file.h"
#include "common/whole_file.h"
#include "spesometro/spesometro_file_check.h"
#include "spesometro/spesometro_file_writer.h"
#include "spesometro_file_fixture.h"
#include "support/message_script.h"
#include "support/rewrite_race.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SpesometroFileWriterTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString data() const { return dir.path() + u'/'; }
  QString folder() const { return data() + QStringLiteral("Spesometro"); }
  MessageScript messages;
};

TEST_F(SpesometroFileWriterTest, WritesIntoTheSpesometroFolderAndReplacesAFileOfTheSameName) {
  const SpesometroInput input = spesometroInputFromWork(QStringLiteral("spe_legal"));
  const Outcome first = writeSpesometroFileIn(input, data());
  const QString path = folder() + QStringLiteral("/00743110157-2014.spe");
  ASSERT_TRUE(first.done()) << first.message.toStdString();
  EXPECT_EQ(first.key, path);
  EXPECT_EQ(first.message, QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato."));
  EXPECT_EQ(first.style, 64);
  EXPECT_EQ(first.title, QString());
  EXPECT_EQ(readAll(path), spesometroExpectedBytes(QStringLiteral("spe_legal.spe")));

  SpesometroInput fewer = input;
  fewer.lists[size_t(Quadro::DF)].clear();
  EXPECT_TRUE(writeSpesometroFileIn(fewer, data()).done());
  EXPECT_TRUE(messages.shown().empty()) << "no question, no message: the window shows the outcome";
  EXPECT_EQ(readAll(path).size(), 6 * 1900);
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("00743110157-2014.spe")});
}

TEST_F(SpesometroFileWriterTest, RefusalsAndFailuresLeaveTheExistingFileAsItWas) {
  const SpesometroInput input = spesometroInputFromWork(QStringLiteral("spe_natural"));
  ASSERT_TRUE(writeSpesometroFileIn(input, data()).done());
  const QString path = folder() + QStringLiteral("/BNCLCU75C12L219V-2014.spe");
  const QByteArray before = readAll(path);
  ASSERT_EQ(before, spesometroExpectedBytes(QStringLiteral("spe_natural.spe")));

  // A wrong code in each column the file takes a fiscal code or VAT number from.
  struct Wrong {
    Quadro quadro;
    int row;
    int column;
    const char* text;
  };
  const Wrong wrongs[] = {
      {Quadro::FE, 0, 1, "01234567891"},      {Quadro::FE, 6, 2, "BNCLCU75C12L219A"},
      {Quadro::FR, 2, 1, "0987654321"},       {Quadro::NE, 1, 1, "01234567898"},
      {Quadro::NE, 10, 2, "RSSMRA85T10A562"}, {Quadro::NR, 0, 1, "X9876543217"},
      {Quadro::DF, 9, 1, "NRENNA80A41F205Z"},
  };
  SpesometroInput changed = input;
  changed.lists[size_t(Quadro::SE)].pop_back();  // would the file be written, it would differ
  for (const Wrong& w : wrongs) {
    SpesometroInput wrong = changed;
    wrong.lists[size_t(w.quadro)][size_t(w.row)].cells[size_t(w.column - 1)].text = QString::fromLatin1(w.text);
    const Outcome refused = writeSpesometroFileIn(wrong, data());
    EXPECT_TRUE(refused.refused()) << w.text;
    EXPECT_TRUE(refused.message.endsWith(QStringLiteral("Il file non viene generato."))) << refused.message.toStdString();
    EXPECT_EQ(readAll(path), before) << w.text;
  }
  SpesometroInput cover = changed;
  cover.cover.intermediaryFiscalCode = QStringLiteral("GLLPLA60M05H501");
  EXPECT_TRUE(writeSpesometroFileIn(cover, data()).refused());

  // A layout finding is a fault of the program: its first finding is shown, nothing written.
  const Outcome fault = saveTelematicFile(path, composeSpesometroFile(changed).value(), {{3, 90, QStringLiteral("prova")}});
  EXPECT_TRUE(fault.refused());
  EXPECT_EQ(fault.message, QStringLiteral("Riga 3, colonna 90: prova"));
  EXPECT_EQ(fault.title, QStringLiteral("Errore"));

  // A write that fails half way: a beep and what could not be written, the old file kept, no
  // temporary file left.
  const WholeFileWrite previous = setWholeFileWrite([](QIODevice& file, const QByteArray& bytes) -> qint64 {
    file.write(bytes.left(bytes.size() / 2));
    return -1;
  });
  const Outcome failed = writeSpesometroFileIn(changed, data());
  setWholeFileWrite(previous);
  EXPECT_TRUE(failed.refused());
  EXPECT_TRUE(failed.beep);
  EXPECT_EQ(failed.style, 48);
  EXPECT_EQ(failed.title, QStringLiteral("Errore"));
  EXPECT_EQ(failed.message, QStringLiteral("Impossibile scrivere il file ") + QDir::toNativeSeparators(path));

  // A folder that cannot be made: a file stands in its place.
  QTemporaryDir other;
  QFile blocker(other.path() + QStringLiteral("/Spesometro"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const Outcome noFolder = writeSpesometroFileIn(changed, other.path() + u'/');
  EXPECT_EQ(noFolder.title, QStringLiteral("Errore"));
  EXPECT_TRUE(noFolder.message.contains(QStringLiteral("Spesometro")));

  EXPECT_EQ(readAll(path), before);
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BNCLCU75C12L219V-2014.spe")});
  EXPECT_TRUE(messages.shown().empty());
}

// Run as a child of the test below: rewrites the file over and over from its input.
constexpr char kWriterFolder[] = "ZENFO_SPESOMETRO_WRITER_FOLDER";
constexpr char kWriterInput[] = "ZENFO_SPESOMETRO_WRITER_INPUT";

TEST(SpesometroFileWriterConcurrency, ReadersSeeOnlyWholeFilesWhileTwoProcessesRewriteIt) {
  if (qEnvironmentVariableIsSet(kWriterFolder)) {
    MessageScript messages;
    SpesometroInput input = spesometroInputFromWork(qEnvironmentVariable(kWriterInput));
    input.cover.fiscalCode = QStringLiteral("00743110157");  // both writers on one file
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(writeSpesometroFileIn(input, qEnvironmentVariable(kWriterFolder)).done());
    return;
  }
  QTemporaryDir dir;
  const QString data = dir.path() + u'/';
  QList<QProcessEnvironment> writers;
  for (const char* input : {"spe_natural", "spe_legal"}) {
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kWriterFolder), data);
    env.insert(QString::fromLatin1(kWriterInput), QString::fromLatin1(input));
    writers << env;
  }
  const int reads = readWhileRewritten(data + QStringLiteral("Spesometro/00743110157-2014.spe"),
                                       QStringLiteral("SpesometroFileWriterConcurrency.*"), writers,
                                       [](const QByteArray& bytes) {
                                         const QList<FixedFileFinding> findings = validateSpesometroFile(bytes);
                                         return findings.isEmpty() ? QString() : describeFixedFileFinding(findings.first());
                                       });
  EXPECT_GT(reads, 0);
}

} // namespace
} // namespace zenfo::test
