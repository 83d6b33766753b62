// STARA: the summary of a small 2014 year, compared with its expected text.
#include "withholding_fixture.h"

#include "common/report/report_output.h"
#include "common/report/report_printer.h"
#include "withholding/ui/STARA.h"
#include "withholding/withholding_summary.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace zenfo::test {
namespace {

class WithholdingSummaryTest : public WithholdingTest {
 protected:
  WithholdingSummaryTest() {
    year = "2014";
    today = "20/11/2014";
  }
  void SetUp() override {
    WithholdingTest::SetUp();
    CompanyReadRecord = {};
    CompanyReadRecord.CompanyName = "ROSSI SRL";
    setCurrentDateForTests(QDate(2014, 12, 31));
    setPrinterOutputFileForTests(folders.dataFile("stampante.pdf"));
    person("00061", "VRDMRA70A01H501Z", "01/01/1970", "Roma", "RM", "Milano", "MI", "Via Po 1");
    putAccount("00064", "Bruni Luca", "f");
    putAccount("00065", "Neri Sas", "f");
    putAccount("00066", "Zeta Consulting", "f");
    int key = 0;
    auto put = [&](const char* supplier, const char* date, double subject, double notSubject, double withholding) {
      putRecord("ra", QStringLiteral("%1").arg(++key, 8, 10, QLatin1Char('0')).toStdString(),
                oldRecord(supplier, date, subject, notSubject, withholding).toRecord());
    };
    put("00061", "20140110", 1000, 0, 200);
    put("00061", "20131231", 500, 0, 100);     // another year in the file
    put("00063", "20140305", 2000, 100, 400);  // the agent
    put("00064", "20140401", 300, 0, 60);
    put("00062", "20140402", 100, 50, 20);
    put("00061", "20140520", 250, 30, 50);
    put("00065", "20140601", 0, 700, 0);       // nothing withheld: neither listed nor totalled
    put("00060", "20140601", 100, 0, 20);      // a customer is never listed
    put("00066", "20140701", 1500000000, 0, 300000000);
  }
  static void person(const QString& key, const QString& fiscalCode, const QString& birthDate, const QString& place,
                     const QString& province, const QString& city, const QString& cityProvince,
                     const QString& address) {
    std::string k2, k3;
    isam::Record values;
    ASSERT_EQ(VmxGet(AccountFile, 0, isam::Find, key.toStdString(), k2, k3, values), 0);
    AccountRecord r;
    ASSERT_TRUE(AccountRecord::fromRecord(values, r));
    r.FiscalCode = fiscalCode;
    r.BirthDate = birthDate;
    r.BirthPlace = place;
    r.BirthProvince = province;
    r.City = city;
    r.Province = cityProvince;
    r.Address = address;
    ASSERT_EQ(VmxPut(AccountFile, key.toStdString(), r.toRecord(), isam::InsertOrReplace), 0);
  }
};

TEST_F(WithholdingSummaryTest, TheSummaryPrintsThreeBlocksAPageAndTheGrandTotals) {
  // A birth date never typed prints as nothing.
  person("00064", "BRNLCU80B02F205X", "__/__/____", "Milano", "MI", "Torino", "TO", "Corso Francia 2");
  Form* window = openWindow("STARA", [] { return new STARA; }, OpenMode::Child);
  QStringList listed;
  auto* list = window->control<QComboBox>("Combo1");
  for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
  const QString gap(30, u' ');
  EXPECT_EQ(listed, (QStringList{"Agenzia Rossi" + gap + "00063", "Bruni Luca" + gap + "00064",
                                 "Verdi Spa" + gap + "00061", "Viola Snc" + gap + "00062",
                                 "Zeta Consulting" + gap + "00066"}));
  QPointer<Form> open(window);
  Click(*window, "command1");
  EXPECT_TRUE(IsClosed(open));  // straight to the printer: the window closes at once
  ASSERT_TRUE(lastReportDocument());
  EXPECT_EQ(documentText(*lastReportDocument()), expectedFile("summary_2014.txt"));
}

TEST_F(WithholdingSummaryTest, APayeeWhoseAccountIsGoneKeepsItsListedName) {
  ASSERT_EQ(VmxDelete(AccountFile, "00064"), 0);
  const std::vector<QStringList> pages =
      composeWithholdingSummary({{"00064", "Bruni Luca"}, {"00061", "Verdi Spa"}}, "31/12/2014", "ROSSI SRL");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][6], "Codice fiscale:       ");
  EXPECT_EQ(pages[0][7], "Cognome Nome:         Bruni Luca");
  EXPECT_EQ(pages[0][23], "Codice fiscale:       VRDMRA70A01H501Z");
}

} // namespace
} // namespace zenfo::test
