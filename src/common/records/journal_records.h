// The three VAT journals of a company-year ("iv" sales, "ia" purchases, "ic" daily receipts),
// the lines of a registration as typed ("tt"), and the per-company party defaults ("nx").
//
// Journal keys are counter values written with a leading blank; every line of one registration
// carries the same eight-digit RegistrationNumber. Dates are kept as typed ("dd/mm/yyyy") and,
// where an index needs them, as eight digits year-month-day.
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

struct SalesJournalRecord : RecordType<SalesJournalRecord> {
  QString Month;          // month of the registration date, "01" to "12"
  QString DocumentNumber; // "00000"; "2" + "0000" on the separate sectional register
  QString DocumentDate;
  QString PartyKey;       // the customer's account key
  double TaxableAmount = 0; // negative on credit notes
  QString VatCode;
  QString VatRateText;    // the code's rate at registration, with a leading blank (" 22")
  double VatAmount = 0;
  QString RegistrationDate;
  double OtherAmount = 0; // amount outside VAT
  QString AccountKey;     // the line's revenue account; empty without accounts
  QString Description;    // causale of an amount outside VAT
  QString DateNumberKey;  // registration date yyyymmdd followed by DocumentNumber
  QString RegistrationNumber;
  double NoAccountFlag = 0; // 1.0 on lines registered without accounts
  double PriorYearFlag = 0; // 1.0 on credit-note lines about invoices of an earlier year
  QString SplitPaymentFlag; // "1" on a split-payment line with VAT, else empty
  QString SpareText1;

  static constexpr auto fields() {
    using R = SalesJournalRecord;
    using namespace records;
    return std::tuple{field(&R::Month),
                      indexed(&R::DocumentNumber, 5),
                      field(&R::DocumentDate),
                      indexed(&R::PartyKey, 5),
                      field(&R::TaxableAmount),
                      field(&R::VatCode),
                      field(&R::VatRateText),
                      field(&R::VatAmount),
                      field(&R::RegistrationDate),
                      field(&R::OtherAmount),
                      indexed(&R::AccountKey, 5),
                      field(&R::Description),
                      indexed(&R::DateNumberKey, 13),
                      indexed(&R::RegistrationNumber, 8),
                      field(&R::NoAccountFlag),
                      field(&R::PriorYearFlag),
                      field(&R::SplitPaymentFlag),
                      field(&R::SpareText1)};
  }
  bool operator==(const SalesJournalRecord&) const = default;
};

struct PurchaseJournalRecord : RecordType<PurchaseJournalRecord> {
  QString Month;
  QString ProtocolNumber; // "00000"; empty on lines that are not VAT lines
  QString DocumentNumber; // the supplier's number as typed
  QString DocumentDate;
  QString PartyKey;
  double TaxableAmount = 0; // negative on supplier credit notes
  QString VatCode;
  QString VatRateText;
  double VatAmount = 0;
  QString RegistrationDate;
  double OtherAmount = 0; // non-deductible VAT posted as a cost, or an amount outside VAT
  QString AccountKey;
  QString Causale;         // description of an amount outside VAT
  QString DateProtocolKey; // registration date yyyymmdd followed by the protocol: register order
  QString RegistrationNumber;
  double NoAccountFlag = 0;
  double PriorYearFlag = 0;
  QString SpareText1;
  QString SpareText2;

  static constexpr auto fields() {
    using R = PurchaseJournalRecord;
    using namespace records;
    return std::tuple{field(&R::Month),
                      indexed(&R::ProtocolNumber, 5),
                      field(&R::DocumentNumber),
                      field(&R::DocumentDate),
                      indexed(&R::PartyKey, 5),
                      field(&R::TaxableAmount),
                      field(&R::VatCode),
                      field(&R::VatRateText),
                      field(&R::VatAmount),
                      field(&R::RegistrationDate),
                      field(&R::OtherAmount),
                      indexed(&R::AccountKey, 5),
                      field(&R::Causale),
                      indexed(&R::DateProtocolKey, 13),
                      indexed(&R::RegistrationNumber, 8),
                      field(&R::NoAccountFlag),
                      field(&R::PriorYearFlag),
                      field(&R::SpareText1),
                      field(&R::SpareText2)};
  }
  bool operator==(const PurchaseJournalRecord&) const = default;
};

struct ReceiptsJournalRecord : RecordType<ReceiptsJournalRecord> {
  QString Month;
  QString RegistrationDateKey; // yyyymmdd
  QString Description;         // "Corrispettivo" unless typed otherwise
  double TaxableAmount = 0;
  QString VatCode;
  QString VatRateText;
  double VatAmount = 0;
  double OtherAmount = 0; // non-zero only on an amount outside VAT
  QString AccountKey;
  QString RegistrationNumber;
  double SpareAmount1 = 0;
  double SpareAmount2 = 0;
  QString SpareText1;
  QString SpareText2;

  static constexpr auto fields() {
    using R = ReceiptsJournalRecord;
    using namespace records;
    return std::tuple{field(&R::Month),        indexed(&R::RegistrationDateKey, 8), field(&R::Description),
                      field(&R::TaxableAmount), field(&R::VatCode),                 field(&R::VatRateText),
                      field(&R::VatAmount),    field(&R::OtherAmount),             indexed(&R::AccountKey, 5),
                      indexed(&R::RegistrationNumber, 8), field(&R::SpareAmount1),  field(&R::SpareAmount2),
                      field(&R::SpareText1),   field(&R::SpareText2)};
  }
  bool operator==(const ReceiptsJournalRecord&) const = default;
};

// One line of a registration exactly as the operator typed it; the revision windows refill
// their lines from these.
struct EntryLineRecord : RecordType<EntryLineRecord> {
  QString RegistrationNumber;
  QString AccountNameText;
  QString TaxableText;
  QString VatCode;
  QString VatText;

  static constexpr auto fields() {
    using R = EntryLineRecord;
    using namespace records;
    return std::tuple{indexed(&R::RegistrationNumber, 8), field(&R::AccountNameText), field(&R::TaxableText),
                      field(&R::VatCode), field(&R::VatText)};
  }
  bool operator==(const EntryLineRecord&) const = default;
};

// Keyed "FV" + customer key or "FA" + supplier key: what the first line of the party's last
// invoice used, proposed for the next one.
struct PartyDefaultRecord : RecordType<PartyDefaultRecord> {
  QString DefaultAccountKey;
  QString DefaultVatCode;
  QString SpareText1;
  QString SpareText2;
  double SpareAmount1 = 0;
  double SpareAmount2 = 0;

  static constexpr auto fields() {
    using R = PartyDefaultRecord;
    using namespace records;
    return std::tuple{field(&R::DefaultAccountKey), field(&R::DefaultVatCode), field(&R::SpareText1),
                      field(&R::SpareText2),        field(&R::SpareAmount1),   field(&R::SpareAmount2)};
  }
  bool operator==(const PartyDefaultRecord&) const = default;
};

extern template struct RecordType<SalesJournalRecord>;
extern template struct RecordType<PurchaseJournalRecord>;
extern template struct RecordType<ReceiptsJournalRecord>;
extern template struct RecordType<EntryLineRecord>;
extern template struct RecordType<PartyDefaultRecord>;

} // namespace zenfo
