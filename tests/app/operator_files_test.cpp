// Every file the program writes for the operator (a print kept as PDF, a PDF printer's file, a
// telematic file, a label layout, a scanned page, a backup archive, the sales export) is said to
// be saved only once it is whole on the disk: its bytes synced before it takes its name, its
// folder synced after. A full disk that refuses the bytes at the sync, a folder nobody may write
// in, or one that cannot be made, is told with its reason and what to do, and leaves the file of
// that name as it was, and no folder the save made; a missing folder is made. A save killed
// half-way leaves a staged file that the next save into that folder, or the next start, removes.
// A path the operator typed for a PDF, a label layout or a backup leads where its full path says,
// and the box names it.
#include "archives/backup_archive.h"
#include "common/system_error_text.h"
#include "common/globals.h"
#include "common/startup_services.h"
#include "common/telematic/telematic_file.h"
#include "common/typed_path.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/whole_file.h"
#include "office/ui/page_image_writer.h"
#include "reports/label_layout.h"
#include "spesometro/sales_export.h"
#include "support/other_process.h"
#include "support/report_test.h"
#include "support/scoped_handler.h"
#include "support/scoped_home.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
// the file was saved, with what the operator was told in `told` (a failure, or a notice beside
// the save). `name` is where it writes in the test's output folder, or in the data folder.
// `aimed`: the operator types where it goes.
struct Writer {
  const char* what;
  QString name;
  std::function<bool(const QString& path, QString& told)> write;
  bool inDataFolder = false;
  bool aimed = false;
};

class OperatorFilesTest : public ReportPrinterTest {
 protected:
  // A folder the operator chose, outside the data folder.
  QString outputFolder() const { return chosen_.path() + QStringLiteral("/uscita"); }
  QString pathOf(const Writer& writer) const {
    return writer.inDataFolder ? file(writer.name) : outputFolder() + u'/' + writer.name;
  }
  static QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
  static QStringList entriesBeside(const QString& path) {
    return QDir(folderOf(path)).entryList(QDir::Files | QDir::Hidden);
  }
  static void putEarlierFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(folderOf(path)));
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("vecchio") == 7);
    earlier.close();
    ageFile(path);
  }
  // A file last changed an hour ago: a killed save's, long stopped.
  static void ageFile(const QString& path) {
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, AT_SYMLINK_NOFOLLOW), 0);
  }
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illeggibile)");
  }

  std::vector<Writer> writers() {
    return {
        {"a PDF file (Crea PDF)", "stampa.pdf",
         [](const QString& path, QString& told) { return writeReportPdf(oneLineDocument(), path, told); }, false,
         true},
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
           told = outcome.style == 64 ? QString() : outcome.message;
           return outcome.done();
         }},
        {"a label layout", "fogli.eti",
         [](const QString& path, QString& told) { return writeLabelLayoutFile(path, LabelLayout{}, told); }, false,
         true},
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
         false, true},
        {"the sales export", "Temp/DatiFattureVendita.txt",
         [](const QString&, QString& told) {
           const Outcome outcome = writeSalesExportFile(SalesExportFile::Text, {});
           told = outcome.style == 64 ? QString() : outcome.message;
           return outcome.done();
         },
         true},
    };
  }
 private:
  QTemporaryDir chosen_;
};

TEST_F(OperatorFilesTest, EachFileIsSyncedBeforeItTakesItsNameAndItsFolderAfter) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const QString path = pathOf(writer);
    std::vector<std::pair<WholeFileStep, bool>> steps;  // each step with whether the file had its name
    ScopedHandler fault{setWholeFileFault, [&](WholeFileStep step, const QString& at) {
                          if (at == path) steps.emplace_back(step, QFile::exists(path));
                          return 0;
                        }};
    ASSERT_TRUE(QDir().mkpath(folderOf(path)));
    QString told;
    EXPECT_TRUE(writer.write(path, told)) << told.toStdString();
    EXPECT_EQ(told, QString());
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_EQ(steps, (std::vector<std::pair<WholeFileStep, bool>>{
                         {WholeFileStep::Create, false}, {WholeFileStep::Sync, false}, {WholeFileStep::FolderSync, true}}));
    EXPECT_EQ(entriesBeside(path), QStringList{QFileInfo(path).fileName()});
    ASSERT_TRUE(QFile::remove(path));
  }
}

