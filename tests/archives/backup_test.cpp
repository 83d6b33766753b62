// The backup window BACK1: what goes into the archive in each mode, what a backup records once
// it is in place, the refusals, and a failed write that leaves everything as it was.
#include "backup_fixture.h"

#include "archives/ui/BACK1.h"
#include "archives/backup_job.h"
#include "archives/program_file_names.h"
#include "common/data_file_images.h"
#include "common/archive_errors.h"
#include "common/whole_file.h"
#include "isam/snapshot.h"
#include "support/scoped_handler.h"
#include "support/scoped_home.h"

#include <cerrno>
#include <utility>
#include <vector>

namespace zenfo::test {
namespace {

// Drives the backup window through its controls and then reads the results back from disk: the zip
// entries, the boxes shown, the date in 2016AABK.DAT and the activity log. The company in use is
// AA, "Azienda modello", and "Rossi" is AB, so file names starting 2016aa or 2016ab tell whose
// files went into an archive. The date file reads 01/01/2016 after a failed backup and 15/05/2016
// after a successful one, which is how the tests tell whether a backup was recorded. The messages
// recorder keeps adding up boxes from one click to the next, so a test that clicks again clears it
// first, and an answer has to be queued before the click that asks for it.
class BackupWindowTest : public BackupTest {
 protected:
  // Points Dir1 at the test's own archive folder, so the archive lands where the tests look for
  // it. A test about the folder itself overwrites Dir1 afterwards.
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("BACK1", [] { return new BACK1; }, OpenMode::Child);
    activateWindow(w);
    w->setText("Dir1", archiveFolder());
    return w;
  }
  // Strips the folders and sorts, because the comparison with zipEntries depends on order. The
  // sort is case sensitive, so "2016AABK.DAT" comes before "2016aapc.ISD".
  static QStringList namesOf(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) out << QFileInfo(p).fileName();
    out.sort();
    return out;
  }
  // Path of the chart of AA for 2016 without an extension; callers append ".ISD", ".ISF" or ".ISM"
  // to reach one of its parts.
  static QString chartBase() {
    return QString::fromStdString(isam::canonicalPath(fileName("2016", "AA", "pc").toStdString()));
  }
  // Backs up the company in use and answers the one box shown.
  QString clickForOneBox() {
    // Drops whatever was shown before, so the counts below belong to this click alone.
    messages.clear();
    QPointer<Form> w = openWindow();
    click(*w, "command1");
    EXPECT_EQ(messages.shown().size(), 1u) << messages.prompts().join("|").toStdString();
    EXPECT_EQ(messages.beeps(), 1);
    // This makes the helper fit for backups that must fail: an archive under the default name
    // counts as an error here.
    EXPECT_FALSE(QFileInfo::exists(archiveFolder() + "Backup archivi Azienda modello 2016.zip"));
    // The count check above does not stop the test, so value(0) is used: with no box it gives an
    // empty string instead of reading past the end.
    return messages.prompts().value(0);
  }
  // Goes further than the open flags: it finds company AA and steps to a first VAT code, so a file
  // marked open but no longer readable fails too.
  static void expectStandingFilesOpen() {
    expectYearFilesInUseOpen();
    EXPECT_TRUE(workingContext().isOpen<CompanyRecord>());
    EXPECT_TRUE(workingContext().isOpen<VatCodeRecord>());
    EXPECT_TRUE(companies().find("AA"));
    EXPECT_EQ(vatCodeTable().rewind(), isam::Ok);
    EXPECT_TRUE(vatCodeTable().next());
  }
};

