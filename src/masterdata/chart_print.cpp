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

// None when a journal could not be read (reported).
[[nodiscard]] std::optional<Currency> journalTotal(const QString& accountKey) {
  ExchangeCode = accountKey;
  if (!SumAccountVatAmounts()) return std::nullopt;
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

  // None when the chart or a journal could not be read (reported): no page of part of them.
  [[nodiscard]] std::optional<ReportLines> compose() {
    Hourglass busy;
    pager_.begin();
    if (order_ == ChartPrintOrder::Alphabetical) {
      if (!printAlphabetical()) return std::nullopt;
    } else {
      if (!printSide(RevenuesSide)) return std::nullopt;
      pager_.printUncountedLine(BlankLine);
      if (!printSide(CostsSide)) return std::nullopt;
    }
    pager_.finish();
    return std::move(lines_);
  }

 private:
  bool printAlphabetical() {
    bool totals = true;
    const bool whole = walkAccountsByName([&](const QString& key, const AccountRecord& record) {
      if (record.AccountType == MastroKind) pager_.printLine(alphabeticalMastroLine(record.AccountName));
      if (record.AccountType == ContoKind) {
        const std::optional<Currency> total = journalTotal(key);
        if (!total) {
          totals = false;
          return false;
        }
        pager_.printLine(alphabeticalContoLine(record.AccountName, *total));
      }
      return true;
    });
    return whole && totals;
  }

  // One side's mastri in number order, each followed by its conti (the full code puts them
  // there); every change of group number opens with a blank line.
  bool printSide(const QString& side) {
    QString group = QStringLiteral("0");
    bool totals = true;
    const bool whole = walkAllAccounts(FullAccountCodeIndex, [&](const QString& key, const AccountRecord& record) {
      if (!isChartEntry(record) || record.AccountSide != side) return true;
      if (record.MastroNumber != group) {
        pager_.printLineWithoutCheck(BlankLine);
        group = record.MastroNumber;
      }
      if (record.AccountType == MastroKind) {
        pager_.printLine(byMastroMastroLine(record.AccountName));
      } else {
        const std::optional<Currency> total = journalTotal(key);
        if (!total) {
          totals = false;
          return false;
        }
        pager_.printLine(byMastroContoLine(record.AccountName, *total));
      }
      return true;
    });
    return whole && totals;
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

std::optional<ReportLines> composeChartOfAccounts(ChartPrintOrder order) { return ChartOfAccountsReport(order).compose(); }

} // namespace zenfo
