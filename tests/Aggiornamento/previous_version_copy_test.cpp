// Copying a previous installation's data files into a freshly installed data directory: exactly
// the data files arrive, under their canonical names, byte for byte; whatever cannot be copied
// safely is refused with the target as it was; and the source is never touched.
#include "Aggiornamento/previous_version_copy.h"
#include "Aggiornamento/ui/SCANN2.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "common/file_replacement.h"
#include "startup/company_choice.h"
#include "support/gui_test.h"
#include "support/power_cut.h"
#include "support/previous_release_records.h"
#include "support/swap_faults.h"
#include "support/seeded_installation.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <map>

namespace zenfo::test {
namespace {

using Contents = std::map<QString, QByteArray>;

// Every entry under `folder`, sub-folders included, with its bytes ("<dir>" for a folder).
Contents contentsOf(const QString& folder, const QString& leaveOut = {}) {
  Contents out;
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = path.mid(folder.size());
    if (!leaveOut.isEmpty() && name.startsWith(leaveOut)) continue;
    QFile file(path);
    out[name] = QFileInfo(path).isDir() ? QByteArray("<dir>") : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
  }
  return out;
}

void seed(const QString& folder, int year) { copySeededInstallation(folder, year); }

template <typename R>
void put(const QString& name, std::string_view prefix, const QString& key, const R& record) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(name, handle), 0) << name.toStdString();
  EXPECT_EQ(Table<R>(prefix, handle).put(key, record, isam::InsertOrReplace), 0);
  EXPECT_EQ(datafiles::close(handle), 0);
}

CompanyRecord company(const QString& name) {
  CompanyRecord record;
  record.CompanyName = name;
  record.SlotUsed = 1;
  record.SlotActive = 1;
  return record;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

void rename(const QString& folder, const QString& from, const QString& to) {
  ASSERT_TRUE(QFile::rename(folder + from, folder + to)) << from.toStdString();
}

class PreviousVersionTest : public GuiTest {
 public:
  PreviousVersionTest() {
    seed(DataPath, 2016);
    setCopyFailureAtFileForTests(0);
  }
  ~PreviousVersionTest() override { setCopyFailureAtFileForTests(0); }

  // The previous installation: the model company's year 2015 and a second company "Rossi & C."
  // in "dataz", its files in the letter case an older system left them, an activity log, a
  // name that only looks like a data file, data files of years the program does not handle, a text
  // file and a sub-folder holding data files.
  QString makeSource(const QString& name = QStringLiteral("Zenfo vecchia")) {
    const QString folder = root_.path() + u'/' + QString::number(++sources_) + u'/' + name + u'/';
    EXPECT_TRUE(QDir().mkpath(folder));
    seed(folder, 2015);
    put(folder + "dataz", "dataz", "AB", company("Rossi & C."));
    rename(folder, "dataz.ISD", "Dataz.isd");
    rename(folder, "2015aapc.ISD", "2015AAPC.Isd");
    rename(folder, "2015aapc.ISM", "2015AApc.ism");
    rename(folder, "civa.ISM", "CIVA.ISM");
    writeFile(folder + "2015aa--.ISX", "15/05/2015 Entrata\r\n");
    writeFile(folder + "vecchio.isq", "?");
    writeFile(folder + "2051aapc.ISD", "?");
    writeFile(folder + "1989AAiv.ISD", "?");
    writeFile(folder + "leggimi.txt", "testo");
    EXPECT_TRUE(QDir().mkpath(folder + "Copia"));
    EXPECT_TRUE(QFile::copy(folder + "2015AAPC.Isd", folder + "Copia/2015ABpc.ISD"));
    return folder;
  }

  Outcome copy(const QString& source, std::function<bool(qint64, qint64)> progress = {}) {
    PreviousVersionCopy request;
    request.sourceFolder = source;
    request.dataPath = DataPath;
    request.now = QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5));
    request.progress = std::move(progress);
    return CopyPreviousVersion(request);
  }

  static QString asideFolder() { return DataPath + "Temp/Aggiornamento-20261213-103005/"; }

  QTemporaryDir root_;
  int sources_ = 0;
};

const QString Failure =
    "  Non è stato possibile effettuare la copia di alcuni file. Ripetere l'operazione dopo aver riavviato il "
    "computer. Zenfo non deve essere in esecuzione";

class FolderNamesTest : public PreviousVersionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FolderNamesTest, ExactlyTheDataFilesArriveUnderTheirCanonicalNamesByteForByte) {
  const QString source = makeSource(QString::fromUtf8(GetParam()));
  const Contents before = contentsOf(source);
  const Contents targetBefore = contentsOf(DataPath);