TEST_F(BackupWindowTest, ACompanyYearArchiveHoldsItsYearAndCompanyFilesWithTheWithholdingFile) {
  // Has the VAT codes file open before the backup starts, so the check at the end covers a file
  // that was in use while the archive was made.
  openInUse<VatCodeRecord>();
  QPointer<Form> w = openWindow();
  EXPECT_EQ(w->text("Combo1"), "Azienda modello");
  EXPECT_EQ(w->text("Combo2"), "2016");
  EXPECT_EQ(w->text("text1"), "Backup archivi Azienda modello 2016");
  EXPECT_TRUE(w->isChecked("check2"));
  EXPECT_FALSE(w->isChecked("Check3"));
  // The box starts ticked. Clearing it leaves the common files out, which the loop below confirms
  // for civa and dataz.
  w->setChecked("check2", false);
  click(*w, "command1");

  const QString zip = archiveFolder() + "Backup archivi Azienda modello 2016.zip";
  const QStringList entries = zipEntries(zip);
  EXPECT_EQ(entries, namesOf(companyYearFiles(DataPath, "2016", "AA")));
  // Spelled-out names pin entries by themselves; the comparison above would still pass if
  // companyYearFiles and the archive both lacked one of them.
  for (const char* name : {"2016aakra.ISD", "2016aakra.ISM", "2016aapc.ISD", "2016AABK.DAT", "2016AA--.isx", "aaba.ISD"})
    EXPECT_TRUE(entries.contains(QLatin1String(name))) << name;
  for (const QString& name : entries) {
    // Case is ignored because the data folder mixes both forms, as in 2016AABK.DAT and
    // 2016aapc.ISD.
    EXPECT_FALSE(name.startsWith("2016ab", Qt::CaseInsensitive)) << name.toStdString();
    EXPECT_FALSE(name.startsWith("civa") || name.startsWith("dataz")) << name.toStdString();
  }
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Operazione effettuata\nIl backup è stato salvato nel file " + zip, 64, ""}}));
  EXPECT_EQ(fileBytes(DataPath + "2016AABK.DAT"), "15/05/2016\r\n");
  EXPECT_TRUE(logText().contains("Effettuato backup Azienda modello\r\n"));
  // A successful backup leaves the window open, with the files in use still readable behind it.
  EXPECT_FALSE(isClosed(w));
  expectStandingFilesOpen();
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
}

TEST_F(BackupWindowTest, TheCommonFilesBoxAddsTheInstallationsCommonFilesToACompanyYear) {
  QPointer<Form> w = openWindow();
  ASSERT_TRUE(w->isChecked("check2"));
  click(*w, "command1");
  const QStringList entries = zipEntries(archiveFolder() + "Backup archivi Azienda modello 2016.zip");
  // The two lists are joined before namesOf sorts them, so the order in which the window gathers
  // them does not matter.
  EXPECT_EQ(entries, namesOf(companyYearFiles(DataPath, "2016", "AA") + commonFiles(DataPath)));
  for (const char* name : {"dataz.ISD", "civa.ISD", "cpag.ISD", "param.ISD", "parnot.ISM", "2016aapc.ISD"})
    EXPECT_TRUE(entries.contains(QLatin1String(name))) << name;
  EXPECT_FALSE(entries.contains("2016abpc.ISD"));
}

// Archives AB while AA stays in use. The files and the log line follow the company chosen in the
// list, while the backup date goes to the company in use.
TEST_F(BackupWindowTest, AnotherCompanysBackupStillDatesTheCompanyInUse) {
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  EXPECT_EQ(w->text("text1"), "Backup archivi Rossi 2016");
  click(*w, "command1");
  const QStringList entries = zipEntries(archiveFolder() + "Backup archivi Rossi 2016.zip");
  EXPECT_TRUE(entries.contains("2016abpc.ISD"));
  EXPECT_FALSE(entries.contains("2016aapc.ISD"));
  // The date is expected in AA's file even though no chart of AA is in this archive.
  EXPECT_EQ(fileBytes(DataPath + "2016AABK.DAT"), "15/05/2016\r\n");
  EXPECT_TRUE(logText().contains("Effettuato backup Rossi\r\n"));
  // The company in memory is checked after unloading, so a change made while the window closes
  // would show as well.
  w->unload();
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
}

