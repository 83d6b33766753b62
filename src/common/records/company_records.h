// Records of the companies file "dataz" and of the two bookkeeping files every company-year
// has from its creation: the year-status file "ct" and the counters file "pr".
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

// "dataz", keyed by the two-letter company code. A record with an empty name is a free slot.
struct CompanyRecord : RecordType<CompanyRecord> {
  QString CompanyName;
  QString CompanyAddress;
  QString CompanyCity;
  QString CompanyVatNumber;
  int16_t SlotUsed = 0;   // 1 once the slot has ever held a company
  int16_t SlotActive = 0; // 1 while it holds one
  QString CompanyPassword; // empty, or the stored (scrambled) form

  static constexpr auto fields() {
    using R = CompanyRecord;
    using namespace records;
    return std::tuple{indexed(&R::CompanyName, 40), field(&R::CompanyAddress),  field(&R::CompanyCity),
                      field(&R::CompanyVatNumber),  field(&R::SlotUsed),        field(&R::SlotActive),
                      field(&R::CompanyPassword)};
  }
  bool operator==(const CompanyRecord&) const = default;
};

// The single record "1" of "ct". Only the fourth text carries a meaning.
struct YearStatusRecord : RecordType<YearStatusRecord> {
  QString SpareText1;
  QString SpareText2;
  QString SpareText3;
  QString DueDatesCarried; // "n" once the previous year's open due dates were carried in
  QString SpareText4;
  QString SpareText5;

  static constexpr auto fields() {
    using R = YearStatusRecord;
    using namespace records;
    return std::tuple{field(&R::SpareText1),      field(&R::SpareText2), field(&R::SpareText3),
                      field(&R::DueDatesCarried), field(&R::SpareText4), field(&R::SpareText5)};
  }
  bool operator==(const YearStatusRecord&) const = default;
};

// "pr", keyed by the counter's name.
struct CounterRecord : RecordType<CounterRecord> {
  int32_t CounterValue = 0; // for a record counter, the last number handed out
  QString CounterText;

  static constexpr auto fields() {
    using R = CounterRecord;
    using namespace records;
    return std::tuple{field(&R::CounterValue), field(&R::CounterText)};
  }
  bool operator==(const CounterRecord&) const = default;
};

extern template struct RecordType<CompanyRecord>;
extern template struct RecordType<YearStatusRecord>;
extern template struct RecordType<CounterRecord>;

} // namespace zenfo
