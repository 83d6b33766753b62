// The VAT settlement of a month, a quarter or the whole year, as a pure computation: from its
// settings, the VAT code snapshot, the VAT balances and the lines of the three VAT journals it
// composes the printed lines, works out the figures and says which balance a definitive run
// carries into the next period. The periodic window, its alternative and the annual window
// differ only by the settings they fill; reading the files, printing and storing are the run's
// (settlement_run.h, ui/settlement_print.h).
//
// Money is Currency throughout: the journal's doubles are converted as they are read, and every
// test against 0 is exact on the converted sums.
#pragma once

#include "common/currency.h"
#include "vat/vat_balances.h"
#include "vat/vat_code_snapshot.h"
#include "vat/vat_period.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zenfo {

// One VAT line of "ia", "iv" or "ic" as the settlement and the VAT position read it.
struct VatJournalLine {
  int month = 0;  // journalMonth() of the line's Month
  QString VatCode;
  Currency TaxableAmount;
  Currency VatAmount;
  QString SplitPaymentFlag;  // sales only: "1" on a split-payment line

  bool operator==(const VatJournalLine&) const = default;
};

// The lines of the working year's three VAT journals.
struct VatBooks {
  std::vector<VatJournalLine> purchases;
  std::vector<VatJournalLine> sales;
  std::vector<VatJournalLine> receipts;
};

struct CompanyHeading {
  QString name;
  QString address;
  QString city;
  QString vatNumber;
};

inline constexpr int ExcludedVentilationCodeCount = 5;

struct SettlementSettings {
  VatPeriod period;
  QString workYear;
  // Empty lines stand for the company's when it is off: the heading keeps its eight lines.
  bool companyHeading = true;
  CompanyHeading company;
  // The code rows of the purchases and the sales also carry the code's description, and the
  // section rule widens from 50 to 65.
  bool codeDescriptions = false;
  // The receipts VAT spread over the purchase rates instead of read from the receipts journal.
  bool ventilation = false;
  Currency receiptsAmount;
  // Purchase codes kept out of the ventilation, compared as the table compares its codes
  // (sameVatCode: letter case aside, blanks counting); an empty one excludes nothing.
  std::array<QString, ExcludedVentilationCodeCount> excludedCodes;
  bool roundToEuro = false;
  bool proRata = false;
  int proRataPercent = 0;
  // Interest on a quarterly debit above the minimum.
  bool interest = false;
  Currency interestRate;
  QString note1;
  QString note2;
  Currency minimumVatDebit;
};

// "Non è stato inserito l'importo": the ventilation asks for a receipts amount above 0.
bool lacksVentilationAmount(const SettlementSettings& settings);

struct SettlementFigures {
  Currency PreviousBalance;
  Currency PeriodPurchaseVat;  // after the rounding to the euro, when asked
  Currency PeriodSalesVat;
  Currency PeriodReceiptsVat;
  Currency DeductiblePurchaseVat;
  Currency SettlementBalance;  // positive or 0 a credit, negative a debit
  bool interestApplies = false;
  Currency InterestAmount;
  Currency TotalDebit;

  bool operator==(const SettlementFigures&) const = default;
};

// What a definitive run writes: one slot of the VAT balances.
struct StoredBalance {
  int slot = 0;
  Currency value;
  bool operator==(const StoredBalance&) const = default;
};

struct SettlementResult {
  QStringList lines;
  SettlementFigures figures;
  // The balance the period carries when the run is definitive: a credit, 0, or a debit below the
  // minimum as it is, and 0 for a debit at or above the minimum, which is paid. None for the
  // whole year, which stores nothing.
  std::optional<StoredBalance> store;
  // What each row of the table summed over the period, journal by journal (the receipts' stay
  // empty under the ventilation).
  VatRowTotals purchaseRows{};
  VatRowTotals salesRows{};
  VatRowTotals receiptsRows{};
  // Codes of the period's lines that no row of the table holds, as they were typed; the print
  // names them.
  QStringList unmatchedCodes;
  // Purchase codes the ventilation found in no row, once each: the run reports them.
  QStringList unknownVentilationCodes;
};

// The whole settlement. `balances` are the slots as read, or none when the record could not be
// read: the previous balance is then 0.
SettlementResult composeSettlement(const SettlementSettings& settings, const VatCodeSnapshot& codes,
                                   const std::optional<VatBalanceSlots>& balances, const VatBooks& books);

// The rule lines: 95 macrons for the heading, 50 (65 with the codes' descriptions) between the
// sections.
QString headingRule();
QString sectionRule(bool codeDescriptions);

} // namespace zenfo
