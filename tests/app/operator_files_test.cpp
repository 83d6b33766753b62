// Every file the program writes for the operator (a print kept as PDF, a PDF printer's file, a
// telematic file, a label layout, a scanned page, a backup archive) is said to be saved only once
// it is whole on the disk: its bytes synced before it takes its name, its folder synced after.
// A full disk that refuses the bytes at the sync, or a folder nobody may write in, is told with
// its reason and what to do, and leaves the file of that name as it was.
#include "archives/backup_archive.h"
#include "common/system_error_text.h"
#include "common/telematic/telematic_file.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/whole_file.h"
#include "office/ui/page_image_writer.h"
#include "reports/label_layout.h"
#include "support/report_test.h"
#include "support/scoped_handler.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>

#include <cerrno>
#include <functional>

namespace zenfo::test {
namespace {

ReportDocument oneLineDocument() {
  ReportDocument document;
  ReportPage page;
  page.lines.append({QStringLiteral("REGISTRO IVA VENDITE"), {QStringLiteral("Courier New"), 10, false}, 10, 10, 190});
  document.pages.append(page);
  return document;
}

// One place that writes a file for the operator: it writes `path` and answers whether it said
// the file was saved, with what the operator was told of a failure in `told`. An archive library
// makes its own staged file; the rest are made as every other file is.
struct Writer {
  const char* what;
  QString name;
  std::function<bool(const QString& path, QString& told)> write;
  bool stagedByItself = false;
};

class OperatorFilesTest : public ReportPrinterTest {
 protected:
  QStringList folderEntries() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
  QString folder() const { return file(QStringLiteral("uscita")); }

  std::vector<Writer> writers() {
    return {
        {"a PDF file", "stampa.pdf",
         [](const QString& path, QString& told) { return writeReportPdf(oneLineDocument(), path, told); }},
        {"a printer that prints into a file", "stampante.pdf",
         [this](const QString& path, QString& told) {
           QPrinter printer(QPrinter::HighResolution);
           printer.setOutputFormat(QPrinter::PdfFormat);
           printer.setOutputFileName(path);
           messages.clear();
           const bool printed = printReportOnChosenPrinter(oneLineDocument(), printer);
           told = messages.prompts().join(u'\n');
           return printed;
         }},
        {"a telematic file", "TELEMATICO.txt",
         [](const QString& path, QString& told) {
           const Outcome outcome = saveTelematicFile(path, QByteArray(1900, 'A') + "\r\n", {});
           told = outcome.message;
           return outcome.done();
         }},
        {"a label layout", "fogli.eti",
         [](const QString& path, QString& told) { return writeLabelLayoutFile(path, LabelLayout{}, told); }},
        {"a scanned page", "pagina.jpg",
         [](const QString& path, QString& told) {
           QImage page(40, 30, QImage::Format_RGB32);
           page.fill(Qt::white);
           return writePageImage(page, path, 1, told);
         }},
        {"a backup archive", "copia.zip",
         [this](const QString& path, QString& told) {
           QFile source(file(QStringLiteral("2016aapc.ISD")));
           if (!source.open(QIODevice::WriteOnly) || source.write("dati") != 4) return false;
           source.close();
           return writeBackupArchive(path, {source.fileName()}, {}, nullptr, &told) == BackupDone;
         },
         true},
    };
  }
};

TEST_F(OperatorFilesTest, EachFileIsSyncedBeforeItTakesItsNameAndItsFolderAfter) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const QString path = folder() + u'/' + writer.name;
    std::vector<std::pair<WholeFileStep, bool>> steps;  // each step with whether the file had its name
    ScopedHandler fault{setWholeFileFault, [&](WholeFileStep step, const QString& at) {
                          if (at == path) steps.emplace_back(step, QFile::exists(path));
                          return 0;
                        }};
    ASSERT_TRUE(QDir().mkpath(folder()));
    QString told;
    EXPECT_TRUE(writer.write(path, told)) << told.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0);
    std::vector<std::pair<WholeFileStep, bool>> expected{{WholeFileStep::Sync, false}, {WholeFileStep::FolderSync, true}};
    if (!writer.stagedByItself) expected.insert(expected.begin(), {WholeFileStep::Create, false});
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(folderEntries(), QStringList{writer.name});
    ASSERT_TRUE(QFile::remove(path));
  }
}

