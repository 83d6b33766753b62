#include "masterdata/chart_print.h"

#include "common/account_totals.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/numbers.h"
#include "common/report/report_pager.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

constexpr int RuleWidth = 95;
constexpr int AmountWidth = 20;
// The one-blank line that opens a group in the order by mastro.
const QString BlankLine = QStringLiteral(" ");

// The totals are Italian whatever the system's settings; a total wider than its column widens
// the line rather than losing digits.
QString amountColumn(Currency total) { return formatAmount(total).rightJustified(AmountWidth); }

Currency journalTotal(const QString& accountKey) {
  ExchangeCode = accountKey;
  SumAccountVatAmounts();
  return AccountAmountTotal;
}

class ChartOfAccountsReport {
 public:
  explicit ChartOfAccountsReport(ChartPrintOrder order)
      : order_(order),
        date_(currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
        companyName_(CompanyReadRecord.CompanyName),
        pager_(lines_, [this](int page) { return chartHeadingLines(date_, companyName_, page); },
               chartRuleLine()) {}

  ReportLines compose() {
    Hourglass busy;
    pager_.begin();
    if (order_ == ChartPrintOrder::Alphabetical) {
      printAlphabetical();
    } else {
      printSide(RevenuesSide);
      pager_.printUncountedLine(BlankLine);
      printSide(CostsSide);
    }
    pager_.finish();
    return std::move(lines_);
  }

 private:
  void printAlphabetical() {
    walkAccounts(AccountNameIndex, QString(), [this](const QString& key, const AccountRecord& record) {
      if (record.AccountType == MastroKind) pager_.printLine(alphabeticalMastroLine(record.AccountName));
      if (record.AccountType == ContoKind)
        pager_.printLine(alphabeticalContoLine(record.AccountName, journalTotal(key)));
      return true;
    });
  }

  // One side's mastri in number order, each followed by its conti (the full code puts them
  // there); every change of group number opens with a blank line.
  void printSide(const QString& side) {
    QString group = QStringLiteral("0");
    walkAccounts(FullAccountCodeIndex, QStringLiteral("0"), [&](const QString& key, const AccountRecord& record) {
      if (!isChartEntry(record) || record.AccountSide != side) return true;
      if (record.MastroNumber != group) {
        pager_.printLineWithoutCheck(BlankLine);
        group = record.MastroNumber;
      }
      if (record.AccountType == MastroKind) {
        pager_.printLine(byMastroMastroLine(record.AccountName));
      } else {
        pager_.printLine(byMastroContoLine(record.AccountName, journalTotal(key)));
      }
      return true;
    });
  }

  ChartPrintOrder order_;
  QString date_;
  QString companyName_;
  ReportLines lines_;
  ReportPager pager_;
};

} // namespace

QString chartRuleLine() { return QString(RuleWidth, QChar(0x00AF)); }

QStringList chartHeadingLines(const QString& date, const QString& companyName, int page) {
  const QString heading = QStringLiteral("Data: ") + date + QString(26, u' ') + QStringLiteral("PIANO DEI CONTI") +
                          QString(31, u' ') + QStringLiteral("Pag. ") + QStringLiteral(" ") + QString::number(page);
  return {chartRuleLine(), heading, companyName, chartRuleLine(),
          QStringLiteral("Descrizione                         Totale importi registrati")};
}

QString alphabeticalMastroLine(const QString& name) { return QStringLiteral("*") + name; }

QString alphabeticalContoLine(const QString& name, Currency total) {
  return QStringLiteral(" ") + name.leftJustified(30) + amountColumn(total);
}

QString byMastroMastroLine(const QString& name) { return name; }

QString byMastroContoLine(const QString& name, Currency total) {
  return (QStringLiteral(" ") + name + QStringLiteral(" ")).leftJustified(32) + amountColumn(total);
}

ReportLines composeChartOfAccounts(ChartPrintOrder order) { return ChartOfAccountsReport(order).compose(); }

} // namespace zenfo
