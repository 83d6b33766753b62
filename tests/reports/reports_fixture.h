// The fixture of the ledger report tests: the chart-and-journals fixture of the masterdata tests
// with the company's address block, a small chart and helpers that write journal lines whole.
#pragma once

#include "common/data_file_access.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/working_context.h"
#include "masterdata/masterdata_fixture.h"
#include "expected_files.h"
#include "support/report_test.h"
#include "support/scoped_handler.h"

#include <QFile>
#include <QFileInfo>

namespace zenfo::test {


// A journal line put into the journal of the year in use, which is left closed as the reports
// find it.
template <typename R>
inline void putLine(const QString& key, const R& line) {
  ASSERT_EQ(workingContext().open<R>(), 0);
  ASSERT_EQ(workingContext().table<R>().put(key, line, isam::InsertOnly), 0) << key.toStdString();
  workingContext().close<R>();
}

class LedgerReportsTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    workingContext().editCompany().CompanyAddress = QStringLiteral("Via Roma 1");
    workingContext().editCompany().CompanyCity = QStringLiteral("10100 Torino TO");
    workingContext().editCompany().CompanyVatNumber = QStringLiteral("01234567890");
  }

  static void smallChart() {
    putAccount("00051", "Ricavi & proventi", "m", "00051", "r");
    putAccount("00052", "Vendite merci", "cc", "00051", "r");
    putAccount("00054", "Spese generali", "m", "00054", "c");
    putAccount("00055", "Telefono", "cc", "00054", "c");
    putAccount("00057", "Acquisti", "m", "00057", "c");
    putAccount("00058", "Merci", "cc", "00057", "c");
    putAccount("00059", "Gruppo d'ordine", "m", "00059", "o");
    putAccount("00062", "Conti d'ordine", "cc", "00059", "o");
    putAccount("00063", "Senza righe", "m", "00063", "r");
    putAccount("00060", "Bianchi Srl", "c", "00001", "");
    putAccount("00061", "Verdi Spa", "f", "00002", "");
  }

  void sale(const QString& key, const QString& date, const QString& number, const QString& party,
            const QString& account, double taxable, double vat = 0, double other = 0,
            const QString& description = QString()) {
    SalesJournalRecord r;
    r.RegistrationDate = date;
    r.DocumentDate = date;
    r.DocumentNumber = number;
    r.PartyKey = party;
    r.AccountKey = account;
    r.TaxableAmount = taxable;
    r.VatAmount = vat;
    r.OtherAmount = other;
    r.Description = description;
    r.DateNumberKey = DateToKey(date) + number;
    putLine(key, r);
  }
  void purchase(const QString& key, const QString& date, const QString& protocol, const QString& number,
                const QString& party, const QString& account, double taxable, double other = 0) {
    PurchaseJournalRecord r;
    r.RegistrationDate = date;
    r.DocumentDate = date;
    r.ProtocolNumber = protocol;
    r.DocumentNumber = number;
    r.PartyKey = party;
    r.AccountKey = account;
    r.TaxableAmount = taxable;
    r.OtherAmount = other;
    r.DateProtocolKey = DateToKey(date) + protocol;
    putLine(key, r);
  }
  void receipt(const QString& key, const QString& dateKey, const QString& account, double taxable, double other = 0,
               const QString& description = QStringLiteral("Corrispettivo")) {
    ReceiptsJournalRecord r;
    r.RegistrationDateKey = dateKey;
    r.Description = description;
    r.AccountKey = account;
    r.TaxableAmount = taxable;
    r.OtherAmount = other;
    putLine(key, r);
  }

  // The book of the sums: lines on the revenue account, one of them a purchase, a credit note,
  // a line outside VAT, a line on a group of neither side, lines without a known account.
  void smallBook() {
    smallChart();
    sale(" 1", "10/03/2016", "00001", "00060", "00052", 100, 22);
    sale(" 2", "20/03/2016", "00002", "00060", "00052", -30, -6.6);
    receipt(" 1", "20160309", "00052", 0, 15);
    purchase(" 1", "15/03/2016", "00001", "A1", "00061", "00055", 50);
    purchase(" 2", "21/03/2016", "00002", "A2", "00061", "00052", 10);
    purchase(" 3", "12/03/2016", "00003", "A3", "00061", "00062", 7);
    sale(" 3", "12/03/2016", "00003", "", "", 1000, 0, 0, "Senza conto");
    sale(" 4", "12/03/2016", "00004", "00060", "99999", 1000);
  }

  // Seven revenue groups, a cost group, and February's lines of the printed summary (one the day
  // before its range).
  void sevenRevenueGroups() {
    for (int g = 1; g <= 7; ++g) {
      const QString key = QStringLiteral("000%1").arg(70 + g);
      putAccount(key, QStringLiteral("Ricavi %1%2").arg(g).arg(g == 2 ? " & altri" : ""), "m", key, "r");
    }
    putAccount("00080", "Vendite", "cc", "00071", "r");
    putAccount("00081", "Costi vari", "m", "00081", "c");
    putAccount("00082", "Cancelleria", "cc", "00081", "c");
    sale(" 1", "01/02/2016", "00001", "", "00080", 1234567.891);
    sale(" 2", "31/01/2016", "00002", "", "00080", 5);
    purchase(" 1", "29/02/2016", "00001", "F1", "", "00082", 12.3);
  }

  // The account card's lines on "Vendite merci" of the small chart. 15/03: a receipt, a sale and a
  // purchase registered in the reverse of the printed order; two purchases whose protocols come
  // the other way round in the file.
  void cardLines() {
    smallChart();
    receipt(" 1", "20160315", "00052", 20, 2.5);
    sale(" 1", "15/03/2016", "00007", "00060", "00052", 100, 22);
    sale(" 2", "15/03/2016", "00003", "", "00052", 40, 0, 0, "Vendita al banco");
    purchase(" 1", "15/03/2016", "00012", "F-12", "00061", "00052", 10);
    purchase(" 2", "15/03/2016", "00009", "F-9", "00061", "00052", 5);
    sale(" 3", "16/03/2016", "00008", "00060", "00052", -25);  // a credit note
    sale(" 4", "01/01/2016", "00001", "00060", "00052", 1);    // the first day
    sale(" 5", "31/03/2016", "00009", "00060", "00052", 2);    // the last day
    sale(" 6", "01/04/2016", "00010", "00060", "00052", 999);  // after the range
    sale(" 7", "16/03/2016", "00011", "00060", "00058", 999);  // another account
  }

  // `print` run with its preview saving the document through "&Crea PDF": the preview shows
  // `expected`, and the PDF holds its pages line by line.
  void expectPdfOfPreview(const QString& expected, const std::function<void()>& print) {
    const QString pdf = folders.dataFile(QStringLiteral("anteprima.pdf"));
    const QString shown = printSavingPreviewAsPdf(pdf, print);
    EXPECT_EQ(shown, expected);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), asPdfPages(shown));
  }

  // The preview shown modally: counted and closed.
  int previews = 0;
  ScopedHandler<ModalShownHandler> previewCloser{setModalShownHandler, [this](Form& window) {
                                                   if (window.name() != QLatin1String("ANTEP")) return;
                                                   ++previews;
                                                   window.unload();
                                                 }};
};

} // namespace zenfo::test
