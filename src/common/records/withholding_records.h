// Withholding taxes retained on payments to self-employed suppliers and agents, one record per
// payment, keyed by eight digits from the counter "mra": "ra" holds the layout of the working
// years up to 2014, "Kra" the certification layout used from 2015. Records are never rewritten.
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

struct WithholdingRecord : RecordType<WithholdingRecord> {
  QString PaymentDate;     // yyyymmdd
  QString SupplierKey;
  QString SupplierDateKey; // SupplierKey followed by PaymentDate
  double SubjectAmount = 0;
  double NotSubjectAmount = 0;
  double Rate = 0; // percent
  double Withholding = 0;
  double AmountPaid = 0;
  QString CausaleText;
  double SpareAmount1 = 0;
  QString SpareText1;
  QString SpareText2;
  QString SpareText3;
  double SpareAmount2 = 0;
  double SpareAmount3 = 0;
  double SpareAmount4 = 0;
  double SpareAmount5 = 0;

  static constexpr auto fields() {
    using R = WithholdingRecord;
    using namespace records;
    return std::tuple{indexed(&R::PaymentDate, 8), indexed(&R::SupplierKey, 5), indexed(&R::SupplierDateKey, 13),
                      field(&R::SubjectAmount),    field(&R::NotSubjectAmount), field(&R::Rate),
                      field(&R::Withholding),      field(&R::AmountPaid),       field(&R::CausaleText),
                      field(&R::SpareAmount1),     field(&R::SpareText1),       field(&R::SpareText2),
                      field(&R::SpareText3),       field(&R::SpareAmount2),     field(&R::SpareAmount3),
                      field(&R::SpareAmount4),     field(&R::SpareAmount5)};
  }
  bool operator==(const WithholdingRecord&) const = default;
};

struct WithholdingCuRecord : RecordType<WithholdingCuRecord> {
  QString PaymentDate; // yyyymmdd
  QString SupplierKey;
  QString SupplierDateKey;
  QString CausaleCode; // the certification's causale: a letter, or a letter and a digit
  double GrossPaid = 0;
  double NotSubjectConventional = 0;
  double OtherNotSubject = 0;
  QString OtherNotSubjectCode; // empty, "1", "2" or "3"
  double Taxable = 0;
  double Withholding = 0;
  std::array<double, 23> SpareAmounts{};
  std::array<QString, 6> SpareTexts;

  static constexpr auto fields() {
    using R = WithholdingCuRecord;
    using namespace records;
    // The spares are spelled out one by one in the file's template.
    return std::tuple{indexed(&R::PaymentDate, 8),   indexed(&R::SupplierKey, 5),
                      indexed(&R::SupplierDateKey, 13), field(&R::CausaleCode),
                      field(&R::GrossPaid),          field(&R::NotSubjectConventional),
                      field(&R::OtherNotSubject),    field(&R::OtherNotSubjectCode),
                      field(&R::Taxable),            field(&R::Withholding),
                      spread(&R::SpareAmounts),      spread(&R::SpareTexts)};
  }
  bool operator==(const WithholdingCuRecord&) const = default;
};

extern template struct RecordType<WithholdingRecord>;
extern template struct RecordType<WithholdingCuRecord>;

} // namespace zenfo
