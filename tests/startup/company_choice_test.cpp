// SCELTA over a fresh installation: the lists, the preselections, "OK" and its refusals, and
// the end of the program when the window is closed.
#include "startup_test.h"

#include "common/data_file_images.h"
#include "common/forms/twips.h"
#include "common/records/file_table.h"
#include "common/records/new_company_files.h"
#include "startup/company_choice.h"
#include "support/data_seeding.h"
#include "support/scoped_handler.h"
#include "common/working_context.h"
#include "support/working_context.h"

namespace zenfo::test {
namespace {

class CompanyChoiceTest : public StartupTest {};

TEST_F(CompanyChoiceTest, AFreshInstallationListsTheModelCompanyAndItsYear) {
  QPointer<Form> choice = openChoice();
  EXPECT_EQ(choice->windowTitle(), "Scelte iniziali");
  EXPECT_EQ(choice->size(), QSize(twipsToPixels(5970), twipsToPixels(2610)));
  EXPECT_EQ(choice->text("Label1"), "Azienda");
  EXPECT_EQ(choice->text("Label2"), "Anno di lavoro");
  EXPECT_EQ(choice->text("command1"), "OK");
  // The free company records of "dataz" are no entries of the list.
  EXPECT_EQ(entries(companyList(*choice)), QStringList{ModelCompany});
  // No "www" yet: nothing is chosen, and the year list waits for a company.
  EXPECT_EQ(choice->text("Combo1"), "");
  EXPECT_EQ(yearList(*choice)->count(), 0);

  pickCompany(*choice, ModelCompany);
  EXPECT_EQ(entries(yearList(*choice)), QStringList{ModelYear});
  EXPECT_EQ(choice->text("Combo2"), ModelYear);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CompanyChoiceTest, OkFixesTheWorkingContextOpensTheYearFilesAndStampsTheVersion) {
  ASSERT_EQ(storedVersion(), "9.0.0");
  const auto chartBefore = dumpDataFile(chartName());
  QPointer<Form> choice = openChoice();
  pickCompany(*choice, ModelCompany);
  expectInfoBoxes({"SUGGER10", "INFO5"});
  click(*choice, "command1");

  EXPECT_EQ(modals.seen(), (QStringList{"SUGGER10", "INFO5"}));
  EXPECT_EQ(CompanyCode, ModelCode);
  EXPECT_EQ(WorkYear, ModelYear);
  EXPECT_EQ(YearDateMask, "__/__/2016");
  EXPECT_EQ(YearStartText, "01/01/2016");
  EXPECT_EQ(CompanyReadRecord.CompanyName, ModelCompany);
  EXPECT_EQ(CompanyReadRecord.CompanyName, ModelCompany);
  EXPECT_EQ(labels, (std::vector<std::pair<QString, QString>>{{ModelYear, ModelCompany}}));
  EXPECT_TRUE(workingContext().isOpen<CounterRecord>());
  EXPECT_TRUE(workingContext().isOpen<YearStatusRecord>());
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
  // The handles are the company-year's own: its counters and its chart read through them.
  EXPECT_TRUE(counterTable().find("conto"));
  EXPECT_TRUE(chartTable().find("00001"));
  EXPECT_TRUE(workingContext().table<YearStatusRecord>().find("1"));

  EXPECT_EQ(storedVersion(), CurrentDataVersion);
  EXPECT_EQ(dumpDataFile(chartName()), chartBefore);  // a current chart is not converted
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(isClosed(choice));
  EXPECT_EQ(programEnds, 0);  // the window closed by its "OK" ends nothing
}

// A version counter that cannot be read is no old version: the chart is not converted nor the
// upgrade box shown, the counter is not written over, and the failed read is said.
TEST_F(CompanyChoiceTest, AVersionThatCannotBeReadConvertsNothingAndIsNotWrittenOver) {
  const auto chartBefore = dumpDataFile(chartName());
  QPointer<Form> choice = openChoice();
  pickCompany(*choice, ModelCompany);
  expectInfoBoxes({"SUGGER10", "INFO5"});
  {
    const ScopedHandler damaged{records::setReadFault, records::ReadFault{isam::Corrupt, 0, true, "pr"}};
    click(*choice, "command1");
    EXPECT_NE(storeDataVersion(), isam::Ok);
  }
  EXPECT_EQ(modals.seen(), (QStringList{"SUGGER10", "INFO5"}));
  EXPECT_EQ(dumpDataFile(chartName()), chartBefore);
  EXPECT_EQ(storedVersion(), "9.0.0");
  const QStringList prompts = messages.prompts();
  EXPECT_TRUE(prompts.filter(u"Operazione: lettura dati").size() >= 1) << prompts.join(u" | ").toStdString();
  EXPECT_TRUE(isClosed(choice));
}

// Enter in a field chooses nothing (the operator may be moving on to the year); on "OK", which
// has the focus as the window opens, it chooses.
TEST_F(CompanyChoiceTest, EnterChoosesOnOkNotInAField) {
  QPointer<Form> choice = openChoice();
  pickCompany(*choice, ModelCompany);
  suppressInfoBoxes();
  focusControl(*choice, "Combo2");
  pressKey(*choice, "Combo2", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_FALSE(isClosed(choice));
  EXPECT_TRUE(messages.shown().empty());
  focusControl(*choice, "command1");
  pressKey(*choice, "command1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(CompanyCode, ModelCode);
  EXPECT_EQ(WorkYear, ModelYear);
  EXPECT_TRUE(isClosed(choice));
}

TEST_F(CompanyChoiceTest, TheModalChoiceReturnsOnceTheCompanyIsChosen) {
  writeDataFile("www", ModelCompany.toUtf8() + "\r\n");
  suppressInfoBoxes();
  modals.expect("SCELTA", [](Form& choice) {
    EXPECT_EQ(choice.text("Combo2"), ModelYear);
    click(choice, "command1");
  });
  showCompanyChoice();
  EXPECT_EQ(CompanyCode, ModelCode);
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
  EXPECT_EQ(findOpenWindow("SCELTA"), nullptr);
}

TEST_F(CompanyChoiceTest, WwwPreselectsTheCompanyInUseAtTheLastShutdown) {
  struct Case {
    const char* what;
    std::optional<QByteArray> www;  // nothing: no file
    bool selected;
  };
  const Case cases[] = {
      {"the name CloseDown writes", ModelCompany.toUtf8() + "\r\n", true},
      {"the name and more after a comma", ModelCompany.toUtf8() + ",altro\r\n", true},
      {"no file", std::nullopt, false},
      {"a company no longer in dataz", "Rossi Srl\r\n", false},
      {"the name in another case", "AZIENDA MODELLO\r\n", false},
      {"an empty file", "", false},
      {"binary garbage", QByteArray("\x00\xff\xfe\x01garbage", 12) + QByteArray(100000, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(DataPath + "www");
    if (c.www) writeDataFile("www", *c.www);
    // Whatever the hand-over text held before is no preselection.
    ExchangeText = ModelCompany;
    QPointer<Form> choice = openChoice();
    EXPECT_EQ(choice->text("Combo1"), c.selected ? ModelCompany : QString());
    EXPECT_EQ(entries(yearList(*choice)), c.selected ? QStringList{ModelYear} : QStringList{});
    EXPECT_EQ(entries(companyList(*choice)), QStringList{ModelCompany});
    choice->unload();
    processEvents();
  }
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(programEnds, 0);
}

TEST_F(CompanyChoiceTest, YearsFrom1990To2050WithAYearFileAreListedAndTheCalendarYearPreselected) {
  for (const char* year : {"1989", "1990", "2019", "2020", "2021", "2022", "2023", "2050", "2051"}) makeYear(year);
  makeYear("2017", "AB");  // another company's year
  const QStringList listed{"1990", "2016", "2019", "2020", "2021", "2022", "2023", "2050"};
  const std::pair<int, QString> cases[] = {{2021, "2021"}, {2016, "2016"}, {2025, "2050"}, {1989, "2050"}};
  for (const auto& [calendarYear, preselected] : cases) {
    SCOPED_TRACE(calendarYear);
    setCurrentDateForTests(QDate(calendarYear, 3, 1));
    QPointer<Form> choice = openChoice();
    pickCompany(*choice, ModelCompany);
    EXPECT_EQ(entries(yearList(*choice)), listed);
    EXPECT_EQ(choice->text("Combo2"), preselected);
    choice->unload();
    processEvents();
  }
}

TEST_F(CompanyChoiceTest, AChoiceThatNamesNoCompanyYearIsRefusedAndChangesNothing) {
  useCompanyYear("ZZ", "2015");
  const std::pair<QString, QString> cases[] = {
      {"Nessuna azienda", ModelYear},  // typed, not in "dataz"
      {ModelCompany, "2017"},          // no year file
      {ModelCompany, "16"},
      {ModelCompany, "2016 "},
      {ModelCompany, "../2016"},
  };
  QPointer<Form> choice = openChoice();
  for (const auto& [company, year] : cases) {
    SCOPED_TRACE((company + " / " + year).toStdString());
    messages.clear();
    choice->setText("Combo1", company);
    choice->setText("Combo2", year);
    click(*choice, "command1");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].prompt, "Archivi azienda non aperti");
    EXPECT_EQ(messages.shown()[0].style, 48);
    EXPECT_EQ(messages.shown()[0].title, "Errore");
    EXPECT_FALSE(isClosed(choice));
  }
  EXPECT_EQ(CompanyCode, "ZZ");
  EXPECT_EQ(WorkYear, "2015");
  EXPECT_FALSE(workingContext().isOpen<CounterRecord>());
  EXPECT_TRUE(labels.empty());

  // With a list empty "OK" names what is still to choose and goes there, and chooses nothing.
  const struct {
    QString company, year, prompt, focus;
  } empty[] = {
      {ModelCompany, "", "Scegliere l'anno di lavoro dagli elenchi, poi premere OK.", "Combo2"},
      {"", ModelYear, "Scegliere l'azienda dagli elenchi, poi premere OK.", "Combo1"},
      {"", "", "Scegliere l'azienda e l'anno di lavoro dagli elenchi, poi premere OK.", "Combo1"},
  };
  for (const auto& c : empty) {
    SCOPED_TRACE(c.prompt.toStdString());
    messages.clear();
    choice->setText("Combo1", c.company);
    choice->setText("Combo2", c.year);
    click(*choice, "command1");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.prompt, 48, "Attenzione"}}));
    EXPECT_EQ(choice->focusedControl(), c.focus);
    EXPECT_FALSE(isClosed(choice));
  }
  EXPECT_EQ(CompanyCode, "ZZ");
}

