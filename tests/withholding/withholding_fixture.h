// The fixture of the withholding tests: the GUI test driver over a temporary data directory
// holding company AB's file set of one working year (2016 unless a test picks another), with
// "pr" and "pc" open as the company choice leaves them, and a small chart of suppliers, agents
// and customers.
#pragma once

#include "common/data_file_images.h"
#include "common/globals.h"
#include "support/gui_test.h"
#include "support/expected_text.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace zenfo {
struct ReportDocument;
}

namespace zenfo::test {

// A file of expected/, empty when it is missing.
QString expectedFile(const QString& name);

class WithholdingTest : public GuiTest {
 protected:
  void SetUp() override;

  // The working year laid out and the start-up date, as after the company choice of that year.
  QString year = QStringLiteral("2016");
  QString today = QStringLiteral("15/05/2016");

  // The chart of support/payee_chart.h, and one more account of it.
  static void putAccount(const QString& key, const QString& name, const QString& kind);

  // An account's personal data, as the party window stores them.
  static void putPersonalData(const QString& key, const QString& fiscalCode, const QString& birthDate,
                              const QString& place, const QString& province, const QString& city,
                              const QString& cityProvince, const QString& address);

  static std::vector<std::string> dump(std::string_view prefix);
  [[nodiscard]] static std::optional<int32_t> counter(const std::string& name);
  static void setCounter(const std::string& name, int32_t value);
  // A record put directly under `key`, as another workstation or an earlier version would have.
  static void putRecord(std::string_view prefix, const std::string& key, const isam::Record& values);

  // An older-layout record at a rate of 20, paid the amount not subject plus the subject one less
  // the withholding.
  static WithholdingRecord oldRecord(const char* supplier, const char* date, double subject, double notSubject,
                                     double withholding, const char* causale = "");

  static ShownMessage errorBox(const QString& status, const QString& operation, const QString& archive,
                               const QString& position);
};

// The prints' year: 2014, the last of the older layout, for company "ROSSI SRL" with its address,
// "the printer" a PDF file in the data directory, and Verdi Spa's personal data filled in.
class WithholdingPrintTest : public WithholdingTest {
 protected:
  WithholdingPrintTest() {
    year = "2014";
    today = "20/11/2014";
  }
  void SetUp() override;

  QString printerFile;
};

} // namespace zenfo::test
