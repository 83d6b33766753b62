// The company-data window REGDATI, and the registration of the archive windows.
#include "archive_fixture.h"

#include "archives/ui/REGDATI.h"
#include "archives/company_data.h"
#include "common/data_file_images.h"
#include "common/working_context.h"

namespace zenfo::test {
namespace {

// Drives the company data window and the save beneath it, against a company in use (AA) with an
// address, city and password, and a second company, Rossi, whose name must stay unique. Each test
// compares the places a save reaches: the stored record, the copy in CompanyReadRecord and,
// through the hook, the names sent to the labels. A refusal or a failed write must leave them all
// as they were.
class CompanyDataTest : public ArchiveTest {
 protected:
  CompanyDataTest() {
    CompanyRecord inUse = company("AA");
    inUse.CompanyAddress = QStringLiteral("Via Po 3");
    inUse.CompanyCity = QStringLiteral("Torino");
    inUse.CompanyPassword = QStringLiteral("segreta");
    putCompany("AA", inUse);
    putCompany("AB", usedCompany(QStringLiteral("Rossi")));
    setCompanyLabelHook([this](const QString& name) { labels << name; });
  }
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("REGDATI", [] { return new REGDATI; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  QStringList labels;
};

TEST_F(CompanyDataTest, SavesTheDataAndTheCompanyInUseShowsThemEverywhere) {
  QPointer<Form> w = openWindow();
  EXPECT_EQ(w->text("text1"), "Azienda modello");
  EXPECT_EQ(w->text("Text2"), "Via Po 3");
  EXPECT_EQ(w->text("text3"), "Torino");
  EXPECT_EQ(w->text("Text4"), "");
  // The outer spaces are deliberate: the name is stored and shown exactly as typed, although a
  // name made only of spaces is refused.
  w->setText("text1", " Bianchi Snc ");
  // A number with a correct Italian check digit: the first ten digits give 20 + 23 = 43, so the
  // eleventh must be 7.
  w->setText("Text4", "01234567897");
  click(*w, "command1");

  EXPECT_TRUE(messages.shown().empty()) << shownPrompts().join('|').toStdString();
  EXPECT_TRUE(isClosed(w));
  const CompanyRecord saved = company("AA");
  EXPECT_EQ(saved.CompanyName, " Bianchi Snc ");
  EXPECT_EQ(saved.CompanyAddress, "Via Po 3");
  EXPECT_EQ(saved.CompanyVatNumber, "01234567897");
  // Nothing here types a password, so the seeded one has to survive the rewrite of the record.
  EXPECT_EQ(saved.CompanyPassword, "segreta");
  EXPECT_EQ(saved.SlotUsed, 1);
  EXPECT_EQ(saved.SlotActive, 1);
  EXPECT_EQ(CompanyReadRecord, saved);
  EXPECT_EQ(CompanyReadRecord.CompanyName, " Bianchi Snc ");
  EXPECT_EQ(labels, QStringList{" Bianchi Snc "});
}

TEST_F(CompanyDataTest, TheNameUnchangedIsNeverRefused) {
  // The name goes back as AA already stores it. The duplicate check that refuses Rossi must
  // therefore not count the company's own record.
  QPointer<Form> w = openWindow();
  w->setText("text3", "Milano");
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(company("AA").CompanyCity, "Milano");
}

TEST_F(CompanyDataTest, RefusedDataWriteNothingAndTheWindowKeepsThem) {
  struct Case {
    const char* name;
    const char* vat;
    const char* prompt;
    const char* focus;
  };
  // The last number is refused for its check digit: 12345678901 sums to 25 + 22 = 47, which calls
  // for a final 3, not 1. A null focus means that the case does not check where the focus lands.
  for (const Case& c : {Case{"   ", "", "La ragione sociale non è stata inserita", "text1"},
                        Case{"Rossi", "", "Ragione sociale già registrata", nullptr},
                        Case{"Verdi", "12345678901", "La partita iva non è corretta", "Text4"}}) {
    SCOPED_TRACE(c.prompt);
    messages.clear();
    const CompanyRecord before = company("AA");
    QPointer<Form> w = openWindow();
    w->setText("text1", c.name);
    w->setText("Text4", c.vat);
    // Puts the focus on a field that no case expects, so finding it on text1 or Text4 shows that
    // the refusal moved it.
    focusControl(*w, "text3");
    click(*w, "command1");
    EXPECT_EQ(shownPrompts(), QStringList{c.prompt});
    EXPECT_EQ(messages.beeps(), 1);
    if (c.focus) {
      EXPECT_EQ(focusedControl(*w), c.focus);
    }
    EXPECT_FALSE(isClosed(w));
    EXPECT_EQ(w->text("text1"), c.name);
    EXPECT_EQ(company("AA"), before);
    EXPECT_EQ(CompanyReadRecord, before);
    EXPECT_TRUE(labels.isEmpty());
    // A refused window stays open, so it is closed here and its events run before the next case
    // opens its own.
    w->unload();
    processEvents();
  }
}

TEST_F(CompanyDataTest, AFailedRewriteChangesNothingInMemory) {
  const CompanyRecord opened = loadCompanyData();
  isam::setDiskFullFault(true);
  const Outcome outcome = saveCompanyData({"Nuovo nome", "", "", ""}, opened);
  // The fault covers the save alone; the checks below then read the file under normal conditions.
  isam::setDiskFullFault(false);
  EXPECT_FALSE(outcome.done());
  EXPECT_FALSE(outcome.closeWindow);
  EXPECT_FALSE(shownPrompts().filter("DISCO PIENO").isEmpty());
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
  EXPECT_EQ(company("AA").CompanyName, "Azienda modello");
  EXPECT_TRUE(labels.isEmpty());
}

} // namespace
} // namespace zenfo::test