  const Outcome outcome = copy(source);

  EXPECT_TRUE(outcome.done());
  EXPECT_TRUE(outcome.closeWindow);
  EXPECT_EQ(outcome.style, 64);
  EXPECT_EQ(outcome.message,
            "Operazione effettuata\r\nI file seguenti non sono archivi di Zenfo e non sono stati copiati: vecchio.isq\r\n"
            "Non sono stati copiati, perché di anni che il programma non gestisce (dal 1990 al 2050): 1989AAiv.ISD, "
            "2051aapc.ISD");
  EXPECT_EQ(contentsOf(source), before);

  const PreviousVersionFiles files = previousVersionFiles(source);
  ASSERT_EQ(files.found.size(), files.arriving.size());
  EXPECT_TRUE(files.found.contains("2015AAPC.Isd"));
  const Contents target = contentsOf(DataPath);
  for (qsizetype i = 0; i < files.found.size(); ++i)
    EXPECT_EQ(target.at(files.arriving[i]), before.at(files.found[i])) << files.found[i].toStdString();
  for (const char* name : {"dataz.ISD", "2015aapc.ISD", "2015aapc.ISM", "civa.ISM", "2015AA--.isx"})
    EXPECT_TRUE(target.count(name)) << name;
  for (const char* name : {"vecchio.isq", "leggimi.txt", "Copia", "2015ABpc.ISD", "2015abpc.ISD", "Dataz.isd",
                           "2051aapc.ISD", "1989aaiv.ISD"})
    EXPECT_FALSE(target.count(name)) << name;
  // Companies come only from the source: the fresh installation's model year went aside whole.
  for (const auto& [name, bytes] : targetBefore) {
    if (!name.startsWith("2016")) continue;
    EXPECT_FALSE(target.count(name)) << name.toStdString();
    EXPECT_EQ(target.at("Temp/Aggiornamento-20261213-103005/" + name), bytes) << name.toStdString();
  }

  // The main program's company choice finds the source's companies and years.
  ASSERT_EQ(workingContext().open<CompanyRecord>(), 0);
  EXPECT_EQ(companyNamesInOrder(), (QStringList{"Azienda modello", "Rossi & C."}));
  workingContext().close<CompanyRecord>();
  EXPECT_EQ(yearsWithYearFile("AA"), QStringList{"2015"});
}

INSTANTIATE_TEST_SUITE_P(PreviousVersion, FolderNamesTest,
                         ::testing::Values("Zenfo vecchia", "Zenfo & figli | 2015", "L'archivio dell'anno più vecchio"));

TEST_F(PreviousVersionTest, AFolderWithoutTheCompaniesFileIsRefusedAndNothingIsWritten) {
  const QString source = makeSource();
  QFile::remove(source + "Dataz.isd");
  const Contents before = contentsOf(source);
  const Contents targetBefore = contentsOf(DataPath);
  const Outcome outcome = copy(source);
  EXPECT_TRUE(outcome.refused());
  EXPECT_EQ(outcome.message,
            "Non è stata trovata la versione precedente, l'importazione non può essere effettuata.");
  EXPECT_EQ(outcome.style, 48);
  EXPECT_EQ(contentsOf(source), before);
  EXPECT_EQ(contentsOf(DataPath), targetBefore);
}

TEST_F(PreviousVersionTest, WhatCannotBeCopiedSafelyIsRefusedWhole) {
  const QString holdsData =
      "La cartella dei dati di questa installazione contiene già dei dati: la copia non viene effettuata";
  const QString isTarget = "La cartella indicata è quella dei dati di questa installazione";
  struct Case {
    const char* what;
    std::function<QString(PreviousVersionTest&)> prepare;  // gives the source folder
    QString message;
  };
  const std::vector<Case> cases = {
      {"the source is the target", [](PreviousVersionTest&) { return DataPath; }, isTarget},
      {"the source lies inside the target",
       [](PreviousVersionTest&) {
         QDir().mkpath(DataPath + "vecchia");
         QFile::copy(DataPath + "dataz.ISD", DataPath + "vecchia/dataz.ISD");
         return DataPath + "vecchia";
       },
       isTarget},
      {"a second company in the target",
       [](PreviousVersionTest& t) {
         put(DataPath + "dataz", "dataz", "AB", company("Bianchi"));
         return t.makeSource();
       },
       holdsData},
      {"a registration in the model company",
       [](PreviousVersionTest& t) {
         SalesJournalRecord line;
         line.DocumentNumber = "00001";
         put(DataPath + "2016aaiv", "iv", "00000001", line);
         return t.makeSource();
       },
       holdsData},
      {"the same file twice in the source",
       [](PreviousVersionTest& t) {
         const QString source = t.makeSource();
         QFile::copy(source + "CIVA.ISM", source + "civa.ism");
         return source;
       },
       "Nella cartella indicata il file civa.ISM compare con più nomi" + Failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString source = c.prepare(*this);
    const Contents before = contentsOf(source);
    const Contents targetBefore = contentsOf(DataPath);
    const Outcome outcome = copy(source);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.style, 48);
    EXPECT_EQ(contentsOf(source), before);
    EXPECT_EQ(contentsOf(DataPath), targetBefore);
  }
}