TEST_F(OperatorFilesTest, AFullDiskOrAFolderThatRefusesTheFileIsToldAndKeepsTheFileOfThatName) {
  // `inMissingFolder`: the save makes the file's folder first. `otherFolder`: the operator is told
  // they may choose another folder, which they may only where they chose it (not in the program's
  // own folders, Temp among them).
  struct Fault {
    const char* what;
    WholeFileStep step;
    int error;
    QString (*failure)(const QString& path, int error);
    const char* whatToDo;
    bool inMissingFolder = false;
    bool otherFolder = false;
  };
  const auto fileFailure = [](const QString& path, int error) { return fileWriteFailure(path, error); };
  const auto folderFailure = [](const QString& path, int error) {
    return "Impossibile creare la cartella " + folderOf(path) + ": " + systemErrorText(error) + ". ";
  };
  for (const Fault& fault :
       {Fault{"full disk", WholeFileStep::Sync, ENOSPC, fileFailure, "Liberare spazio sul disco"},
        Fault{"full disk, in a folder the save made", WholeFileStep::Sync, ENOSPC, fileFailure,
              "Liberare spazio sul disco", true},
        Fault{"read-only folder", WholeFileStep::Create, EACCES, fileFailure, "si possa scrivere", false, true},
        Fault{"read-only disk", WholeFileStep::Create, EROFS, fileFailure, "si possa scrivere", false, true},
        Fault{"a folder that cannot be made in one nobody may write in", WholeFileStep::Folder, EACCES, folderFailure,
              "si possa scrivere", true, true},
        Fault{"a folder that cannot be made on a full disk", WholeFileStep::Folder, ENOSPC, folderFailure,
              "Liberare spazio sul disco", true}}) {
    for (const Writer& writer : writers()) {
      SCOPED_TRACE(std::string(fault.what) + ", " + writer.what);
      const QString path = pathOf(writer);
      const bool folderMade = !fault.inMissingFolder;
      if (folderMade)
        putEarlierFile(path);
      else
        ASSERT_TRUE(QDir(folderOf(path)).removeRecursively());
      ScopedHandler refuse{setWholeFileFault, [&](WholeFileStep step, const QString& at) {
                             return step == fault.step && at == path ? fault.error : 0;
                           }};
      QString told;
      EXPECT_FALSE(writer.write(path, told));
      EXPECT_EQ(told.count(fault.failure(path, fault.error)), 1) << told.toStdString();
      EXPECT_TRUE(told.contains(QLatin1String(fault.whatToDo))) << told.toStdString();
      EXPECT_EQ(told.contains("o sceglierne un'altra"), fault.otherFolder && !writer.inDataFolder) << told.toStdString();
      if (folderMade) {
        EXPECT_EQ(bytesOf(path), "vecchio");
        EXPECT_EQ(entriesBeside(path), QStringList{QFileInfo(path).fileName()});
        ASSERT_TRUE(QFile::remove(path));
      } else {
        EXPECT_FALSE(QFileInfo::exists(folderOf(path)));
      }
    }
  }
}

TEST_F(OperatorFilesTest, AMissingFolderIsMade) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const QString path = pathOf(writer);
    ASSERT_TRUE(QDir(folderOf(path)).removeRecursively());
    QString told;
    EXPECT_TRUE(writer.write(path, told)) << told.toStdString();
    EXPECT_EQ(told, QString());
    EXPECT_EQ(entriesBeside(path), QStringList{QFileInfo(path).fileName()});
  }
}

// Once renamed the file stands whole under its name: a folder that cannot be synced after the
// rename leaves the new file there, and the operator reads it is saved, but that the disk did not
// confirm it, why and what to do.
TEST_F(OperatorFilesTest, AFolderThatCannotBeSyncedAfterTheRenameIsSavedButNotConfirmed) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const QString path = pathOf(writer);
    putEarlierFile(path);
    ScopedHandler refuse{setWholeFileFault, [&](WholeFileStep step, const QString&) {
                           return step == WholeFileStep::FolderSync ? EIO : 0;
                         }};
    QString told;
    EXPECT_TRUE(writer.write(path, told));
    EXPECT_TRUE(told.contains("Il file " + path + " è stato salvato, ma il disco non ha confermato di averlo registrato: " +
                              systemErrorText(EIO) + ". Controllare il disco"))
        << told.toStdString();
    // Saved is saved: nothing to do again.
    EXPECT_FALSE(told.contains("ripetere")) << told.toStdString();
    EXPECT_NE(bytesOf(path), "vecchio");
    EXPECT_EQ(entriesBeside(path), QStringList{QFileInfo(path).fileName()});
    ASSERT_TRUE(QFile::remove(path));
  }
}

