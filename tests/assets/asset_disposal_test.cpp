// Disposing of assets in DIMISBENE and deleting them in ANNBENE.
#include "assets/asset_disposal.h"
#include "assets/ui/ANNBENE.h"
#include "assets/ui/DIMISBENE.h"
#include "assets_fixture.h"

#include "common/activity_log.h"

#include <QFile>

namespace zenfo::test {
namespace {

// Checks disposal and deletion twice over: through DisposeAsset and DeleteAsset, called directly
// with a scripted yes or no, and through the DIMISBENE window, where the answer comes from the
// fixture's messages object. The tests seed assets with putAsset, act, then read the stored
// records or keys back, so a refusal is proved by unchanged data as well as by the outcome.
// Deletion is also checked against the activity log, which must gain an entry on success and none
// when the delete fails.
class AssetDisposalTest : public AssetsTest {
 protected:
  Form* openDisposal() { return openWindow("DIMISBENE", [] { return new DIMISBENE; }, OpenMode::Child); }
  static std::function<bool()> answer(bool yes) {
    return [yes] { return yes; };
  }
  // Reads the log from disk again at each call; a log that cannot be opened gives the same empty
  // string as an empty one.
  static QString logText() {
    QFile log(activityLogName());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
};

TEST_F(AssetDisposalTest, DisposalRefusalsAndTheRecordWritten) {
  // The purchase date is the boundary under test: 09/03/2016 is refused as earlier, while a
  // disposal on 10/03/2016 itself goes through below.
  const AssetRecord before = putAsset("00001", "Tornio", "1000", "20", {}, "10/03/2016");
  struct Case {
    DisposalEntry entry;
    bool yes;
    const char* message;
    const char* focus;
  };
  // The last row has valid fields and is refused just by the "no"; the others answer yes, so the
  // entry itself must stop them. 31/04 fails because April has 30 days. An unknown description
  // returns no message here but names text17 as the field to go back to.
  const Case cases[] = {
      {{"", "10/03/2016", ""}, true, "", ""},
      {{"Tornio", "31/04/2016", ""}, true, "La data inserita non è valida", "text4"},
      {{"Tornio", "__/__/____", ""}, true, "La data inserita non è valida", "text4"},
      {{"Fresa", "10/03/2016", ""}, true, "", "text17"},
      {{"Tornio", "09/03/2016", ""}, true, "La data inserita è precedente alla data di acquisto.", ""},
      {{"Tornio", "10/03/2016", "venduto"}, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.date.toStdString() + " " + c.entry.description.toStdString());
    const Outcome outcome = DisposeAsset(c.entry, answer(c.yes));
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    EXPECT_EQ(outcome.focus, QString::fromUtf8(c.focus));
    EXPECT_EQ(*storedAsset("00001"), before);
  }

  ASSERT_TRUE(DisposeAsset({"Tornio", "10/03/2016", ""}, answer(true)).done());
  // Starting from a copy of the earlier record means that a change to anything but the flag and
  // the date fails the comparison.
  AssetRecord expected = before;
  expected.DisposedFlag = 1;
  expected.DisposalDate = "10/03/2016";
  EXPECT_EQ(*storedAsset("00001"), expected);

  // Date and description are valid, so the earlier disposal is what refuses this one. The record
  // must keep its first date and not take the new note.
  const Outcome again = DisposeAsset({"Tornio", "20/05/2016", "altro"}, answer(true));
  EXPECT_EQ(again.message, "   Il bene ammortizzabile risulta già dismesso");
  EXPECT_EQ(*storedAsset("00001"), expected);
}

TEST_F(AssetDisposalTest, TheWindowAsksKeepsTheFieldsOnNoAndClearsAfterADisposal) {
  putAsset("00001", "Tornio", "1000", "20");
  Form* w = openDisposal();
  typeText(*w, "text17", "Tornio");
  leaveField(*w, "text17");
  w->setText("text4", "01/06/2016");
  w->setText("text10", "venduto");
  click(*w, "command1"); // "NO", the box's preset
  EXPECT_EQ(messages.prompts().size(), 1);
  EXPECT_EQ(w->text("text10"), "venduto");
  EXPECT_EQ(storedAsset("00001")->DisposedFlag, 0);

  // With nothing queued the first click was taken as a no; the queued answer lets the same entry,
  // still in the fields, go through.
  messages.answerNext(6);
  click(*w, "command1");
  EXPECT_EQ(storedAsset("00001")->DisposalNote, "venduto");
  EXPECT_EQ(storedAsset("00001")->DisposalDate, "01/06/2016");
  EXPECT_EQ(w->text("text17"), "");
  EXPECT_EQ(w->text("text10"), "");
  EXPECT_FALSE(w->isClosed());

  // A description no asset has beeps, says so and keeps the focus.
  messages.clear();
  focusControl(*w, "text17");
  typeText(*w, "text17", "Fresa");
  leaveField(*w, "text17");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.prompts(), QStringList{"\"Fresa\" non è un bene dell'archivio dei beni ammortizzabili"});
  EXPECT_EQ(focusedControl(*w), "text17");
}

TEST_F(AssetDisposalTest, DeletionRemovesTheRecordAndLogsIt) {
  putAsset("00001", "Tornio", "1000", "20", {0});
  putAsset("00002", "Fresa", "1000", "20");
  EXPECT_TRUE(DeleteAsset("", answer(true)).refused());
  EXPECT_TRUE(DeleteAsset("Tornio", answer(false)).refused());
  EXPECT_EQ(storedKeys().size(), 2u);

  ASSERT_TRUE(DeleteAsset("Tornio", answer(true)).done());
  EXPECT_EQ(storedKeys(), std::vector<std::string>{"00002"});
  // The log is read from its end, since other entries may come before. Blank lines are dropped,
  // leaving four lines for a deletion: dashes, a line starting with the date, the text, dashes.
  // The size check keeps the indexes below from going negative.
  const QStringList lines = logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[lines.size() - 4], QString(15, u'-'));
  EXPECT_TRUE(lines[lines.size() - 3].startsWith(TodayText + u' '));
  EXPECT_EQ(lines[lines.size() - 2], "Cancellato dai beni ammortizzabili Tornio");
  EXPECT_EQ(lines.back(), QString(15, u'-'));

  // A failed delete writes no entry.
  const QString logBefore = logText();
  isam::setDiskFullFault(true);
  // EXPECT rather than ASSERT lets the test carry on after a mismatch and reach the line that
  // lifts the fault.
  EXPECT_TRUE(DeleteAsset("Fresa", answer(true)).failed());
  isam::setDiskFullFault(false);
  EXPECT_EQ(storedKeys(), std::vector<std::string>{"00002"});
  EXPECT_FALSE(logText().contains("Cancellato dai beni ammortizzabili Fresa"));
}

} // namespace
} // namespace zenfo::test
