// Freeing a protocol number: the protocols from N move up by one as a whole or not at all, the
// lines keep every other field, and VARPROT's refusals.
#include "vat_fixture.h"

#include "common/file_set.h"
#include "common/records/table.h"
#include "isam/isam_test_util.h"
#include "vat/protocol_renumbering.h"
#include "support/failed_sync.h"
#include "support/progress_script.h"
#include "vat/ui/VARPROT.h"
#include "support/data_seeding.h"

#include <QFile>

namespace zenfo::test {
namespace {

class ProtocolRenumberingTest : public VatTest {
 protected:
  void SetUp() override {
    VatTest::SetUp();
    loadTestBook("protocols.book");
  }
  ~ProtocolRenumberingTest() override { closeWindows(); }

  // The journal's lines in key order: their protocol and date-protocol key, and the rest of the
  // record as dumped.
  static QStringList protocols() {
    QStringList out;
    for (const std::string& line : dump("ia")) {
      const QStringList fields = QString::fromStdString(line).split(u'|');
      out << fields[2] + u'@' + fields[14];
    }
    return out;
  }
  // Every field but the protocol and its key.
  static std::vector<std::string> otherFields() {
    std::vector<std::string> out;
    for (const std::string& line : dump("ia")) {
      QStringList fields = QString::fromStdString(line).split(u'|');
      fields[2].clear();
      fields[14].clear();
      out.push_back(fields.join(u'|').toStdString());
    }
    return out;
  }
  // The journal as stored on disk, under the engine's own name for it.
  static std::string journalFile() { return isam::detail::diskNames(dataFileName("ia").toStdString()).isd; }
  static QByteArray journalBytes() {
    QFile file(QString::fromStdString(journalFile()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << journalFile();
    return file.readAll();
  }
};

TEST_F(ProtocolRenumberingTest, EveryProtocolFromNMovesUpAndNothingElseChanges) {
  const std::vector<std::string> others = otherFields();
  struct Case {
    const char* typed;
    QStringList after;  // keys " 1" to " 7"
  };
  const QString out = "@2016030699999";
  const Case cases[] = {
      {"3", {"00001@2016030100001", "00002@2016030200002", "00004@2016030300004", "00004@2016030300004",
             "00004@2016030300004", "00006@2016030500006", out}},
      {"1", {"00002@2016030100002", "00003@2016030200003", "00004@2016030300004", "00004@2016030300004",
             "00004@2016030300004", "00006@2016030500006", out}},
      {"5", {"00001@2016030100001", "00002@2016030200002", "00003@2016030300003", "00003@2016030300003",
             "00003@2016030300003", "00006@2016030500006", out}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    loadTestBook("protocols.book");
    EXPECT_TRUE(FreeProtocolNumber(c.typed).done());
    EXPECT_EQ(protocols(), c.after);
    EXPECT_EQ(otherFields(), others);
  }
  EXPECT_TRUE(failures.empty());
}

TEST_F(ProtocolRenumberingTest, RefusalsChangeNothing) {
  // A line already at 99999 and one at 99998 that would have to take it.
  PurchaseJournalRecord top;
  top.RegistrationDate = "31/03/2016";
  top.ProtocolNumber = "99998";
  top.DateProtocolKey = "2016033199998";
  putRecord("ia", " 8", top, isam::InsertOnly);
  top.ProtocolNumber = "99999";
  top.DateProtocolKey = "2016033199999";
  putRecord("ia", " 9", top, isam::InsertOnly);
  const std::vector<std::string> before = dump("ia");

  struct Case {
    const char* typed;
    QString message;
  };
  const Case cases[] = {{"", ""}, {"0", ""}, {"100000", ""}, {"99998", ""}, {"4", "Protocollo non registrato"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Outcome outcome = FreeProtocolNumber(c.typed);
    EXPECT_TRUE(outcome.refused());
    EXPECT_TRUE(outcome.beep);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(dump("ia"), before);
  }

  // The window: the field keeps the number, the box for a number no line holds.
  for (const char* key : {" 8", " 9"}) deleteRecord("ia", key);
  QPointer<Form> w = openWindow("VARPROT", [] { return new VARPROT; }, OpenMode::Child);
  w->setText("text1", "4");
  click(*w, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Protocollo non registrato", 48, "Errore"}}));
  EXPECT_EQ(w->text("text1"), "4");
  w->setText("text1", "3");
  click(*w, "command1");
  EXPECT_EQ(w->text("text1"), "");
  EXPECT_EQ(protocols()[2], "00004@2016030300004");
}

TEST_F(ProtocolRenumberingTest, ADiskFullInTheMiddleLeavesTheJournalAsItWas) {
  const std::vector<std::string> before = dump("ia");
  const QByteArray bytes = journalBytes();
  isam::setDiskFullAfterWrites(2);
  const Outcome outcome = FreeProtocolNumber("1");
  isam::setDiskFullFault(false);
  EXPECT_TRUE(outcome.failed());
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(failures.back().operation, 4);
  EXPECT_EQ(failures.back().archive, 6);
  EXPECT_EQ(failures.back().position, 9268);
  EXPECT_EQ(dump("ia"), before);
  EXPECT_EQ(journalBytes(), bytes);
}

// The disk fails the n-th sync of a run, for every n: the run is done exactly when the lines
// moved, and one that moved with a failure is told once as not confirmed by the disk, never as a
// failed run the operator would start again, moving the lines a second time.
TEST_F(ProtocolRenumberingTest, ARunTheDiskDidNotConfirmEndsDoneAndIsToldOnce) {
  int notConfirmed = 0;
  QStringList before;
  failEachSyncInTurn(
      [&] {
        before = protocols();
        failures.clear();
        return FreeProtocolNumber("3");
      },
      [&](const Outcome& outcome) {
        const bool moved = protocols() != before;
        EXPECT_EQ(outcome.done(), moved);
        if (moved && !failures.empty()) {
          ++notConfirmed;
          EXPECT_EQ(failures, (std::vector<ReportedFailure>{{isam::NotConfirmed, 4, 6, 9268}}));
        }
        if (!moved) { EXPECT_FALSE(failures.empty()); }
        loadTestBook("protocols.book");
      });
  EXPECT_GT(notConfirmed, 0);
}

// A line of the range that cannot be read: nothing moves, rather than every line but that one.
TEST_F(ProtocolRenumberingTest, ALineThatCannotBeReadStopsTheRunBeforeAnythingMoves) {
  ASSERT_TRUE(isamtest::execSql(journalFile(), "UPDATE records SET d = x'0102' WHERE k = ' 6'"));
  const QByteArray bytes = journalBytes();
  const Outcome outcome = FreeProtocolNumber("3");
  EXPECT_TRUE(outcome.failed());
  EXPECT_EQ(failures, (std::vector<ReportedFailure>{{isam::Corrupt, 5, 6, 9268}}));
  EXPECT_EQ(journalBytes(), bytes);
}

// "&Annulla" pressed while the lines are being rewritten: the lines already moved go back too.
TEST_F(ProtocolRenumberingTest, AnnullaInTheProgressWindowRollsTheWholeRunBack) {
  const std::vector<std::string> before = dump("ia");
  const QByteArray bytes = journalBytes();
  QPointer<Form> w = openWindow("VARPROT", [] { return new VARPROT; }, OpenMode::Child);
  {
    ProgressScript progress(3);
    w->setText("text1", "1");
    click(*w, "command1");
    EXPECT_EQ(progress.dialogs(), 1);
    EXPECT_EQ(progress.looks(), 3);
  }
  EXPECT_EQ(dump("ia"), before);
  EXPECT_EQ(journalBytes(), bytes);
  EXPECT_EQ(w->text("text1"), "1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_TRUE(failures.empty());

  // The journal is free again: the same run without "&Annulla" goes through.
  click(*w, "command1");
  EXPECT_EQ(protocols()[0], "00002@2016030100002");
}

} // namespace
} // namespace zenfo::test