TEST_F(PreviousVersionTest, AFailureOrACancelHalfWayLeavesTheTargetAsItWas) {
  const QString source = makeSource();
  const Contents before = contentsOf(source);
  const Contents targetBefore = contentsOf(DataPath);
  struct Case {
    const char* what;
    int failAt;
    int stopAfterCalls;  // 0: never stopped
  };
  for (const Case& c : {Case{"the disk full at the tenth file", 10, 0}, Case{"a cancel", 0, 12}}) {
    SCOPED_TRACE(c.what);
    setCopyFailureAtFileForTests(c.failAt);
    int calls = 0;
    const Outcome outcome = copy(source, [&](qint64, qint64) { return c.stopAfterCalls == 0 || ++calls < c.stopAfterCalls; });
    EXPECT_TRUE(outcome.refused());
    if (c.failAt) {
      EXPECT_TRUE(outcome.message.endsWith("No space left on device" + Failure)) << outcome.message.toStdString();
    } else {
      EXPECT_EQ(outcome.message, "");
    }
    EXPECT_EQ(contentsOf(source), before);
    // The work folder goes with what was copied into it; "Temp" itself may stay.
    Contents after = contentsOf(DataPath);
    EXPECT_EQ(after.erase("Temp"), 1u);
    EXPECT_EQ(after, targetBefore);
  }
  // The operator may try again.
  setCopyFailureAtFileForTests(0);
  EXPECT_TRUE(copy(source).done());
}

// The copied files take their place as one swap of a work folder the next start settles: the
// copy killed or cut by a power loss at any step of it leaves, once settled, the installation as
// it was or every copied file in place, each data file opening, also where the power loss kept a
// rename and lost an earlier one.
TEST_F(PreviousVersionTest, ACopyKilledOrCutAtAnyStepOfItsSwapLeavesTheOldFilesOrTheNewOnes) {
  const QString source = makeSource();
  const Contents before = contentsOf(DataPath, "Temp");
  PowerCuts cuts(DataPath, {".aziende-in-uso"});
  const QTemporaryDir saved;
  cuts.save(saved.path());
  const auto job = [&] {
    if (!copy(source).done()) ::_exit(3);
  };
  const int steps = cuts.stepsOf(job);
  const Contents copied = contentsOf(DataPath, "Temp");
  ASSERT_NE(copied, before);
  cuts.putBack(saved.path());
  ASSERT_GT(steps, 60);
  const auto settlesWhole = [&](const char* state) {
    SCOPED_TRACE(state);
    expectEveryRecordReadByThePreviousRelease(DataPath, "AA", "");
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    Contents after = contentsOf(DataPath, "Temp");
    after.erase(".aziende-in-uso");  // made by the settling to take the companies
    EXPECT_TRUE(after == before || after == copied);
    for (const QString& name : QDir(DataPath).entryList({"*.ISD"}, QDir::Files))
      EXPECT_TRUE(datafiles::opens(DataPath + name.chopped(4))) << name.toStdString();
  };
  EXPECT_EQ(cuts.cutAtEachStep(job, settlesWhole), steps);
  if (testing::Test::HasFailure()) return;
  // A file system that need not keep renames in order (strict POSIX, some shares): the states
  // that undo a rename and keep a later one, at the last steps, where the renames wait for their
  // folders' syncs.
  cuts.putBack(saved.path());
  cuts.keepRenamesInAnyOrder();
  EXPECT_EQ(cuts.cutAtEachStep(job, settlesWhole, [](int step, int all) { return step >= all - 12; }), steps);
}

