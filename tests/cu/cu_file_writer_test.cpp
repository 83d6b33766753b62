// Writing the telematic file: the file written whole, the overwrite question, refusals and
// failures leaving an existing file as it was.
#include "common/system_error_text.h"
#include "common/whole_file.h"
#include "cu/cu_file_check.h"
#include "cu/cu_file_writer.h"
#include "cu_file_fixture.h"
#include "support/message_script.h"
#include "support/rewrite_race.h"

#include <QDir>
#include <cerrno>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

// A file that cannot be opened reads as an empty array, so a missing file fails any comparison
// with non-empty expected bytes instead of stopping the test.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own temporary folder, removed with the fixture. The script records the
// messages shown and supplies the answers queued with answerNext.
class CuFileWriterTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // The trailing slash is part of the value, because the expected paths are made by plain joining:
  // data() + "CU2016/..." must land inside the folder.
  QString data() const { return dir.path() + u'/'; }
  MessageScript messages;
};

TEST_F(CuFileWriterTest, WritesTheFileInTheEditionFolderAndAsksBeforeReplacingIt) {
  const CuFileInput input = cuInputFromWorkFiles(QStringLiteral("cu2016_substitution"));
  const Outcome first = writeCuFileIn(CuEditionId::Cu2016, input, data());
  const QString path = data() + QStringLiteral("CU2016/RSSMRA85T10A562S.cur");
  ASSERT_TRUE(first.done());
  // A successful outcome carries the full path of the written file in its key.
  EXPECT_EQ(first.key, path);
  EXPECT_EQ(first.message, QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato."));
  EXPECT_EQ(first.style, 64);
  EXPECT_TRUE(messages.shown().empty());  // the window shows the outcome
  EXPECT_EQ(readAll(path), cuExpectedBytes(QStringLiteral("cu2016_substitution.cur")));

  // "NO" keeps the file, "SI" replaces it.
  CuFileInput changed = input;
  // One row fewer makes this input differ from the first, so the content on disk shows which of
  // the two writes took effect.
  changed.rows.removeLast();
  // The answer is queued before the call because the question is asked, and answered, while
  // writeCuFileIn runs.
  messages.answerNext(AnswerNo);
  const Outcome no = writeCuFileIn(CuEditionId::Cu2016, changed, data());
  // Declining counts as not done, yet it brings neither a text nor a beep: the user chose it, so
  // there is nothing to report.
  EXPECT_FALSE(no.done());
  EXPECT_TRUE(no.message.isEmpty());
  EXPECT_FALSE(no.beep);
  // The list holds exactly one message, which also shows that the first write, with no file in its
  // way, asked nothing.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{
                                  {QStringLiteral("Esiste già un file con lo stesso nome, sovrascrivere?"), 292, QString()}}));
  EXPECT_EQ(readAll(path), cuExpectedBytes(QStringLiteral("cu2016_substitution.cur")));

  messages.answerNext(AnswerYes);
  EXPECT_TRUE(writeCuFileIn(CuEditionId::Cu2016, changed, data()).done());
  EXPECT_EQ(readAll(path).size(), 5 * 1900);
  // Still a single name in the folder: the replacement took the old file's place and left no
  // second visible file beside it.
  EXPECT_EQ(QDir(data() + QStringLiteral("CU2016")).entryList(QDir::Files), QStringList{QStringLiteral("RSSMRA85T10A562S.cur")});
}

