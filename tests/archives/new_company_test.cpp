// The new-company window APRIAZ: the record it fills, the file set it makes, its refusals, the
// hundredth-record rule, and a failure half-way that leaves nothing behind.
#include "archive_fixture.h"

#include "archives/ui/APRIAZ.h"
#include "archives/new_company.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/records/new_company_files.h"
#include "support/scoped_handler.h"

#include <functional>

#include <QDir>
#include <QTemporaryDir>

namespace zenfo::test {
namespace {

class NewCompanyTest : public ArchiveTest {
 protected:
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("APRIAZ", [] { return new APRIAZ; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  static void fill(Form& w, const QString& year, const QString& name, const QString& address = {},
                   const QString& city = {}, const QString& vat = {}) {
    w.setText("text5", year);
    w.setText("text1", name);
    w.setText("text2", address);
    w.setText("text3", city);
    w.setText("text4", vat);
  }
  // The year files plus "ba" of a set made by the shared file-set builder, for comparison.
  static std::map<std::string, std::vector<std::string>> referenceSet(const QString& year, const QString& code) {
    QTemporaryDir dir;
    const QString path = dir.path() + u'/';
    EXPECT_TRUE(createFileSet(path, year, code, newCompanyFileSet()));
    std::map<std::string, std::vector<std::string>> out;
    for (const FileSetEntry& entry : newCompanyFileSet())
      out[std::string(entry.file->prefix)] = dumpDataFile(dataFileNameFor(path, year, code, entry.file->prefix));
    return out;
  }
};

TEST_F(NewCompanyTest, FillsTheFirstNeverUsedRecordWithTheWholeSeededSetAndLeavesTheCompanyInUse) {
  QPointer<Form> w = openWindow();
  EXPECT_EQ(w->text("text5"), "2016");  // the calendar year
  EXPECT_EQ(focusedControl(*w), "text5");
  fill(*w, "2017", "Rossi Srl", "Via Roma 1", "Torino", "01234567897");
  click(*w, "command1");

  EXPECT_TRUE(messages.shown().empty()) << shownPrompts().join('|').toStdString();
  EXPECT_TRUE(isClosed(w));
  const CompanyRecord made = company("AB");
  EXPECT_EQ(made.CompanyName, "Rossi Srl");
  EXPECT_EQ(made.CompanyAddress, "Via Roma 1");
  EXPECT_EQ(made.CompanyCity, "Torino");
  EXPECT_EQ(made.CompanyVatNumber, "01234567897");
  EXPECT_EQ(made.SlotUsed, 1);
  EXPECT_EQ(made.SlotActive, 1);
  EXPECT_TRUE(made.CompanyPassword.isEmpty());
  EXPECT_TRUE(company("AC").CompanyName.isEmpty());

  // Every file of the set, seeded as the shared builder seeds it: "conto" 50, "versione" 9.0.0,
  // the year-status and VAT-balance records, the cash account, an empty chart.
  for (const auto& [prefix, records] : referenceSet("2017", "AB"))
    EXPECT_EQ(dump("2017", "AB", prefix), records) << prefix;
  EXPECT_EQ(counter("2017", "AB", "conto"), 50);
  EXPECT_TRUE(dump("2017", "AB", "pc").empty());
  EXPECT_TRUE(entriesFrom(".lavoro").isEmpty());

  // Not selected: the company in use, its record and its open files are as they were.
  EXPECT_EQ(CompanyCode, "AA");
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
  expectYearFilesInUseOpen();
}

TEST_F(NewCompanyTest, RefusedInputWritesNothing) {
  struct Case {
    const char* year;
    const char* name;
    const char* vat;
    QStringList prompts;
    const char* focus;
  };
  const QString vatCheck = "La partita iva non è corretta";
  const std::vector<Case> cases{
      {"", "Rossi", "", {}, "text5"},
      {"0000", "Rossi", "", {}, "text5"},
      {"1989", "Rossi", "", {}, "text5"},
      {"2031", "Rossi", "", {}, "text5"},
      {"2017", "", "", {"La ragione sociale non è stata inserita"}, "text1"},
      {"2017", "Azienda modello", "", {"Archivi già creati"}, nullptr},
      {"2017", "Rossi", "01234567890", {vatCheck}, "text4"},
      {"2017", "Rossi", "00000000000", {vatCheck}, "text4"},
  };
  const auto before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.name + "/" + c.vat);
    messages.clear();
    QPointer<Form> w = openWindow();
    fill(*w, c.year, c.name, {}, {}, c.vat);
    click(*w, "command1");
    EXPECT_EQ(messages.prompts(), c.prompts);
    EXPECT_EQ(messages.beeps(), 1);
    if (c.focus) {
      EXPECT_EQ(focusedControl(*w), c.focus);
    }
    EXPECT_FALSE(isClosed(w));
    EXPECT_EQ(w->text("text1"), c.name);  // kept as typed
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
    w->unload();
    processEvents();
  }
}

TEST_F(NewCompanyTest, TheYearFieldTakesDigitsAndLeavesOnlyWithAnAcceptedYear) {
  QPointer<Form> w = openWindow();
  w->setText("text5", QString());
  typeText(*w, "text5", "2a0");
  EXPECT_EQ(w->text("text5"), "20");
  EXPECT_EQ(messages.beeps(), 1);
  for (const auto& [typed, accepted] : std::vector<std::pair<QString, bool>>{
           {"1989", false}, {"2031", false}, {"1990", true}, {"2030", true}, {"", true}, {"0", true}}) {
    focusControl(*w, "text5");
    w->setText("text5", typed);
    leaveField(*w, "text5");
    EXPECT_EQ(focusedControl(*w) == "text5", !accepted) << typed.toStdString();
  }
}

TEST_F(NewCompanyTest, AcceptsANameOfBlanksAndStoresTheTextsAsTyped) {
  const Outcome outcome = createNewCompany({"2017", "   ", " Via ", "", "RSSMRA80A01L219X"});
  EXPECT_TRUE(outcome.done());
  EXPECT_EQ(company("AB").CompanyName, "   ");
  EXPECT_EQ(company("AB").CompanyAddress, " Via ");
  EXPECT_EQ(company("AB").CompanyVatNumber, "RSSMRA80A01L219X");
}

TEST_F(NewCompanyTest, TheHundredthRecordInCodeOrderNeverTakesACompany) {
  // Records 1 to 98 hold companies, record 50 among them freed: the 99th is taken.
  changeCompanies([](int i, const QString& code) {
    if (i > 0 && i < 98) putCompany(code, i == 49 ? freedCompany() : usedCompany("Azienda " + code));
  });
  ASSERT_TRUE(createNewCompany({"2016", "Novantanove", "", "", ""}).done());
  EXPECT_EQ(company(installedCompanyCodes()[98]).CompanyName, "Novantanove");

  // Now the first never-used record is the hundredth: refused, though record 50 is free.
  messages.clear();
  const auto before = snapshot();
  const Outcome refused = createNewCompany({"2016", "Cento", "", "", ""});
  EXPECT_FALSE(refused.done());
  EXPECT_EQ(refused.message, "Non si possono aprire più aziende");
  EXPECT_EQ(refused.style, 48);
  EXPECT_EQ(refused.title, "Zenfo");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
}

TEST_F(NewCompanyTest, AFreedRecordIsTakenOnlyWhenNoRecordIsLeftNeverUsed) {
  const QString freed = installedCompanyCodes()[300];
  changeCompanies([&](int i, const QString& code) {
    if (i > 0) putCompany(code, code == freed ? freedCompany() : usedCompany("Azienda " + code));
  });
  ASSERT_TRUE(createNewCompany({"2016", "Nuova", "", "", ""}).done());
  EXPECT_EQ(company(freed).CompanyName, "Nuova");
  EXPECT_EQ(company(freed).SlotActive, 1);

  const Outcome full = createNewCompany({"2016", "Ancora", "", "", ""});
  EXPECT_EQ(full.message, "Non si possono aprire più aziende");
}

TEST_F(NewCompanyTest, ADiskFailureHalfWayLeavesNoFileAndNoRecord) {
  failDiskAfterFiles(5);
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  fill(*w, "2017", "Rossi Srl");
  click(*w, "command1");
  isam::setDiskFullFault(false);

  EXPECT_EQ(filesMade, 5);
  EXPECT_FALSE(messages.prompts().filter("DISCO PIENO").isEmpty());
  EXPECT_FALSE(isClosed(w));
  EXPECT_EQ(snapshot(), before) << "no file of the half-made company may stay";
  EXPECT_TRUE(company("AB").CompanyName.isEmpty());
  EXPECT_EQ(company("AB").SlotUsed, 0);
  // The company in use goes on with its files open again.
  expectYearFilesInUseOpen();
}

// Files left under a free code (a restore of an older company list leaves them) are someone's
// data: the code is passed over and the files stay as they are.
TEST_F(NewCompanyTest, AFreeCodeWithFilesLeftOnDiskIsPassedOver) {
  writeFile("2017abpr.ISD", "left over");
  writeFile("acba.ISD", "left over");
  const auto before = snapshot();
  EXPECT_TRUE(createNewCompany({"2017", "Rossi Srl", "", "", ""}).done());
  EXPECT_TRUE(shownPrompts().isEmpty());
  EXPECT_TRUE(company("AB").CompanyName.isEmpty());
  EXPECT_TRUE(company("AC").CompanyName.isEmpty());
  EXPECT_EQ(company("AD").CompanyName, "Rossi Srl");
  for (const char* leftOver : {"2017abpr.ISD", "acba.ISD"}) EXPECT_EQ(snapshot().at(leftOver), before.at(leftOver));
  EXPECT_EQ(orphanedCompanyCodes(), (QStringList{"AB", "AC"}));
}

// A companies file that cannot be read through (kept busy or damaged part-way) is no shorter
// list: no new company takes a record on it, the lists and the orphaned codes give nothing, and
// each says the failed read and why.
TEST_F(NewCompanyTest, ACompaniesFileThatCannotBeReadThroughDecidesNothing) {
  const struct {
    const char* what;
    std::function<bool()> nothing;
  } readers[] = {
      {"new company", [] { return createNewCompany({"2017", "Rossi Srl", "", "", ""}).failed(); }},
      {"names", [] { return companyNames().isEmpty(); }},
      {"other names", [] { return otherCompanyNames().isEmpty(); }},
      {"orphans", [] { return orphanedCompanyCodes().isEmpty(); }},
  };
  writeFile("acba.ISD", "left over");  // an orphan the whole list would name
  for (const auto& reader : readers) {
    for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
      SCOPED_TRACE(testing::Message() << reader.what << " " << status);
      messages.clear();
      const auto before = snapshot();
      bool nothing = false;
      {
        const ScopedHandler fault{records::setReadFault, records::ReadFault{.status = status, .after = 1}};
        nothing = reader.nothing();
      }
      EXPECT_TRUE(nothing);
      EXPECT_EQ(snapshot(), before);
      ASSERT_EQ(messages.shown().size(), 1u) << shownPrompts().join('|').toStdString();
      EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
      EXPECT_TRUE(messages.prompts().front().contains(archiveName(3)));
    }
  }
  EXPECT_FALSE(companyNames().isEmpty());
}

} // namespace
} // namespace zenfo::test
