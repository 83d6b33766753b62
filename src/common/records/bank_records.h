// Bank accounts with the cash account ("cc", keyed by five digits; cash is "99999") and their
// movements ("cx", keyed by eight digits from the counter "mcc") of a company-year.
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

struct BankAccountRecord : RecordType<BankAccountRecord> {
  QString BankAccountName;
  QString BankAddress;
  QString BankCity;
  QString BankAccountNumber;
  QString AbiCode;
  QString CabCode;
  QString BankPhone;
  QString BankExtraLine; // the unlabelled line under the telephone
  QString BankFax;
  QString BankNotes;
  double Balance = 0;      // running balance: debits minus credits of the year's movements
  double ExtraBalance = 0; // added to Balance wherever the balance is shown
  double SpareAmount1 = 0;
  double SpareAmount2 = 0;
  double SpareAmount3 = 0;
  QString SpareText1;
  QString SpareText2;

  static constexpr auto fields() {
    using R = BankAccountRecord;
    using namespace records;
    return std::tuple{indexed(&R::BankAccountName, 30), field(&R::BankAddress),  field(&R::BankCity),
                      field(&R::BankAccountNumber),     field(&R::AbiCode),      field(&R::CabCode),
                      field(&R::BankPhone),             field(&R::BankExtraLine), field(&R::BankFax),
                      field(&R::BankNotes),             field(&R::Balance),      field(&R::ExtraBalance),
                      field(&R::SpareAmount1),          field(&R::SpareAmount2), field(&R::SpareAmount3),
                      field(&R::SpareText1),            field(&R::SpareText2)};
  }
  bool operator==(const BankAccountRecord&) const = default;
};

struct BankMovementRecord : RecordType<BankMovementRecord> {
  QString AccountKey;     // the BankAccountRecord it belongs to
  QString MovementDate;   // yyyymmdd
  QString AccountDateKey; // AccountKey followed by MovementDate
  QString MovementDescription;
  double Debit = 0;  // raises the account's balance
  double Credit = 0; // lowers it
  QString SpareText1;
  double FromPaymentFlag = 0; // 1.0 when written by the payment registration
  double SpareAmount1 = 0;
  QString SpareText2;
  QString SpareText3;

  static constexpr auto fields() {
    using R = BankMovementRecord;
    using namespace records;
    return std::tuple{indexed(&R::AccountKey, 5),      indexed(&R::MovementDate, 8), indexed(&R::AccountDateKey, 13),
                      field(&R::MovementDescription), field(&R::Debit),              field(&R::Credit),
                      field(&R::SpareText1),          field(&R::FromPaymentFlag),    field(&R::SpareAmount1),
                      field(&R::SpareText2),          field(&R::SpareText3)};
  }
  bool operator==(const BankMovementRecord&) const = default;
};

extern template struct RecordType<BankAccountRecord>;
extern template struct RecordType<BankMovementRecord>;

} // namespace zenfo