// A save killed between its staged file and the rename leaves the staged file beside the earlier
// one; the next save into that folder removes it, and those of other names (every print has a
// name of its own). A staged file a live save holds stays.
TEST_F(OperatorFilesTest, AStagedFileAKilledSaveLeftGoesWithTheNextSaveIntoItsFolder) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const QString path = pathOf(writer);
    putEarlierFile(path);
    const pid_t killed = runElsewhere([&] {
      ScopedHandler kill{setWholeFileFault, [](WholeFileStep step, const QString&) -> int {
                           if (step == WholeFileStep::Sync) ::_exit(7);
                           return 0;
                         }};
      QString told;
      return writer.write(path, told) ? 0 : 1;
    });
    ASSERT_EQ(exitCodeOf(killed), 7);
    const QString name = QFileInfo(path).fileName();
    QStringList left = entriesBeside(path);
    left.removeIf([&](const QString& entry) { return !entry.startsWith(name + '.') || !isStagedFileName(entry); });
    ASSERT_EQ(left.size(), 1) << entriesBeside(path).join(' ').toStdString();
    EXPECT_EQ(bytesOf(path), "vecchio");
    // Just left, it may be a colleague's save under way on a share that carries no locks: the
    // next save leaves it; once it stopped changing long ago, it goes.
    {
      QString told;
      ASSERT_TRUE(writer.write(path, told)) << told.toStdString();
      EXPECT_TRUE(QFileInfo::exists(QFileInfo(path).dir().filePath(left.front())));
      ASSERT_TRUE(QFile::remove(path));
      putEarlierFile(path);
    }
    ageFile(QFileInfo(path).dir().filePath(left.front()));
    // A live save's staged file of the same name, locked as long as it is written.
    const QString live = stagedNameFor(path);
    const int held = ::open(QFile::encodeName(live).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // What a killed print of another name left.
    const QString otherName = stagedNameFor(folderOf(path) + "/Stampa 09-30-00.pdf");
    putEarlierFile(otherName);
    QString told;
    EXPECT_TRUE(writer.write(path, told)) << told.toStdString();
    EXPECT_EQ(entriesBeside(path), (QStringList{name, QFileInfo(live).fileName()}));
    EXPECT_FALSE(QFileInfo::exists(otherName));
    ::close(held);
    ASSERT_TRUE(QFile::remove(live));
    ASSERT_TRUE(QFile::remove(path));
  }
}

// Another save into the same folder sweeps it while a file is about to take its name: every
// writer's staged file is still its own, locked, and the save ends saved (an archive library that
// wrote a file of its own over the staged one would leave it unlocked to that sweep).
TEST_F(OperatorFilesTest, AStagedFileIsLockedUntilItTakesItsName) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const QString path = pathOf(writer);
    ScopedHandler sweep{setWholeFileFault, [&](WholeFileStep step, const QString&) -> int {
                          if (step == WholeFileStep::Sync) sweepStagedFiles(folderOf(path));
                          return 0;
                        }};
    QString told;
    EXPECT_TRUE(writer.write(path, told)) << told.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0);
    ASSERT_TRUE(QFile::remove(path));
  }
}

// A print killed at its sync in Temp leaves a staged file no later print would ever share a name
// with: the next start removes it there and in the data folder, and keeps one a live save holds.
TEST_F(OperatorFilesTest, TheNextStartRemovesTheStagedFilesKilledSavesLeft) {
  const QStringList left = {stagedNameFor(file("Temp/Stampa 08-15-02.pdf")), stagedNameFor(file("www"))};
  for (const QString& staged : left) putEarlierFile(staged);
  const QString live = stagedNameFor(file("Temp/Stampa 08-16-40.pdf"));
  putEarlierFile(live);
  const int held = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  MakeDataFolders();
  for (const QString& staged : left) EXPECT_FALSE(QFileInfo::exists(staged)) << staged.toStdString();
  EXPECT_TRUE(QFileInfo::exists(live));
  ::close(held);
}

