// The index rebuild VALL2: every file of the sequence rebuilt and listed, a garbled map made
// again with every record still there, failures listed and counted, the chart replaced by its
// copy, and the standing files open again afterwards.
#include "backup_fixture.h"

#include "archives/ui/VALL2.h"
#include "archives/index_rebuild.h"
#include "common/archive_errors.h"
#include "isam/isam_test_util.h"

#include <QListWidget>

#include <functional>

namespace zenfo::test {
namespace {

class RebuildTest : public BackupTest {
 protected:
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("VALL2", [] { return new VALL2; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  static QStringList lines(Form& w) {
    QStringList out;
    auto* list = w.control<QListWidget>("List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  static QString isd(const QString& logical) { return logical + ".isd"; }
};

TEST_F(RebuildTest, EveryFileIsRebuiltAndTheWindowClosesOnSuccess) {
  openInUse<VatCodeRecord>();
  const auto chart = dump("2016", "AA", "pc");
  QPointer<Form> w = openWindow();
  QStringList shown;
  QObject::connect(w->control<QListWidget>("List1")->model(), &QAbstractItemModel::rowsInserted,
                   [&] { shown = lines(*w); });
  click(*w, "command1");
  QStringList expected;
  for (const char* prefix : {"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd", "sf", "cc", "cx", "param", "gg", "cpag",
                             "civa", "dataz", "ba", "ra"})
    expected << "OK archivio " + rebuildFileName(prefix);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"La ricostruzione degli indici è stata effettuata", 64, "Zenfo"}}));
  EXPECT_TRUE(isClosed(w));
  EXPECT_TRUE(logText().contains("Effettuata ricostruzione indici \r\n"));
  // The chart came back through its copy, whole, and the scratch file took its place.
  EXPECT_EQ(dump("2016", "AA", "pc"), chart);
  EXPECT_TRUE(existingDiskFiles(DataPath + "temppc").isEmpty());
  EXPECT_EQ(entriesFrom(".lavoro"), QStringList{});
  expectYearFilesInUseOpen();
  // The bank files were made first, the cash account in "cc".
  EXPECT_EQ(dump("2016", "AA", "cc").size(), 1u);
}

TEST_F(RebuildTest, AGarbledMapIsMadeAgainAndEveryRecordReadsBack) {
  const auto chart = dump("2016", "AA", "pc");
  const auto kra = dump("2016", "AA", "Kra");
  const QString vatCodes = DataPath + "civa";
  const auto civa = dumpDataFile(vatCodes);
  for (const QString& map : {fileName("2016", "AA", "pc") + ".ISM", vatCodes + ".ISM"}) {
    QFile file(QString::fromStdString(isam::canonicalPath(map.chopped(4).toStdString())) + ".ISM");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("spazzatura\n");
  }
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"La ricostruzione degli indici è stata effettuata"});
  EXPECT_EQ(dump("2016", "AA", "pc"), chart);
  EXPECT_EQ(dumpDataFile(vatCodes), civa);
  EXPECT_EQ(dump("2016", "AA", "Kra"), kra);
  EXPECT_FALSE(chart.empty());
}

TEST_F(RebuildTest, AFailedFileIsListedCountedAndKeepsTheWindowOpen) {
  for (const QString& file : existingDiskFiles(DataPath + "gg")) ASSERT_TRUE(QFile::remove(file));
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  const QString gg = rebuildFileName("gg");
  EXPECT_TRUE(lines(*w).contains("ERRORE su archivio " + gg + " ")) << lines(*w).join('\n').toStdString();
  EXPECT_EQ(lines(*w).filter("ERRORE").size(), 1);
  EXPECT_EQ(messages.prompts(),
            QStringList{"Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e verificare "
                        "se il problema si risolve."});
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_FALSE(isClosed(w));
  EXPECT_TRUE(logText().contains("Effettuata ricostruzione indici (errori)\r\n"));
  expectYearFilesInUseOpen();
  click(*w, "Command2");
  EXPECT_TRUE(isClosed(w));
}

