// The deletion window cancella: a year of another company deleted whole, the company with its
// last year, nothing of it left for the next company under its code, and the refusals.
#include "archive_fixture.h"

#include "archives/archive_file_moves.h"
#include "archives/ui/archive_window_support.h"
#include "archives/ui/cancella.h"
#include "archives/company_year_deletion.h"
#include "archives/new_company.h"
#include "common/data_file_images.h"

namespace zenfo::test {
namespace {

class DeletionTest : public ArchiveTest {
 protected:
  DeletionTest() {
    // "Rossi" (AB) with the years 2023 and 2024 and the files a company collects on the way:
    // the files of a new company in 2023 and again in 2024 without its asset file "ba", and in
    // both years "bp", a backup date and a stray file; "nx" of no year.
    seedCompany("AB", "Rossi", "2016+AB-2023-2024");
    for (const char* year : {"2023", "2024"}) {
      const QString y = QLatin1String(year);
      writeFile(y + "ABBK.DAT", "01/02/2024\r\n");
      writeFile(y + "AB--.isx", "---------------\r\n");
    }
    messages.clear();
  }
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("cancella", [] { return new cancella; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  // As the operator does it: the company, then into the year list (leaving the company list
  // fills it again) and the year.
  static void chooseYear(Form& w, const QString& company, const QString& year) {
    focusControl(w, "Combo1");
    choose(w, "Combo1", company);
    focusControl(w, "Combo2");
    choose(w, "Combo2", year);
  }
  void deleteYear(const QString& year) {
    QPointer<Form> w = openWindow();
    chooseYear(*w, "Rossi", year);
    messages.answerNext(AnswerYes);
    messages.answerNext(AnswerYes);
    click(*w, "command1");
    EXPECT_TRUE(isClosed(w));
  }
};

TEST_F(DeletionTest, AYearGoesWholeAndTheLastYearTakesTheCompanyWithIt) {
  QPointer<Form> w = openWindow();
  EXPECT_EQ(comboItems(*w, "Combo1"), QStringList{"Rossi"});
  choose(*w, "Combo1", "Rossi");
  EXPECT_EQ(comboItems(*w, "Combo2"), (QStringList{"2023", "2024"}));
  EXPECT_EQ(w->text("Combo2"), "");  // no year preselected
  w->unload();
  processEvents();

  deleteYear("2023");
  EXPECT_EQ(shownPrompts(), (QStringList{"Confermare la cancellazione ?",
                                         "Riconfermare la cancellazione. I dati saranno completamente persi."}));
  EXPECT_TRUE(entriesFrom("2023AB").isEmpty()) << entriesFrom("2023AB").join(' ').toStdString();
  EXPECT_FALSE(entriesFrom("2024AB").isEmpty());
  EXPECT_FALSE(entriesFrom("ABba").isEmpty());
  EXPECT_EQ(company("AB").CompanyName, "Rossi");
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");

  deleteYear("2024");
  EXPECT_TRUE(entriesFrom("2024AB").isEmpty());
  EXPECT_TRUE(entriesFrom("ABba").isEmpty());
  EXPECT_TRUE(entriesFrom("ABnx").isEmpty());
  EXPECT_TRUE(entriesFrom(".lavoro").isEmpty());
  const CompanyRecord freed = company("AB");
  EXPECT_EQ(freed, freedCompany());
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");

  // The next company that takes the code starts with nothing of the deleted one.
  changeCompanies([](int i, const QString& code) {
    if (i > 1) putCompany(code, usedCompany("Azienda " + code));
  });
  ASSERT_TRUE(createNewCompany({"2024", "Bianchi", "", "", ""}).done());
  EXPECT_EQ(company("AB").CompanyName, "Bianchi");
  EXPECT_TRUE(dump("2024", "AB", "pc").empty());
  EXPECT_EQ(counter("2024", "AB", "conto"), 50);
  EXPECT_TRUE(entriesFrom("2024ABBK").isEmpty());
  EXPECT_TRUE(entriesFrom("2024AB--").isEmpty());
  EXPECT_TRUE(entriesFrom("2024ABbp").isEmpty());
  EXPECT_TRUE(entriesFrom("ABnx").isEmpty());
  EXPECT_FALSE(exists("2023", "AB", "ct"));
}

TEST_F(DeletionTest, ACompanyKeepsItsRecordWhileAYearOutsideTheListRemains) {
  ASSERT_TRUE(createFileSet(DataPath, "2031", "AB", {{findDataFile("ct"), {}}}));
  deleteYear("2023");
  deleteYear("2024");
  EXPECT_TRUE(exists("2031", "AB", "ct"));
  EXPECT_EQ(company("AB").CompanyName, "Rossi");
  EXPECT_FALSE(entriesFrom("ABba").isEmpty());
}

TEST_F(DeletionTest, RefusalsDeleteNothing) {
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Non è stata selezionata l'azienda"});

  messages.clear();
  choose(*w, "Combo1", "Rossi");
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Non è stato selezionato l'anno"});

  // The company in use, typed into the list, is no choice.
  messages.clear();
  w->setText("Combo1", "Azienda modello");
  w->setText("Combo2", "2016");
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Non è stato selezionato l'anno"});
  QString code;
  EXPECT_EQ(chooseCompanyForDeletion("Azienda modello", 420, code).message, "Non è stata selezionata l'azienda");
  EXPECT_TRUE(code.isEmpty());

  for (int refusedAt : {0, 1}) {
    messages.clear();
    chooseYear(*w, "Rossi", "2023");
    if (refusedAt == 1) messages.answerNext(AnswerYes);
    messages.answerNext(AnswerNo);
    click(*w, "command1");
    EXPECT_EQ(messages.shown().size(), size_t(refusedAt + 1));
    for (const auto& shown : messages.shown()) EXPECT_EQ(shown.style, 292);
  }
  EXPECT_FALSE(isClosed(w));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(DeletionTest, AFileThatCannotMoveLeavesEveryFileWhereItWas) {
  QTemporaryDir elsewhere;
  const QString taken = elsewhere.path() + "/b";
  writeFile("a");
  writeFile("b");
  writeFile("c");
  QFile::copy(DataPath + "b", taken);
  const auto before = snapshot();
  qsizetype failedAt = -1;
  EXPECT_FALSE(moveFilesAllOrNothing({{DataPath + "a", elsewhere.path() + "/a"},
                                      {DataPath + "b", taken},
                                      {DataPath + "c", elsewhere.path() + "/c"}},
                                     &failedAt));
  EXPECT_EQ(failedAt, 1);
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(QFile::exists(elsewhere.path() + "/a"));
}

TEST_F(DeletionTest, AFailedRecordWriteBringsTheFilesBack) {
  deleteYear("2023");
  messages.clear();
  const auto before = snapshot();
  QString code;
  ASSERT_TRUE(chooseCompanyForDeletion("Rossi", 420, code).done());
  isam::setDiskFullFault(true);  // freeing the company's slot cannot be written
  const Outcome outcome = deleteCompanyYear(code, "2024");
  isam::setDiskFullFault(false);
  EXPECT_FALSE(outcome.done());
  EXPECT_FALSE(messages.shown().empty());
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(company("AB").CompanyName, "Rossi");
}

} // namespace
} // namespace zenfo::test