// "parziale" is an ordinary word: a save into a folder and a start remove only what a killed save
// staged there, a plain file of the program's own shape, and leave every file of the operator or
// of another program, whatever its name; a pipe named like a staged file is never opened so as to
// wait on it (the save and the start run where a hang ends by an alarm).
TEST_F(OperatorFilesTest, ASaveOrAStartRemovesOnlyWhatAKilledSaveStaged) {
  const QString folder = file("Temp");
  const QString target = folder + "/stampa.pdf";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QStringList operators = {"x.parziale-marzo.pdf", "a.parziale-b.ods", "Bilancio 2025.parziale-bozza.ods",
                                 ".~lock.a.ods#", "a.ods~", "stampa.pdf.part", "stampa.pdf.parziale-"};
  for (const QString& name : operators) putEarlierFile(folder + '/' + name);
  // Names of the staged shape that are not plain files of the program's, and one a letter off it.
  QString misses = stagedNameFor(target);
  misses.back() = misses.back() == u'a' ? u'b' : u'a';
  putEarlierFile(misses);
  const QString aFolder = stagedNameFor(folder + "/cartella.pdf"), aLink = stagedNameFor(folder + "/collegamento.pdf");
  const QString aPipe = stagedNameFor(folder + "/tubo.pdf"), unreadable = stagedNameFor(folder + "/chiuso.pdf");
  ASSERT_TRUE(QDir().mkdir(aFolder));
  ASSERT_TRUE(QFile::link(folder + "/x.parziale-marzo.pdf", aLink));
  ASSERT_EQ(::mkfifo(QFile::encodeName(aPipe).constData(), 0666), 0);
  putEarlierFile(unreadable);
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
  const auto entries = [&] {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
  };
  const QStringList kept = entries();

  const auto killedSave = [&] {
    const pid_t killed = runElsewhere([&] {
      ScopedHandler kill{setWholeFileFault, [](WholeFileStep step, const QString&) -> int {
                           if (step == WholeFileStep::Sync) ::_exit(7);
                           return 0;
                         }};
      QString error;
      return saveWholeFile(target, "nuovo", error) ? 0 : 1;
    });
    ASSERT_EQ(exitCodeOf(killed), 7);
    ASSERT_EQ(entries().size(), kept.size() + 1);
    // Long stopped, as a killed save's file is by the time a sweep meets it.
    for (const QString& name : entries())
      if (!kept.contains(name)) ageFile(folder + '/' + name);
  };
  killedSave();
  EXPECT_EQ(exitCodeOf(runElsewhere([&] {
              QString error;
              return saveWholeFile(target, "nuovo", error) ? 0 : 1;
            })),
            0);
  QStringList afterSave = kept;
  afterSave.append("stampa.pdf");
  afterSave.sort();
  EXPECT_EQ(entries(), afterSave);
  ASSERT_TRUE(QFile::remove(target));
  killedSave();
  EXPECT_EQ(exitCodeOf(runElsewhere([] {
              MakeDataFolders();
              return 0;
            })),
            0);
  EXPECT_EQ(entries(), kept);
  EXPECT_EQ(bytesOf(folder + "/x.parziale-marzo.pdf"), "vecchio");
}