// On a full disk every file fails for one cause: one box says the disk is full and what to do,
// never that the rebuild should simply be run again; the chart stays as it was.
TEST_F(RebuildTest, AFullDiskIsToldInOneBox) {
  const auto chart = dump("2016", "AA", "pc");
  QPointer<Form> w = openWindow();
  isam::setDiskFullFault(true);
  click(*w, "command1");
  isam::setDiskFullFault(false);
  ASSERT_EQ(messages.shown().size(), 1u) << messages.prompts().join("|").toStdString();
  const QString prompt = messages.shown()[0].prompt;
  EXPECT_TRUE(prompt.contains(archiveFailureReason(isam::DiskFull))) << prompt.toStdString();
  EXPECT_FALSE(prompt.contains("Rilanciare")) << prompt.toStdString();
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_FALSE(isClosed(w));
  EXPECT_EQ(dump("2016", "AA", "pc"), chart);
  EXPECT_TRUE(logText().contains("Effettuata ricostruzione indici (errori)\r\n"));
  expectYearFilesInUseOpen();
}

// A chart whose pages were damaged is copied from what they still hold into a new one: with
// every record kept it is mended, and the rebuild says so and that it is done; with records lost
// it says which file lost them and where its original is kept, never to run the rebuild again,
// which would find nothing more to mend.
TEST_F(RebuildTest, AChartMendedFromItsDamagedPagesIsSaidMended) {
  const QString pc = QString::fromStdString(isam::canonicalPath(fileName("2016", "AA", "pc").toStdString())) + ".ISD";
  const QString logicalPc = rebuildFileName("pc");
  struct Case {
    const char* what;
    const char* tree;
    std::function<void(const QStringList& lines, const QString& box)> check;
  };
  for (const Case& c : std::vector<Case>{
           {"a damaged index page, every record kept", "ix1",
            [&](const QStringList& lines, const QString& box) {
              EXPECT_EQ(lines.filter("RIPARATO archivio " + pc + " Pagine danneggiate: ").size(), 1) << lines.join('\n').toStdString();
              EXPECT_EQ(lines.filter("ERRORE").size(), 0) << lines.join('\n').toStdString();
              EXPECT_EQ(box, "La ricostruzione degli indici è stata effettuata\nGli archivi con pagine danneggiate sono "
                             "stati riparati senza perdere record: " + pc + ". Conviene controllare il disco su cui si trovano.");
            }},
           {"a damaged page of records, some lost", "records",
            [&](const QStringList& lines, const QString& box) {
              EXPECT_EQ(lines.filter("ERRORE su archivio " + logicalPc + " Record persi:").size(), 1) << lines.join('\n').toStdString();
              EXPECT_EQ(box, "La ricostruzione degli indici è stata effettuata, ma gli archivi " + pc +
                                 " erano danneggiati e sono stati riparati perdendo dei record: l'elenco indica quali e il "
                                 "file in cui è conservato l'originale. Controllare i dati di quegli archivi e il disco su "
                                 "cui si trovano.");
            }},
       }) {
    SCOPED_TRACE(c.what);
    messages.clear();
    const std::string isd = isam::canonicalPath(fileName("2016", "AA", "pc").toStdString()) + ".ISD";
    const std::vector<int> pages = isamtest::pagesOf(isd, c.tree, "leaf");
    ASSERT_FALSE(pages.empty());
    {
      QFile file(QString::fromStdString(isd));
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.seek(qint64(pages.front() - 1) * 4096 + 100));
      ASSERT_EQ(file.write(QByteArray(64, '\x5a')), 64);
    }
    QPointer<Form> w = openWindow();
    QStringList shown;
    QObject::connect(w->control<QListWidget>("List1")->model(), &QAbstractItemModel::rowsInserted,
                     [&] { shown = lines(*w); });
    click(*w, "command1");
    ASSERT_EQ(messages.shown().size(), 1u) << messages.prompts().join("|").toStdString();
    c.check(shown, messages.shown()[0].prompt);
    EXPECT_FALSE(messages.shown()[0].prompt.contains("Rilanciare"));
    if (!isClosed(w)) click(*w, "Command2");
    // Run again, the rebuild finds the chart whole.
    messages.clear();
    w = openWindow();
    click(*w, "command1");
    EXPECT_EQ(messages.prompts(), QStringList{"La ricostruzione degli indici è stata effettuata"});
  }
}

