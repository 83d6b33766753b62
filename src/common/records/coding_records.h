// The two coding tables shared by every company: the VAT codes "civa" (25 fixed rows keyed "0"
// and "01" to "24") and the payment terms "cpag" (keyed "0001" to "2000").
#pragma once

#include "common/records/record_fields.h"

#include <string>
#include <string_view>

namespace zenfo {

// The terms every new customer and supplier is offered, which cannot be deleted.
inline constexpr std::string_view DefaultPaymentTerms = "Rimessa diretta a vista";

// The kinds a due date is paid by: direct remittance and bank receipt.
inline const QString DirectRemittanceKind = QStringLiteral("rd");
inline const QString BankReceiptKind = QStringLiteral("rb");
inline constexpr int MaxInstalments = 4;
inline constexpr int MonthEndDueDay = 30;

inline constexpr int VatCodeRowCount = 25;
// Row 0 is keyed "0", rows 1 to 24 by their number in two digits.
inline std::string vatCodeRowKey(int row) {
  return row == 0 ? std::string("0") : (row < 10 ? "0" : "") + std::to_string(row);
}
// Terms n (1 to 2000) are keyed by n in four digits.
inline std::string paymentTermsKey(int n) {
  std::string key = std::to_string(n);
  return std::string(key.size() < 4 ? 4 - key.size() : 0, '0') + key;
}

struct VatCodeRecord : RecordType<VatCodeRecord> {
  QString VatCode; // what the operator types on a journal line; empty = row not in use
  double VatRate = 0; // percent; 0 = code without tax
  int16_t NonDeductiblePercent = 0; // 100 = VAT not deductible, 0 = ordinary
  QString VatDescription;

  static constexpr auto fields() {
    using R = VatCodeRecord;
    using namespace records;
    return std::tuple{indexed(&R::VatCode, 10), field(&R::VatRate), field(&R::NonDeductiblePercent),
                      field(&R::VatDescription)};
  }
  bool operator==(const VatCodeRecord&) const = default;
};

struct PaymentTermsRecord : RecordType<PaymentTermsRecord> {
  QString TermsDescription; // unique, at most 30 characters; what a party's PaymentTerms names
  QString PaymentKind;      // "rd", "rb", or empty: the terms generate no due dates
  int16_t InstalmentCount = 0;  // 0 = one due date for the whole amount
  int16_t MonthsToFirstDue = 0; // 1 to 5
  int16_t DueDay = 0;           // 0 document day, 10, 15, 20, 30 end of month
  int16_t AugustRule = 0;       // 1 August at month end; 2 August and December on the 15th after
  int16_t SkipAugust = 0;       // 1 = an August instalment moves to September

  static constexpr auto fields() {
    using R = PaymentTermsRecord;
    using namespace records;
    return std::tuple{indexed(&R::TermsDescription, 30), field(&R::PaymentKind), field(&R::InstalmentCount),
                      field(&R::MonthsToFirstDue),       field(&R::DueDay),      field(&R::AugustRule),
                      field(&R::SkipAugust)};
  }
  bool operator==(const PaymentTermsRecord&) const = default;
};

extern template struct RecordType<VatCodeRecord>;
extern template struct RecordType<PaymentTermsRecord>;

} // namespace zenfo
