// The duplication window DUPLICA: an identical second company for the working year, its refusals
// and a failure half-way.
#include "archive_fixture.h"

#include "archives/ui/DUPLICA.h"
#include "archives/company_duplication.h"
#include "common/data_file_images.h"
#include "common/records/bank_records.h"

namespace zenfo::test {
namespace {

// Duplicates the company in use, AA, into the next free code, AB, for the year 2016, both through
// the window and by calling duplicateCompany directly. The window presets the name and asks for
// confirmation before the duplication runs. Success is judged file by file against the source,
// while refusals and failures are judged by a snapshot taken beforehand that must still match. In
// either case the company in use has to stay selected with its files open.
const std::vector<std::string_view> kCopied{"ct", "pc", "iv", "ia", "ic", "tt", "si",
                                            "sd", "sf", "pr", "cc", "cx", "ra", "ba"};

class DuplicationTest : public ArchiveTest {
 protected:
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("DUPLICA", [] { return new DUPLICA; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
};

TEST_F(DuplicationTest, MakesAnIdenticalSecondCompanyThatIsNotSelected) {
  CompanyRecord inUse = company("AA");
  // Filled in so that the empty address and password checked in the copy prove they were left out,
  // and were not merely empty in the source.
  inUse.CompanyAddress = QStringLiteral("Via Po 3");
  inUse.CompanyPassword = QStringLiteral("segreta");
  putCompany("AA", inUse);
  // Some data besides the chart: a bank account, a journal line, a raised counter.
  BankAccountRecord bank;
  bank.BankAccountName = QStringLiteral("Banca Rossi");
  bank.Balance = 1250;
  put("2016", "AA", "cc", "00050", bank.toRecord());
  SalesJournalRecord line;
  put("2016", "AA", "iv", " 1", line.toRecord());
  setCounter("2016", "AA", "iv", 1);
  // Gives the source a backup date file; without it, finding none under AB would prove nothing.
  writeFile("2016AABK.DAT", "01/05/2016\r\n");

  QPointer<Form> w = openWindow();
  EXPECT_EQ(w->text("text1"), "COPIA Azienda modello");
  // Answers are queued before the click, because the prompt appears and is answered while the
  // click is being handled.
  messages.answerNext(AnswerYes);
  click(*w, "command1");

  EXPECT_EQ(shownPrompts(), QStringList{"Confermare l'operazione ?"});
  EXPECT_EQ(messages.shown().front().style, 292);
  EXPECT_TRUE(isClosed(w));
  const CompanyRecord copy = company("AB");
  EXPECT_EQ(copy.CompanyName, "COPIA Azienda modello");
  EXPECT_TRUE(copy.CompanyAddress.isEmpty());
  EXPECT_TRUE(copy.CompanyPassword.isEmpty());
  EXPECT_EQ(copy.SlotUsed, 1);
  EXPECT_EQ(copy.SlotActive, 1);
  for (std::string_view prefix : kCopied) {
    EXPECT_TRUE(exists("2016", "AB", prefix)) << prefix;
    EXPECT_EQ(dump("2016", "AB", prefix), dump("2016", "AA", prefix)) << prefix;
  }
  // What the duplicate does not receive.
  EXPECT_FALSE(exists("2016", "AB", "Kra"));
  EXPECT_TRUE(entriesFrom("2016ABBK").isEmpty());
  EXPECT_TRUE(entriesFrom("2016AB--").isEmpty());
  EXPECT_TRUE(entriesFrom("ABnx").isEmpty());
  EXPECT_TRUE(entriesFrom(".lavoro").isEmpty());
  // The company in use goes on as before.
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
  expectYearFilesInUseOpen();
}

TEST_F(DuplicationTest, ThePresetNameIsCutToFortyCharacters) {
  // "COPIA " takes 6 of the 40 characters, so 34 of the 40 letters remain and the last 6 are
  // dropped.
  EXPECT_EQ(duplicateNamePreset(QString(40, 'R')), "COPIA " + QString(34, 'R'));
}

TEST_F(DuplicationTest, RefusalsWriteNothing) {
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  w->setText("text1", QString());
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Non è stata inserita la descrizione"});
  EXPECT_EQ(focusedControl(*w), "text1");

  messages.clear();
  w->setText("text1", "Seconda");
  messages.answerNext(AnswerNo);
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Confermare l'operazione ?"});

  messages.clear();
  w->setText("text1", "Azienda modello");
  // The duplicate name is found only after the confirmation, so this case needs a Yes and shows
  // two prompts, in that order.
  messages.answerNext(AnswerYes);
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), (QStringList{"Confermare l'operazione ?", "Archivi già creati con la stessa descrizione"}));
  EXPECT_EQ(messages.beeps(), 1);

  EXPECT_FALSE(isClosed(w));
  EXPECT_EQ(w->text("text1"), "Azienda modello");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
}

TEST_F(DuplicationTest, TheReadsOfBothPassesCountTowardsTheHundred) {
  // A companies file of 60 records, all used but the 40th, which was freed: 60 reads in the
  // first pass and 40 in the second make 100.
  const QStringList codes = installedCompanyCodes();
  // The index starts at 0, so 39 is the 40th record and everything from 60 on is removed. Record
  // 0, the company in use, is left as it is.
  changeCompanies([&](int i, const QString& code) {
    if (i >= 60)
      EXPECT_EQ(companies().remove(code), 0);
    else if (i > 0)
      putCompany(code, i == 39 ? freedCompany() : usedCompany("Azienda " + code));
  });
  // The name differs from every "Azienda" name written above, so the refusal can come only from
  // the count of reads.
  const Outcome refused = duplicateCompany("Seconda");
  EXPECT_EQ(refused.message, "Non si possono aprire più aziende");
  EXPECT_EQ(refused.title, "Zenfo");
  // The freed record was there to be taken, and must still be empty after the refusal.
  EXPECT_TRUE(company(codes[39]).CompanyName.isEmpty());
}

TEST_F(DuplicationTest, FilesTheCompanyInUseNeverHadArePassedOver) {
  for (std::string_view prefix : {"cc", "cx"}) removeFile(yearFile("2016", "AA", prefix));
  ASSERT_TRUE(duplicateCompany("Seconda").done());
  // No confirmation appears here, since the question belongs to the window and not to
  // duplicateCompany.
  EXPECT_TRUE(messages.shown().empty());
  // A file missing from the source stays missing from the copy; no empty one is made in its place.
  EXPECT_FALSE(exists("2016", "AB", "cc"));
  EXPECT_EQ(dump("2016", "AB", "pc"), dump("2016", "AA", "pc"));
}

TEST_F(DuplicationTest, ADiskFailureHalfWayLeavesNeitherFilesNorRecord) {
  // Lets four files be made before the disk fills, so there is something to undo when the
  // duplication fails.
  failDiskAfterFiles(4);
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  messages.answerNext(AnswerYes);
  click(*w, "command1");
  isam::setDiskFullFault(false);
  // Confirms that the failure struck part-way; with no file made, the unchanged snapshot would say
  // nothing about the clean-up.
  EXPECT_EQ(filesMade, 4);
  EXPECT_FALSE(shownPrompts().filter("DISCO PIENO").isEmpty());
  EXPECT_FALSE(isClosed(w));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(company("AB").CompanyName.isEmpty());
  expectYearFilesInUseOpen();
}

} // namespace
} // namespace zenfo::test