// A date not written leaves the reminder at exit counting from the backup before: the backup
// stands, and the operator is told which file was not written.
TEST_F(BackupWindowTest, ABackupDateThatCannotBeWrittenIsTold) {
  // The name must be free before mkdir can take it, whether or not the date file exists at this
  // point.
  ASSERT_TRUE(!QFile::exists(DataPath + "2016AABK.DAT") || QFile::remove(DataPath + "2016AABK.DAT"));
  // A folder standing where the file should be makes the write fail with EISDIR, whatever
  // permissions the user running the tests has.
  ASSERT_TRUE(QDir(DataPath).mkdir("2016AABK.DAT"));
  QPointer<Form> w = openWindow();
  // 2016AABK.DAT is among AA's own year files, so choosing AB keeps the blocked name out of what
  // is archived and lets the backup itself succeed.
  choose(*w, "Combo1", "Rossi");
  click(*w, "command1");
  EXPECT_TRUE(zipEntries(archiveFolder() + "Backup archivi Rossi 2016.zip").contains("2016abpc.ISD"));
  // Two boxes in this order: the success with style 64, then the date failure with style 48. The
  // second does not replace the first.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Operazione effettuata\nIl backup è stato salvato nel file " +
                                                              archiveFolder() + "Backup archivi Rossi 2016.zip",
                                                          64, ""},
                                                         {fileWriteFailure(DataPath + "2016AABK.DAT", EISDIR), 48, ""}}));
  w->unload();
}

TEST_F(BackupWindowTest, AWholeDirectoryArchiveHoldsEveryKeyedFileButNoStrayFiles) {
  // Has the extension of a keyed file and still must stay out, so the extension alone does not
  // decide what is archived.
  writeFile("temppc.ISD");
  writeFile("www", "Azienda modello\r\n");
  QPointer<Form> w = openWindow();
  // Ticking the box replaces the proposed archive name, and the click on command1 then saves under
  // that new name.
  click(*w, "Check3");
  EXPECT_EQ(w->text("text1"), "Backup archivi directory Zenfo");
  click(*w, "command1");
  const QStringList entries = zipEntries(archiveFolder() + "Backup archivi directory Zenfo.zip");
  for (const char* name : {"dataz.ISD", "civa.ISM", "cpag.ISD", "2016aapc.ISD", "2016abpc.ISD", "2016aakra.ISF", "aaba.ISD",
                           "2016AA--.isx"})
    EXPECT_TRUE(entries.contains(QLatin1String(name))) << name;
  for (const char* name : {"2016AABK.DAT", "temppc.ISD", "www", "rr"}) EXPECT_FALSE(entries.contains(QLatin1String(name))) << name;
  // Unticking proposes a name again, this time without "archivi", unlike the one the window opens
  // with. The exact text matters because it becomes the file name.
  click(*w, "Check3");
  EXPECT_EQ(w->text("text1"), "Backup Azienda modello 2016");
}

// Files of a year the program does not work in stay out of the whole folder's archive, and the
// box that says it was made names them.
TEST_F(BackupWindowTest, AWholeDirectoryArchiveNamesTheFilesOfYearsItCannotHold) {
  // 2051 and 1989 lie one year outside each end of the range 1990 to 2050, so a limit moved by one
  // would show here.
  writeFile("2051aapc.ISD");
  writeFile("1989abct.ISM");
  QPointer<Form> w = openWindow();
  click(*w, "Check3");
  click(*w, "command1");
  const QStringList entries = zipEntries(archiveFolder() + "Backup archivi directory Zenfo.zip");
  EXPECT_TRUE(entries.contains("2016aapc.ISD"));
  EXPECT_FALSE(entries.contains("2051aapc.ISD"));
  // The skipped files are part of the success box, not a second warning, and 1989 is listed first
  // although 2051 was written first.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Operazione effettuata\nIl backup è stato salvato nel file " +
                                                              archiveFolder() + "Backup archivi directory Zenfo.zip" +
                                                              "\nNon sono stati salvati, perché di "
                                                          "anni che il programma non gestisce (dal 1990 al 2050): "
                                                          "1989abct.ISM, 2051aapc.ISD",
                                                          64, ""}}));
}