// A file the operator aims at a path they typed (a PDF, a label layout, a backup archive) lands
// where the path's full form says and the box names it, or nothing is written and the box says
// why. Whether a drive is there is what the mount table and the fstab say, never a folder's
// contents; nothing is written under the folder of a drive not mounted. The program works in the
// data folder: no typed name becomes a folder there.
TEST_F(OperatorFilesTest, AFileAimedAtATypedPathLandsWhereItsFullPathSaysOrTheBoxSaysWhyNot) {
  const QString home = file("casa"), media = file("media"), colleague = file("collega");
  const QString sticks = media + "/utente", runSticks = file("run") + "/media/utente";
  for (const char* folder : {"/USB", "/Locale", "/Vuota", "/Chiusa", "/Disco esterno", "/utente/INSERITA"})
    ASSERT_TRUE(QDir().mkpath(media + folder));
  ASSERT_TRUE(QDir().mkpath(home + "/Archivio"));
  ASSERT_TRUE(QDir().mkpath(colleague));
  putEarlierFile(media + "/Locale/nota.txt");
  putEarlierFile(file("2016aapc.ISD")); // what the backup archive's writer copies
  // Links on the desktop: to the folder of a drive not mounted, and to a folder not yet made.
  ASSERT_TRUE(QFile::link(media + "/USB/Backup", home + "/Chiavetta"));
  ASSERT_TRUE(QFile::link(media + "/Locale/Copie", home + "/Copie"));
  const ScopedHome homeFolder(home);
  // The test's folder for drives is itself mounted (as /mnt often is); the fstab lists three drives
  // in it, none mounted, one of them with a blank in its name.
  const QString escapedMedia = QString(media).replace(" ", "\\040");
  const QString mountInfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                               "23 22 0:5 / /proc rw - proc proc rw\n"
                               "40 22 8:17 / " + escapedMedia + " rw,relatime shared:7 - ext4 /dev/sdb1 rw\n";
  const QString fstab = "# <file system> <mount point> <type> <options> <dump> <pass>\n"
                           "UUID=11 / ext4 errors=remount-ro 0 1\n"
                           "UUID=22 none swap sw 0 0\n"
                           "UUID=33\t" + escapedMedia + "/USB vfat noauto,user 0 0\n"
                           "UUID=44 " + escapedMedia + "/CHIAVETTA exfat noauto,user 0 0\n"
                           "  UUID=55 " + escapedMedia + "/Disco\\040esterno ext4 noauto 0 0\n";
  const ScopedHandler facts{setPathFacts, PathFactsSource([&] {
                              PathFacts system = systemPathFacts();
                              system.drives = driveTablesFrom(mountInfo, fstab);
                              // The operator may not write in this one (a test run by the
                              // administrator could write anywhere).
                              // The folder the desktop mounts this user's sticks in is root's
                              // (listed through an ACL, not writable); the other one is not there.
                              system.folderRefusal = [inner = system.folderRefusal, media, sticks](const QString& folder) {
                                return folder == media + "/Chiusa" || folder == sticks ? EACCES : inner(folder);
                              };
                              system.automountFolders = {sticks, runSticks};
                              system.homeOf = [inner = system.homeOf, colleague](const QString& user) {
                                return user == "collega" ? colleague : inner(user);
                              };
                              return system;
                            })};
  const QString workingFolder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(DataPath));
  const TypedSave words{"Salvato nel file", "Non salvato.", "Non scritto il file", "Salva", "Errore"};
  const QString noDrive = "L'unità E: non c'è su questo computer. Indicare il percorso completo di una cartella (per "
                          "esempio ~/Backup) e ripetere l'operazione.";
  const auto notPlugged = [](const QString& folder) {
    return "La cartella " + folder + " non c'è: l'unità su cui si trova non è collegata. Collegare l'unità e ripetere "
           "l'operazione.";
  };
  const auto network = [](const QString& share) {
    return share + " è un percorso di rete: su questo computer una cartella condivisa si raggiunge dalla cartella su "
           "cui è montata. Indicare il percorso completo di quella cartella (per esempio /mnt/archivi) e ripetere "
           "l'operazione.";
  };
  const QString me = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
  const QString closed = "Impossibile creare la cartella " + media + "/Chiusa/Nuova: " + systemErrorText(EACCES) + ". ";
  // `typed` with %1 for the file's name; `asked` the folder "crearla?" names, with the answer;
  // `landsAt` where the file is written, or `refusal` how the box why nothing is begins.
  struct Typed {
    const char* what;
    QString typed;
    QString asked;
    int answer;
    QString landsAt;
    QString refusal;
  };
  for (const Writer& writer : writers()) {
    if (!writer.aimed) continue;
    const QString name = writer.name;
    for (const Typed& c : std::vector<Typed>{
             {"the home folder", "~/%1", {}, 0, home + "/" + name, {}},
             {"a relative name, read from the home folder", "Archivio/%1", {}, 0, home + "/Archivio/" + name, {}},
             {"a missing folder, made once asked", "~/Backup/%1", home + "/Backup", AnswerYes, home + "/Backup/" + name, {}},
             {"a mistyped folder, not made", "~/Documneti/%1", home + "/Documneti", AnswerNo, {}, {}},
             {"a drive letter", "e:\\Backup\\%1", {}, 0, {}, noDrive},
             {"a drive letter with slashes", "E:/Backup/%1", {}, 0, {}, noDrive},
             {"the empty folder of a drive not mounted", media + "/USB/%1", {}, 0, {}, notPlugged(media + "/USB")},
             {"a folder on a drive not mounted", media + "/USB/Backup/%1", {}, 0, {}, notPlugged(media + "/USB/Backup")},
             {"a drive not mounted whose folder is missing", media + "/CHIAVETTA/%1", {}, 0, {},
              notPlugged(media + "/CHIAVETTA")},
             {"a drive with a blank in its name", media + "/Disco esterno/Copie/%1", {}, 0, {},
              notPlugged(media + "/Disco esterno/Copie")},
             {"a link to the folder of a drive not mounted", "~/Chiavetta/%1", {}, 0, {}, notPlugged(home + "/Chiavetta")},
             {"a link to a folder not yet made", "~/Copie/%1", media + "/Locale/Copie", AnswerYes,
              media + "/Locale/Copie/" + name, {}},
             {"a new folder on the drive mounted at the mount place", media + "/Nuova/%1", media + "/Nuova", AnswerYes,
              media + "/Nuova/" + name, {}},
             {"a new folder in a full folder there", media + "/Locale/Nuova/%1", media + "/Locale/Nuova", AnswerYes,
              media + "/Locale/Nuova/" + name, {}},
             {"an empty folder there, no drive's", media + "/Vuota/%1", {}, 0, media + "/Vuota/" + name, {}},
             {"a new folder in an empty one there", media + "/Vuota/Nuova/%1", media + "/Vuota/Nuova", AnswerYes,
              media + "/Vuota/Nuova/" + name, {}},
             {"a new folder where the operator may not write", media + "/Chiusa/Nuova/%1", {}, 0, {}, closed},
             {"a stick not plugged in, under the desktop's closed folder", sticks + "/CHIAVETTA/Backup/%1", {}, 0, {},
              notPlugged(sticks + "/CHIAVETTA/Backup")},
             {"a stick not plugged in, the folder above it missing too", runSticks + "/CHIAVETTA/%1", {}, 0, {},
              notPlugged(runSticks + "/CHIAVETTA")},
             {"a new folder on a stick plugged in", sticks + "/INSERITA/Backup/%1", sticks + "/INSERITA/Backup",
              AnswerYes, sticks + "/INSERITA/Backup/" + name, {}},
             {"a share the Windows way", "\\\\server\\archivi\\%1", {}, 0, {}, network("\\\\server\\archivi")},
             {"a share with slashes", "//nas/archivi/%1", {}, 0, {}, network("//nas/archivi")},
             {"a share as an address", "smb://nas/archivi/%1", {}, 0, {}, network("smb://nas/archivi")},
             {"this user's home folder by name", "~" + me + "/%1", {}, 0, home + "/" + name, {}},
             {"a colleague's home folder", "~collega/Backup/%1", colleague + "/Backup", AnswerYes,
              colleague + "/Backup/" + name, {}},
             {"a user the system does not know, a name in the home folder as a shell reads it", "~nessuno/%1",
              home + "/~nessuno", AnswerNo, {}, {}},
         }) {
      SCOPED_TRACE(std::string(writer.what) + ", " + c.what);
      const QStringList dataFolderBefore = QDir(DataPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
      messages.clear();
      if (c.answer) messages.answerNext(c.answer);
      EXPECT_EQ(saveAtTypedPath(c.typed.arg(name), words, writer.write), !c.landsAt.isEmpty());
      std::vector<ShownMessage> boxes;
      if (!c.asked.isEmpty()) boxes.push_back({"La cartella " + c.asked + " non esiste: crearla?", 36, "Salva"});
      if (!c.landsAt.isEmpty()) boxes.push_back({"Salvato nel file " + c.landsAt, 64, "Salva"});
      if (!c.refusal.isEmpty()) {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].prompt.startsWith("Non salvato.\n" + c.refusal))
            << messages.shown()[0].prompt.toStdString();
      } else {
        EXPECT_EQ(messages.shown(), boxes);
      }
      if (!c.landsAt.isEmpty()) {
        EXPECT_GT(QFileInfo(c.landsAt).size(), 0);
        ASSERT_TRUE(QFile::remove(c.landsAt));
      }
      if (!c.asked.isEmpty()) {
        EXPECT_EQ(QFileInfo::exists(c.asked), c.answer == AnswerYes);
        ASSERT_TRUE(QDir(c.asked).removeRecursively());
      }
      EXPECT_EQ(QDir(DataPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), dataFolderBefore);
    }
    for (const char* folder : {"/USB", "/Disco esterno", "/Chiusa", "/utente/INSERITA"})
      EXPECT_TRUE(QDir(media + folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
          << folder;
    EXPECT_FALSE(QFileInfo::exists(media + "/CHIAVETTA"));
    EXPECT_FALSE(QFileInfo::exists(sticks + "/CHIAVETTA"));
    EXPECT_FALSE(QFileInfo::exists(file("run")));
  }
  ASSERT_TRUE(QDir::setCurrent(workingFolder));
}

