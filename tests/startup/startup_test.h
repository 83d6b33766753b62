// The fixture of the start-up tests: a fresh installation (the files zenfo-install-data lays out,
// model company "Azienda modello" in AA with its year 2016) copied into the test's data
// directory, "dataz" open in the working context as the start-up leaves it, and the hooks the start-up
// and the shell connect (the end of the program, the main window's labels) recorded instead.
#pragma once

#include "common/data_file_dump.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "startup/ui/SCELTA.h"
#include "startup/startup_hooks.h"
#include "support/gui_test.h"

#include <QComboBox>

#include <optional>
#include <utility>
#include <vector>

namespace zenfo::test {

inline const QString ModelCompany = QStringLiteral("Azienda modello");
inline const QString ModelCode = QStringLiteral("AA");
inline const QString ModelYear = QStringLiteral("2016");

class StartupTest : public GuiTest {
 protected:
  StartupTest();
  ~StartupTest() override;

  // A data file of the data directory by year, company and prefix ("2016AApc").
  static QString fileName(const QString& year, const QString& company, std::string_view prefix);
  static QString chartName() { return fileName(ModelYear, ModelCode, "pc"); }

  // Gives `company` a year: its year-status file "ct".
  static void makeYear(const QString& year, const QString& company = ModelCode);
  // The model company-year's counter "versione": its text, or nothing when it is missing.
  [[nodiscard]] static std::optional<QString> storedVersion();
  static void setVersion(const std::optional<QString>& text);
  // The model company's record of "dataz", and rewriting it with another stored password.
  static CompanyRecord modelCompanyRecord();
  static void setModelPassword(const QString& stored);
  // The model year's chart rebuilt in the layout of data versions before 9, holding `accounts`.
  static void makeOldLayoutChart(const std::vector<std::pair<std::string, OldAccountRecord>>& accounts);
  // The chart's field template, read from the file.
  static std::string chartLayout();

  // Writes a text file into the data directory.
  static void writeDataFile(const QString& name, const QByteArray& content);
  // Every information box suppressed by its flag file.
  static void suppressInfoBoxes();
  // The next information boxes, answered with "OK" in this order.
  void expectInfoBoxes(const QStringList& names);

  // SCELTA opened as a window of its own, so the test drives it; OK's modal windows go through
  // `modals`.
  Form* openChoice();
  static QComboBox* companyList(Form& choice) { return choice.control<QComboBox>(QStringLiteral("Combo1")); }
  static QComboBox* yearList(Form& choice) { return choice.control<QComboBox>(QStringLiteral("Combo2")); }
  static QStringList entries(QComboBox* list);
  // Picks the company from the list, as the operator does, and leaves the year preselected.
  static void pickCompany(Form& choice, const QString& name);

  int programEnds = 0;
  std::vector<std::pair<QString, QString>> labels; // year, company name, each time they were set
};

} // namespace zenfo::test