// Tests the refusal at two levels: checkBackupChoice called directly for each case, then one bad
// name through the window to see the box and the focus.
TEST_F(BackupWindowTest, RefusedChoicesWriteNothing) {
  struct Case {
    QString company, year, name;
    // An empty list means the choice is refused without any text, as for a blank company or a
    // blank archive name.
    QStringList prompts;
    int beeps;
  };
  const QString forbidden = "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \"";
  // Two blanks, then three names with a forbidden character: the dots in "Alfa S.r.l", a slash and
  // a double quote.
  for (const Case& c : std::vector<Case>{{"", "2016", "Nome", {}, 1},
                                         {"Azienda modello", "2016", "", {}, 1},
                                         {"Azienda modello", "2016", "Alfa S.r.l", {forbidden}, 1},
                                         {"Azienda modello", "2016", "a/b", {forbidden}, 1},
                                         {"Azienda modello", "2016", "a\"b", {forbidden}, 1}}) {
    messages.clear();
    const Outcome outcome = checkBackupChoice({c.company, c.year, c.name, archiveFolder(), false});
    EXPECT_FALSE(outcome.done()) << c.name.toStdString();
    // Turns an empty message into an empty list, so silent refusals and those with a text go
    // through one comparison.
    EXPECT_EQ(outcome.message.isEmpty() ? QStringList{} : QStringList{outcome.message}, c.prompts);
  }
  QPointer<Form> w = openWindow();
  w->setText("text1", "Alfa S.r.l");
  click(*w, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{forbidden, 48, "Errore"}}));
  // The focus goes back to the name box, where the operator has to correct the text.
  EXPECT_EQ(focusedControl(*w), "text1");
  EXPECT_TRUE(QDir(archiveFolder()).isEmpty());
}

TEST_F(BackupWindowTest, AFailedWriteKeepsThePreviousArchiveAndTheBackupDate) {
  const QString zip = archiveFolder() + "Backup archivi Azienda modello 2016.zip";
  // An older archive at the very path the backup writes to. Its single entry differs from what a
  // new backup would hold, so comparing bytes reveals any replacement.
  makeZip(zip, {{"2016aact.ISD", "vecchio"}});
  const QByteArray before = fileBytes(zip);
  const QString logBefore = logText();
  setBackupWriteFaultForTests(ENOSPC);
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"Il backup non è stato effettuato\n" + fileWriteFailure(zip, ENOSPC), 48, ""}}));
  EXPECT_EQ(fileBytes(zip), before);
  // Hidden files are listed too, so a partly written file left beside the archive would fail the
  // test even under a name starting with a dot.
  EXPECT_EQ(QDir(archiveFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(zip).fileName()});
  EXPECT_EQ(fileBytes(DataPath + "2016AABK.DAT"), "01/01/2016\r\n");
  EXPECT_EQ(logText(), logBefore);
  expectYearFilesInUseOpen();
}

