// The fixture of the chart and coding-table tests: the GUI test driver over a temporary data
// directory holding company AB's 2016 file set as a new company gets it (an empty chart, the
// counter "conto" at 50), a VAT code table and payment terms, with "pr", "pc" and "civa" open in
// their shared handles as the company choice and start-up leave them. Printing goes to a PDF file
// in place of the printer. Helpers put accounts and journal lines in directly.
#pragma once

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "support/expected_text.h"
#include "support/gui_test.h"

#include <QString>
#include <QStringList>

class QListWidget;

#include <optional>
#include <string>
#include <vector>

namespace zenfo::test {

// An expected text of expected/, empty when the file is missing.
QString expectedText(const QString& name);

// The texts of a list's lines, in order.
QStringList listItems(const QListWidget* list);

class MasterdataTest : public GuiTest {
 protected:
  void SetUp() override;

  // A record of "pc" written directly, as another window or an earlier year would have.
  static void putAccount(const QString& key, const QString& name, const QString& kind, const QString& mastro,
                         const QString& side);
  [[nodiscard]] static std::optional<AccountRecord> account(const QString& key);
  // The customers' and suppliers' mastri 1 and 2, "Acquisti" 17 with its conto "Merci
  // c/acquisti" 18, "Ricavi diversi" 51 with "Fitti attivi" 52, "Spese varie" 53 without conti,
  // the customer "Bianchi Srl" 60 and the supplier "Verdi Spa" 61.
  static void putSmallChart();
  // Every record of a data file in key order, as "key|field|field...".
  static std::vector<std::string> dump(std::string_view prefix);
  [[nodiscard]] static std::optional<int32_t> counter(const std::string& name);

  // Lines of the journals, keyed " 1", " 2"... in the order they are put.
  void purchaseLine(const QString& party, const QString& account, double taxable, double other = 0);
  void salesLine(const QString& party, const QString& account, double taxable, double other = 0);
  void receiptsLine(const QString& account, double taxable, double other = 0);

  template <typename R>
  void journalLine(std::string_view journal, R line, const QString& account, double taxable, double other);

  // The VAT code table's rows in key order, as "code|rate|percent|description".
  static QStringList vatRows();

  QString printerFile;

 private:
  int journalLines_ = 0;
};

} // namespace zenfo::test