TEST_F(RebuildTest, TheReducedSequenceMakesNoMap) {
  OSName = "Vista";
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  OSName.clear();
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(messages.prompts(), QStringList{"La ricostruzione degli indici è stata effettuata"});
}

// What the rebuild found decides a line, never its words: a file mended from its damaged pages is
// "RIPARATO", named as it stands on the disk, also when some records could not be decoded in the
// reduced sequence, which reads no record to its end.
TEST(rebuildLine, ComposesEachOutcome) {
  using Found = isam::RebuildFindings;
  // Damaged pages, records not decoded, records lost.
  const Found none{false, false, false}, pages{true, false, false}, pagesAndUnread{true, true, false},
      unread{false, true, false}, lost{true, false, true};
  struct Case {
    int16_t status;
    Found found;
    std::string message;
    bool full;
    QString line;
    int errors;
  };
  const std::string damaged = "Pagine danneggiate: 3";
  const std::string damagedAndUnread = "Pagine danneggiate: 3; Record non leggibili:  2";
  const std::string losses = "Record persi: pagina 7; originale conservato in x.ISD.guasto-1";
  for (const Case& c : std::vector<Case>{
           {0, none, "-EOF-,", true, "OK archivio /d/2016AApc.isd", 0},
           {0, none, "", false, "OK archivio /d/2016AApc.isd", 0},
           {4, none, "", false, "ERRORE  4  su archivio /d/2016AApc.isd", 1},
           {-2, none, "", false, "ERRORE -2  su archivio /d/2016AApc.isd", 1},
           {11, none, "", false, "ERRORE  11  su archivio /d/2016AApc.isd", 1},
           {0, unread, "Record 12 illeggibile", true, "ERRORE su archivio /d/2016AApc.isd Record 12 illeggibile", 1},
           {13, none, "", true, "ERRORE su archivio /d/2016AApc.isd ", 2},
           {20, lost, losses, true, QString::fromStdString("ERRORE su archivio /d/2016AApc.isd " + losses), 2},
           {20, lost, losses, false, QString::fromStdString("ERRORE  20  su archivio /d/2016AApc.isd " + losses), 1},
           {0, unread, "Record non leggibili:  2", false, "OK archivio /d/2016AApc.isd", 0},
           {0, pages, damaged, true, QString::fromStdString("RIPARATO archivio /d/2016aapc.ISD " + damaged), 0},
           {0, pages, damaged, false, QString::fromStdString("RIPARATO archivio /d/2016aapc.ISD " + damaged), 0},
           {0, pagesAndUnread, damagedAndUnread, false,
            QString::fromStdString("RIPARATO archivio /d/2016aapc.ISD " + damagedAndUnread), 0},
           {0, pagesAndUnread, damagedAndUnread, true,
            QString::fromStdString("ERRORE su archivio /d/2016AApc.isd " + damagedAndUnread), 1},
           // Words that read like a mend's are not one.
           {0, none, damaged, false, "OK archivio /d/2016AApc.isd", 0},
       }) {
    int errors = 0;
    EXPECT_EQ(rebuildLine(c.status, c.found, "/d/2016AApc.isd", c.message, c.full, errors), c.line) << c.line.toStdString();
    EXPECT_EQ(errors, c.errors) << c.line.toStdString();
  }
}

} // namespace
} // namespace zenfo::test