TEST_F(OperatorFilesTest, AFullDiskOrAFolderThatRefusesTheFileIsToldAndKeepsTheFileOfThatName) {
  struct Fault {
    const char* what;
    WholeFileStep step;
    int error;
    const char* whatToDo;
  };
  for (const Fault& fault : {Fault{"full disk", WholeFileStep::Sync, ENOSPC, "Liberare spazio sul disco"},
                             Fault{"read-only folder", WholeFileStep::Create, EACCES, "si possa scrivere"},
                             Fault{"read-only disk", WholeFileStep::Create, EROFS, "si possa scrivere"}}) {
    for (const Writer& writer : writers()) {
      if (writer.stagedByItself && fault.step == WholeFileStep::Create) continue;
      SCOPED_TRACE(std::string(fault.what) + ", " + writer.what);
      const QString path = folder() + u'/' + writer.name;
      ASSERT_TRUE(QDir().mkpath(folder()));
      QFile earlier(path);
      ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("vecchio") == 7);
      earlier.close();
      ScopedHandler refuse{setWholeFileFault, [&](WholeFileStep step, const QString& at) {
                             return step == fault.step && at == path ? fault.error : 0;
                           }};
      QString told;
      EXPECT_FALSE(writer.write(path, told));
      EXPECT_TRUE(told.contains(fileWriteFailure(path, fault.error))) << told.toStdString();
      EXPECT_TRUE(told.contains(QLatin1String(fault.whatToDo))) << told.toStdString();
      QFile kept(path);
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      EXPECT_EQ(kept.readAll(), "vecchio");
      EXPECT_EQ(folderEntries(), QStringList{writer.name});
      ASSERT_TRUE(QFile::remove(path));
    }
  }
}

// The folder synced after the rename is what keeps the file's name through a power cut: a file
// whose folder could not be synced is not said to be saved, though it is whole.
TEST_F(OperatorFilesTest, AFolderThatCannotBeSyncedIsNoSave) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const QString path = folder() + u'/' + writer.name;
    ASSERT_TRUE(QDir().mkpath(folder()));
    ScopedHandler refuse{setWholeFileFault, [&](WholeFileStep step, const QString&) {
                           return step == WholeFileStep::FolderSync ? EIO : 0;
                         }};
    QString told;
    EXPECT_FALSE(writer.write(path, told));
    EXPECT_TRUE(told.contains(fileWriteFailure(path, EIO))) << told.toStdString();
    QFile::remove(path);
  }
}

// "Registro iva vendite" and every direct print without a printer: on a full disk the operator
// reads that the print was not saved, why and what to do, and no empty PDF is left in Temp.
TEST_F(OperatorFilesTest, ADirectPrintWithoutAPrinterOnAFullDiskIsNotSaidSaved) {
  setPrinterOutputFileForTests({});
  setNoPrinterForTests(true);
  ScopedHandler full{setWholeFileFault, [](WholeFileStep step, const QString&) {
                       return step == WholeFileStep::Sync ? ENOSPC : 0;
                     }};
  const int jobs = printJobsForTests();
  EXPECT_FALSE(printReportOnCurrentPrinter(oneLineDocument()));
  EXPECT_EQ(printJobsForTests(), jobs);
  ASSERT_EQ(messages.shown().size(), 1u);
  const ShownMessage& box = messages.shown()[0];
  EXPECT_EQ(box.style, 16);
  EXPECT_TRUE(box.prompt.startsWith("Nessuna stampante installata: la stampa non è stata salvata.\n"))
      << box.prompt.toStdString();
  EXPECT_TRUE(box.prompt.contains(": " + systemErrorText(ENOSPC) + ". Liberare spazio sul disco"))
      << box.prompt.toStdString();
  EXPECT_EQ(QDir(file(QStringLiteral("Temp"))).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace
} // namespace zenfo::test