// A disk that fills while the files are copied: the box says the copy could not be written for
// a full disk and what to do, not that a file cannot be read; it is the only box.
TEST_F(BackupWindowTest, AFullDiskIsToldAsSuchInOneBox) {
  const QString zip = archiveFolder() + "Backup archivi Azienda modello 2016.zip";
  // Stands in for the write used while copying keyed files and fails as the system call does: -1
  // with errno set to ENOSPC.
  isam::detail::setCopyWrite([](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  });
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  // Put back before the checks, because the ASSERT below leaves the test at once and would
  // otherwise carry the failing write into later tests.
  isam::detail::setCopyWrite({});
  // Stops here on a wrong count, since the next line takes the first box by index.
  ASSERT_EQ(messages.shown().size(), 1u) << messages.prompts().join("|").toStdString();
  const ShownMessage& box = messages.shown()[0];
  EXPECT_EQ(box.style, 48);
  // The start and the end of the text are checked but not the file name between them, so the test
  // does not depend on which file is copied first.
  EXPECT_TRUE(box.prompt.startsWith("Il backup non è stato effettuato\nIl file \"" + DataPath)) << box.prompt.toStdString();
  EXPECT_TRUE(box.prompt.endsWith("\" non può essere copiato. " + archiveFailureReason(isam::DiskFull)))
      << box.prompt.toStdString();
  EXPECT_FALSE(QFileInfo::exists(zip));
  EXPECT_EQ(fileBytes(DataPath + "2016AABK.DAT"), "01/01/2016\r\n");
  expectStandingFilesOpen();
}

// A chart missing, or damaged where every open reads it: the backup says which file and why in
// its box, the only one; the chart failing again as the standing files open after it goes to the
// activity log.
TEST_F(BackupWindowTest, AChartMissingIsToldInOneBox) {
  // With all three parts gone, the box is expected to name the .ISD one.
  for (const char* extension : {".ISD", ".ISF", ".ISM"}) QFile::remove(chartBase() + extension);
  const QString box = clickForOneBox();
  EXPECT_EQ(box, "Il backup non è stato effettuato\nIl file \"" + chartBase() + ".ISD\" non può essere copiato. " +
                     archiveFailureReason(isam::FileMissing));
}

TEST_F(BackupWindowTest, AChartWithADamagedFirstPageIsToldInOneBox) {
  {
    // The inner block closes the file, so the changed bytes are on disk before the backup opens
    // it.
    QFile chart(chartBase() + ".ISD");
    ASSERT_TRUE(chart.open(QIODevice::ReadWrite));
    // Overwrites 32 bytes from offset 120. ReadWrite does not truncate, so the rest of the file
    // stays as it was.
    ASSERT_TRUE(chart.seek(120));
    ASSERT_EQ(chart.write(QByteArray(32, '\x5a')), 32);
  }
  const QString logBefore = logText();
  const QString box = clickForOneBox();
  EXPECT_EQ(box, "Il backup non è stato effettuato\nIl file \"" + chartBase() + ".ISD\" non può essere copiato. " +
                     archiveFailureReason(isam::Corrupt));
  // Looks just at what was logged after logBefore, so an older line with the same text cannot
  // satisfy the check.
  EXPECT_TRUE(logText().mid(logBefore.size()).contains("Errore:  20 Operazione: apertura file Archivio: piano conti"))
      << logText().toStdString();
}