// Every name the system takes is saved: a name of up to 255 bytes, whose staged name with its tag
// would be longer, is staged under its first characters, and nothing of it is left behind.
TEST_F(OperatorFilesTest, ANameAsLongAsTheSystemTakesIsSaved) {
  const QString folder = file("lunghi");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& name : {QString(251, u'r') + ".pdf", QString(125, QChar(0x00E8)) + "x.pdf",
                              QString(229, u'a') + ".pdf"}) {
    SCOPED_TRACE(QFile::encodeName(name).size());
    ASSERT_LE(QFile::encodeName(name).size(), 255);
    QString error;
    EXPECT_TRUE(saveWholeFile(folder + "/" + name, "contenuto", error)) << error.toStdString();
    EXPECT_EQ(bytesOf(folder + "/" + name), "contenuto");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    // A staged name of it proves itself the program's as any other.
    const QString staged = QFileInfo(stagedNameFor(folder + "/" + name)).fileName();
    EXPECT_LE(QFile::encodeName(staged).size(), 255);
    EXPECT_TRUE(isStagedFileName(staged));
    ASSERT_TRUE(QFile::remove(folder + "/" + name));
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

// Workstations sharing a data folder print into one Temp: two direct prints without a printer in
// the same second each get a file of their own, and each box names its own. The name is held as
// it is chosen, so a second choice in the same second, by this process or another, takes the next.
TEST_F(OperatorFilesTest, TwoPrintsWithoutAPrinterInTheSameSecondEachKeepTheirOwnFile) {
  setPrinterOutputFileForTests({});
  setNoPrinterForTests(true);
  const QString first = noPrinterPdfPath(), second = noPrinterPdfPath();
  EXPECT_NE(first, second);
  EXPECT_TRUE(QFileInfo::exists(first) && QFileInfo::exists(second));
  ASSERT_TRUE(QFile::remove(first) && QFile::remove(second));

  // Two processes at once, each told of its own file, which holds its own pages.
  const Turn ready, go;
  const auto print = [&](const char* line) {
    ReportDocument document = oneLineDocument();
    document.pages.front().lines.front().text = QString::fromLatin1(line);
    return document;
  };
  const pid_t other = runElsewhere([&] {
    if (!ready.give() || !go.take()) return 2;
    messages.clear();
    if (!printReportOnCurrentPrinter(print("Stampa di un collega")) || messages.shown().size() != 1) return 3;
    QFile told(file(QStringLiteral("detto.txt")));
    if (!told.open(QIODevice::WriteOnly)) return 4;
    told.write(messages.shown()[0].prompt.section(QStringLiteral("salvata nel file "), 1).toUtf8());
    return 0;
  });
  ASSERT_TRUE(ready.take());
  messages.clear();
  ASSERT_TRUE(go.give());
  EXPECT_TRUE(printReportOnCurrentPrinter(print("Stampa di questa postazione")));
  EXPECT_EQ(exitCodeOf(other), 0);
  const QStringList printed = QDir(file(QStringLiteral("Temp"))).entryList({"Stampa *.pdf"}, QDir::Files);
  ASSERT_EQ(printed.size(), 2) << printed.join(" | ").toStdString();
  ASSERT_EQ(messages.shown().size(), 1u);
  const QString mine = messages.shown()[0].prompt.section(QStringLiteral("salvata nel file "), 1);
  EXPECT_TRUE(QFileInfo::exists(mine)) << mine.toStdString();
  EXPECT_GT(QFileInfo(mine).size(), 0);
  QFile told(file(QStringLiteral("detto.txt")));
  ASSERT_TRUE(told.open(QIODevice::ReadOnly));
  const QString theirs = QString::fromUtf8(told.readAll());
  EXPECT_NE(theirs, mine);
  EXPECT_TRUE(printed.contains(QFileInfo(theirs).fileName())) << theirs.toStdString();
  for (const QString& name : printed) EXPECT_GT(QFileInfo(file("Temp/" + name)).size(), 0) << name.toStdString();
  setNoPrinterForTests(false);
}

} // namespace
} // namespace zenfo::test