TEST_F(CompanyChoiceTest, ANameTypedInFullListsItsYears) {
  QPointer<Form> choice = openChoice();
  focusControl(*choice, "Combo1");
  choice->setText("Combo1", ModelCompany);
  leaveField(*choice, "Combo1");
  EXPECT_EQ(choice->text("Combo2"), ModelYear);
}

TEST_F(CompanyChoiceTest, ClosingTheChoiceEndsTheProgram) {
  // Also at "Scelta azienda", with a company in use.
  useCompany(ModelCode);
  QPointer<Form> choice = openChoice();
  choice->close();
  processEvents();
  EXPECT_EQ(programEnds, 1);
  EXPECT_TRUE(programEndRequested());
  EXPECT_TRUE(labels.empty());
}

// The model company's 2016 in use with a window's journal open, another company browsed in the
// list, then "Scelta azienda" for 2017: the old year's files are closed once (no close fails),
// the journal reopens on 2017's file, and the derived values follow the new year.
TEST_F(CompanyChoiceTest, ChoosingAnotherYearClosesTheOldOnesFilesAndEverythingFollows) {
  // 2017 of the model company: the year files a new company gets.
  std::vector<FileSetEntry> yearFiles = newCompanyFileSet();
  std::erase_if(yearFiles, [](const FileSetEntry& entry) { return entry.file->scope != FileScope::Year; });
  ASSERT_TRUE(createFileSet(DataPath, "2017", ModelCode, yearFiles));
  CounterRecord version;
  version.CounterText = CurrentDataVersion;
  putRecord(yearFile("2017", ModelCode, "pr"), "versione", version);
  putRecord(yearFile(ModelYear, ModelCode, "iv"), " 3", SalesJournalRecord{});
  CompanyRecord other = modelCompanyRecord();
  other.CompanyName = "Rossi Srl";
  ASSERT_EQ(workingContext().table<CompanyRecord>().put("AB", other, isam::InsertOrReplace), 0);
  makeYear("2015", "AB");
  suppressInfoBoxes();

  QPointer<Form> choice = openChoice();
  pickCompany(*choice, ModelCompany);
  click(*choice, "command1");
  ASSERT_EQ(WorkYear, ModelYear);
  // A window of 2016 reads its sales journal, which stays open under the context.
  EXPECT_TRUE(workingContext().table<SalesJournalRecord>().find(" 3"));
  ASSERT_TRUE(workingContext().isOpen<SalesJournalRecord>());

  // Browsing the list reads another company and changes nothing of the one in use.
  choice = openChoice();
  pickCompany(*choice, "Rossi Srl");
  EXPECT_EQ(entries(yearList(*choice)), QStringList{"2015"});
  EXPECT_EQ(CompanyReadRecord.CompanyName, ModelCompany);
  EXPECT_EQ(CompanyCode, ModelCode);
  EXPECT_EQ(WorkYear, ModelYear);
  EXPECT_TRUE(workingContext().isOpen<SalesJournalRecord>());

  // "Scelta azienda" closes the chart, counters and year status; the choice closes the rest.
  closeYearFiles();
  pickCompany(*choice, ModelCompany);
  choice->setText("Combo2", "2017");
  click(*choice, "command1");
  EXPECT_TRUE(isClosed(choice));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(CompanyCode, ModelCode);
  EXPECT_EQ(WorkYear, "2017");
  EXPECT_EQ(YearDateMask, "__/__/2017");
  EXPECT_EQ(YearStartText, "01/01/2017");
  EXPECT_EQ(CompanyReadRecord.CompanyName, ModelCompany);
  EXPECT_EQ(labels.back(), std::make_pair(QString("2017"), ModelCompany));
  EXPECT_FALSE(workingContext().isOpen<SalesJournalRecord>());
  // The window's next read is of 2017's journal, which has no invoice 3.
  EXPECT_FALSE(workingContext().table<SalesJournalRecord>().find(" 3"));
  EXPECT_EQ(readDataVersion(), std::optional<QString>(CurrentDataVersion));
}

TEST_F(CompanyChoiceTest, TheDataVersionIsCurrentFromTheDigit9) {
  const std::pair<const char*, bool> cases[] = {{"9.0.12", true}, {"9.0.0", true}, {"9", true}, {"8.5.3", false},
                                                {"", false},      {"x9", false},    {" 9", false}, {"10.0", false}};
  for (const auto& [version, current] : cases) EXPECT_EQ(isCurrentDataVersion(version), current) << version;
}

} // namespace
} // namespace zenfo::test