// A missing folder is made only once the operator says so; one that cannot be made is told with
// the system's reason and what to do, and leaves nothing made.
TEST_F(BackupWindowTest, AMissingFolderIsMadeOnceAskedAndOneThatCannotBeIsToldWhy) {
  QPointer<Form> w = openWindow();
  // Two levels are missing, "manca" and "ancora" inside it, so the later checks on "manca" also
  // catch a path made halfway.
  w->setText("Dir1", archiveFolder() + "manca/ancora/");
  const QString asked = "La cartella " + archiveFolder() + "manca/ancora non esiste: crearla?";
  messages.answerNext(AnswerNo);
  click(*w, "command1");
  // Answering no ends the operation with the question as the single box; no failure is reported.
  EXPECT_EQ(messages.prompts(), QStringList{asked});
  EXPECT_FALSE(QFileInfo::exists(archiveFolder() + "manca"));

  messages.clear();
  {
    // Fails the folder step with EACCES and lets the other steps through with 0. The handler lasts
    // as long as this block, so the third attempt below meets no fault.
    ScopedHandler refuse{setWholeFileFault, [](WholeFileStep step, const QString&) {
                           return step == WholeFileStep::Folder ? EACCES : 0;
                         }};
    messages.answerNext(AnswerYes);
    click(*w, "command1");
  }
  EXPECT_EQ(messages.prompts(),
            (QStringList{asked, "Il backup non è stato effettuato\nImpossibile creare la cartella " + archiveFolder() +
                                    "manca/ancora: permesso negato. Controllare che nella cartella si possa scrivere, o "
                                    "sceglierne un'altra, e ripetere l'operazione."}));
  EXPECT_FALSE(QFileInfo::exists(archiveFolder() + "manca"));
  EXPECT_EQ(fileBytes(DataPath + "2016AABK.DAT"), "01/01/2016\r\n");

  messages.clear();
  messages.answerNext(AnswerYes);
  // Same folder and same answer with the fault gone: both levels are made and the archive is
  // written inside.
  click(*w, "command1");
  const QString zip = archiveFolder() + "manca/ancora/Backup archivi Azienda modello 2016.zip";
  EXPECT_EQ(messages.prompts(), (QStringList{asked, "Operazione effettuata\nIl backup è stato salvato nel file " + zip}));
  EXPECT_TRUE(QFileInfo::exists(zip));
}

// The folder typed as the operator means it: "~" and a folder without a path are in the home
// folder, never in the data folder the program works in; a drive letter names no drive here.
TEST_F(BackupWindowTest, ATypedFolderIsTakenAsMeantAndTheBoxSaysWhereTheArchiveWent) {
  const QString home = archiveFolder() + "casa";
  ASSERT_TRUE(QDir().mkpath(home + "/Salvataggi"));
  const ScopedHome homeFolder(home);
  const QString name = "/Backup archivi Azienda modello 2016.zip";
  QPointer<Form> w = openWindow();
  // With the home folder set to "casa", both "~/Salvataggi" and "Salvataggi" lead to
  // casa/Salvataggi, and an empty folder leads to casa itself.
  for (const auto& [typed, zip] : std::vector<std::pair<QString, QString>>{{"~/Salvataggi", home + "/Salvataggi" + name},
                                                                          {"Salvataggi", home + "/Salvataggi" + name},
                                                                          {"", home + name}}) {
    SCOPED_TRACE(typed.toStdString());
    messages.clear();
    w->setText("Dir1", typed);
    click(*w, "command1");
    EXPECT_EQ(messages.prompts(), QStringList{"Operazione effettuata\nIl backup è stato salvato nel file " + zip});
    // The first two cases share one path, so a zip left behind could pass for the second one's
    // result. A successful removal also proves that the archive was there.
    EXPECT_TRUE(QFile::remove(zip));
  }
  messages.clear();
  // Taken before the click because "E:\Backup" could be an ordinary relative name on a system
  // without drive letters; an entry made from it in the data folder would change this list.
  const QStringList dataFolder = QDir(DataPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  w->setText("Dir1", "E:\\Backup");
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Il backup non è stato effettuato\nL'unità E: non c'è su questo computer. "
                                            "Indicare il percorso completo di una cartella (per esempio ~/Backup) e "
                                            "ripetere l'operazione."});
  EXPECT_EQ(QDir(DataPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), dataFolder);
}

// A slash is added to "/srv/arch" and not doubled after "/srv/arch/". An empty folder gives plain
// "B.zip", since a slash there would point to the root.
TEST(backupArchivePath, PutsASeparatorOnlyWhereNeeded) {
  EXPECT_EQ(backupArchivePath("/srv/arch", "B"), "/srv/arch/B.zip");
  EXPECT_EQ(backupArchivePath("/srv/arch/", "B"), "/srv/arch/B.zip");
  EXPECT_EQ(backupArchivePath("", "B"), "B.zip");
}

} // namespace
} // namespace zenfo::test