// A disk that fails one sync of a folder, at any of those of the copy's swap, or that refuses its
// renames from half-way on: once the next start has settled, no work folder is left, the
// installation is as it was or holds every copied file (wherever the copy said it was done), and
// its company opens; renames refused leave it as it was, the copy saying it was not done.
TEST_F(PreviousVersionTest, AFailedFolderSyncOrRefusedRenamesLeaveTheOldFilesOrTheNewOnes) {
  const QString source = makeSource();
  PowerCuts cuts(DataPath, {".aziende-in-uso"});
  const QTemporaryDir saved;
  cuts.save(saved.path());
  const Contents before = contentsOf(DataPath, "Temp");
  const std::function<bool()> job = [&] { return copy(source).done(); };
  const SwapSteps steps = swapStepsOf([&] { job(); });
  const Contents copied = contentsOf(DataPath, "Temp");
  ASSERT_NE(copied, before);
  cuts.putBack(saved.path());
  ASSERT_GT(steps.folderSyncs, 5);
  const auto settled = [] {
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    EXPECT_EQ(unsettledSwapRefusal(DataPath, "AA"), std::nullopt);
    Contents after = contentsOf(DataPath, "Temp");
    after.erase(".aziende-in-uso");  // made by the settling to take the companies
    return after;
  };
  for (int failed = 0; failed < steps.folderSyncs; ++failed) {
    SCOPED_TRACE(failed);
    const bool done = doneWith([&] { failFolderSync(failed); }, job);
    const Contents after = settled();
    EXPECT_TRUE(done ? after == copied : after == before || after == copied);
    cuts.putBack(saved.path());
    if (HasFailure()) return;
  }
  EXPECT_FALSE(doneWith([&] { failRenamesFrom(steps.renames / 2, EACCES); }, job));
  EXPECT_EQ(settled(), before);
}

// A sync that fails once every copied file is in place (the swap's last ones, those that keep the
// files replaced): the copy is made and says so, with what became of the files it replaced, and
// never asks for it to be done again (a second copy is refused over the data now in place).
TEST_F(PreviousVersionTest, ACopyWhoseLastSyncFailsSaysOneTrueThing) {
  const QString source = makeSource();
  PowerCuts cuts(DataPath, {".aziende-in-uso"});
  const QTemporaryDir saved;
  cuts.save(saved.path());
  const SwapSteps steps = swapStepsOf([&] { EXPECT_TRUE(copy(source).done()); });
  cuts.putBack(saved.path());
  ASSERT_GT(steps.folderSyncsAfterMoves, 3);
  for (int failed = steps.folderSyncs - steps.folderSyncsAfterMoves; failed < steps.folderSyncs; ++failed) {
    SCOPED_TRACE(failed);
    failFolderSync(failed);
    const Outcome outcome = copy(source);
    setSwapWatch({});
    setSyncFault({});
    EXPECT_TRUE(outcome.done());
    EXPECT_TRUE(outcome.message.startsWith("Operazione effettuata")) << outcome.message.toStdString();
    EXPECT_FALSE(outcome.message.contains("Ripetere")) << outcome.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(DataPath + "2015aapc.ISD"));
    if (outcome.message.contains("non ha confermato")) {
      EXPECT_TRUE(QFileInfo::exists(asideFolder() + "dataz.ISD"));
    } else if (outcome.message.contains("non hanno potuto essere conservati")) {
      EXPECT_FALSE(QFileInfo::exists(asideFolder()));
    }
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    cuts.putBack(saved.path());
  }
}

TEST_F(PreviousVersionTest, TheWindowOpensOnTheHomeFolderCopiesAndEndsOrStays) {
  const QString source = makeSource();
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", source.chopped(1).toUtf8());
  QPointer<Form> w = new aggiornamento::SCANN2(DataPath);
  w->runLoad();
  w->show();
  qputenv("HOME", home);
  EXPECT_EQ(w->windowTitle(), "Aggiornamento");
  EXPECT_EQ(w->text("Label1"), "Cartella d'installazione della versione precedente");
  EXPECT_EQ(static_cast<aggiornamento::SCANN2*>(w.data())->openFolder(), source.chopped(1));

  // Without the companies file the window stays for another try.
  QFile::rename(source + "Dataz.isd", source + "Dataz.old");
  click(*w, "command1");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{
                {"Non è stata trovata la versione precedente, l'importazione non può essere effettuata.", 48, ""}}));
  EXPECT_FALSE(isClosed(w));

  QFile::rename(source + "Dataz.old", source + "Dataz.isd");
  messages.clear();
  click(*w, "command1");
  EXPECT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.prompts().value(0).startsWith("Operazione effettuata"));
  EXPECT_EQ(messages.shown().at(0).style, 64);
  EXPECT_TRUE(isClosed(w));
  EXPECT_TRUE(QFileInfo::exists(DataPath + "2015aapc.ISD"));
}

} // namespace
} // namespace zenfo::test