TEST_F(CuFileWriterTest, RefusalsAndFailuresLeaveTheExistingFileAsItWas) {
  const CuFileInput input = cuInputFromWorkFiles(QStringLiteral("cu2016_cancellation"));
  ASSERT_TRUE(writeCuFileIn(CuEditionId::Cu2016, input, data()).done());
  const QString path = cuFilePath(CuEditionId::Cu2016, input, data());
  // The snapshot is compared again at the end of the test, after every failing case has run.
  const QByteArray before = readAll(path);

  // A refusal asks nothing.
  CuFileInput refused = input;
  refused.cover.certificationDate = QStringLiteral("__/__/____");
  const Outcome check = writeCuFileIn(CuEditionId::Cu2016, refused, data());
  EXPECT_TRUE(check.refused());
  EXPECT_EQ(check.message, QStringLiteral("Non è stata inserita la data della certificazione"));
  // The file already exists here, so an empty list proves that the input is checked before the
  // overwrite question is reached.
  EXPECT_TRUE(messages.shown().empty());

  // A write that fails half way: the old file stays, no temporary file is left.
  const WholeFileWrite previous = setWholeFileWrite([](QIODevice& file, const QByteArray& bytes) -> qint64 {
    // Half of the bytes really go out before the failure is reported, so a writer working directly
    // on the target would leave it cut short.
    file.write(bytes.left(bytes.size() / 2));
    return -1;
  });
  // The target exists, so without a "SI" the call would end at the question and never reach the
  // failing write.
  messages.answerNext(AnswerYes);
  const Outcome failed = writeCuFileIn(CuEditionId::Cu2016, input, data());
  // The replacement function stays installed until it is set again. It is put back right after the
  // call, before any check, so that the later cases meet the normal write.
  setWholeFileWrite(previous);
  EXPECT_TRUE(failed.refused());
  EXPECT_TRUE(failed.beep);
  EXPECT_EQ(failed.title, QStringLiteral("Errore"));
  EXPECT_EQ(failed.style, 48);
  EXPECT_EQ(failed.message, QStringLiteral("Impossibile scrivere il file ") + QDir::toNativeSeparators(path));

  // A folder that cannot be made (a file stands in its place): why, and what to do.
  QTemporaryDir other;
  QFile blocker(other.path() + QStringLiteral("/CU2016"));
  // Opening for writing creates an empty file named CU2016, exactly where the edition folder would
  // have to be made.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const Outcome noFolder = writeCuFileIn(CuEditionId::Cu2016, input, other.path() + u'/');
  EXPECT_EQ(noFolder.title, QStringLiteral("Errore"));
  // The text has three parts: the folder in native separators, the system's reason for ENOTDIR,
  // and the advice to choose another folder.
  EXPECT_EQ(noFolder.message,
            QStringLiteral("Impossibile creare la cartella ") + QDir::toNativeSeparators(other.path() + QStringLiteral("/CU2016")) +
                QStringLiteral(": ") + systemErrorText(ENOTDIR) +
                QStringLiteral(". Scegliere un'altra cartella e ripetere l'operazione."));

  // A place the system will not write to (a folder stands where the file goes): told in
  // Italian with the path, never in the system's own words.
  QTemporaryDir locked;
  const QString lockedPath = cuFilePath(CuEditionId::Cu2016, input, locked.path() + u'/');
  // mkpath turns the whole path, the .cur name included, into folders. The name therefore exists,
  // and a "SI" is queued to get past the question to the write itself.
  ASSERT_TRUE(QDir().mkpath(lockedPath));
  messages.answerNext(AnswerYes);
  const Outcome unwritable = writeCuFileIn(CuEditionId::Cu2016, input, locked.path() + u'/');
  EXPECT_TRUE(unwritable.refused());
  EXPECT_EQ(unwritable.title, QStringLiteral("Errore"));
  EXPECT_EQ(unwritable.message, fileWriteFailure(lockedPath, EISDIR));
  EXPECT_TRUE(QFileInfo(lockedPath).isDir());

  EXPECT_EQ(readAll(path), before);
  // Hidden entries are listed too, so a leftover temporary file would be noticed even with a name
  // starting with a dot.
  EXPECT_EQ(QDir(data() + QStringLiteral("CU2016")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("00743110157.cur")});
}

} // namespace
} // namespace zenfo::test

namespace zenfo::test {
namespace {

// Run as a child of the test below: rewrites the file over and over, answering "SI".
constexpr char kWriterFolder[] = "ZENFO_CU_WRITER_FOLDER";
// The child has no arguments of its own: the folder variable marks it as a writer, and this one
// names the work files it loads.
constexpr char kWriterInput[] = "ZENFO_CU_WRITER_INPUT";

// One test plays two parts. Without the folder variable it is the parent, which starts the writers
// and reads; with it, it is a writer.
TEST(CuFileWriterConcurrency, RewritesAreSeenOnlyWhole) {
  if (qEnvironmentVariableIsSet(kWriterFolder)) {
    MessageScript messages;
    CuFileInput input = cuInputFromWorkFiles(qEnvironmentVariable(kWriterInput));
    input.cover.fiscalCode = QStringLiteral("00743110157");  // both writers on one file
    input.cover.surname.clear();
    input.cover.name = QStringLiteral("ALFA SRL");
    for (int i = 0; i < 40; ++i) {
      // One answer is queued for each pass, since the file normally exists already, from an
      // earlier pass or from the other writer.
      messages.answerNext(AnswerYes);
      ASSERT_TRUE(writeCuFileIn(CuEditionId::Cu2016, input, qEnvironmentVariable(kWriterFolder)).done());
    }
    // The return keeps a child out of the parent's part below, where it would start writers of its
    // own.
    return;
  }
  QTemporaryDir dir;
  const QString data = dir.path() + u'/';
  QList<QProcessEnvironment> writers;
  // Two different inputs go to the same path, so the content keeps changing under the reader.
  for (const char* input : {"cu2016_substitution", "cu2016_cancellation"}) {
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kWriterFolder), data);
    env.insert(QString::fromLatin1(kWriterInput), QString::fromLatin1(input));
    writers << env;
  }
  // The reader may meet either writer's version, so no fixed bytes can be expected. Each read is
  // validated as a complete telematic file instead: an empty string accepts it, otherwise the
  // first finding describes what is wrong.
  const int reads = readWhileRewritten(data + QStringLiteral("CU2016/00743110157.cur"),
                                       QStringLiteral("CuFileWriterConcurrency.RewritesAreSeenOnlyWhole"), writers,
                                       [](const QByteArray& bytes) {
                                         const QList<CuFileFinding> findings = validateCuFile(CuEditionId::Cu2016, bytes);
                                         return findings.isEmpty() ? QString() : describeCuFileFinding(findings.first());
                                       });
  // With no reads at all the validation would never have run, and the test would pass without
  // proving anything.
  EXPECT_GT(reads, 0);
}

} // namespace
} // namespace zenfo::test
