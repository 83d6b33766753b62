// The chart of accounts "pc" of a company-year: groups (mastri), accounts, customers and
// suppliers in one record layout, keyed by a five-digit number; and the 26-field layout that
// data versions before 9 used for the same file, read only by the chart upgrade.
#pragma once

#include "common/records/record_fields.h"

#include <string_view>

namespace zenfo {

// The groups the customers and the suppliers hang under, both among the predefined accounts,
// which hold the numbers 1 to PredefinedAccountCount.
inline constexpr std::string_view CustomersMastroKey = "00001";
inline constexpr std::string_view SuppliersMastroKey = "00002";
inline constexpr int PredefinedAccountCount = 49;

// Fields 1 to 26, shared with the layout of data versions before 9.
// AccountSide of a mastro and of its conti: the chart windows and the ledger reports both read it.
inline const QString CostsSide = QStringLiteral("c");
inline const QString RevenuesSide = QStringLiteral("r");

struct AccountLeadingFields {
  QString AccountName; // unique across the whole file
  QString NameLine2;
  QString Address;
  QString City;
  QString Province;
  QString PostCode;
  QString VatNumber;
  QString FiscalCode;
  QString Notes; // rich text
  QString MastroNumber; // a group's own key; an account's group; "00001" customers, "00002" suppliers
  QString AccountType;  // "m" group, "cc" account, "c" customer, "f" supplier ("ag" agent is read too)
  QString AccountSide;  // "c" costs, "r" revenues; empty for parties
  QString FullAccountCode; // group key followed by the record's own key ("00000" for a group)
  QString PaymentTerms;    // TermsDescription of the party's payment terms
  QString Phone;
  QString Fax;
  QString BirthDate; // "dd/mm/yyyy" or empty
  QString BirthPlace;
  QString BirthProvince;
  double SpareAmount1 = 0;
  double SpareAmount2 = 0;
  double SpareAmount3 = 0;
  double SpareAmount4 = 0;
  double SpareAmount5 = 0;
  double SpareAmount6 = 0;
  QString Email;

  bool operator==(const AccountLeadingFields&) const = default;
};

struct AccountRecord : RecordType<AccountRecord>, AccountLeadingFields {
  QString Surname;
  QString FirstName;
  // 79 characters for a supplier: tax id (16), locality (30), street (30), country code (3),
  // each blank-padded; empty for a customer.
  QString ForeignPayeeData;
  QString Sex; // "M", "F" or empty
  // 1 when the supplier is a natural person: the withholding certification then names the payee
  // by surname, first name, sex and birth data instead of AccountName.
  int16_t NaturalPersonFlag = 0;
  QString SpareText1;
  QString SpareText2;
  QString SpareText3;
  QString SpareText4;
  QString SpareText5;
  QString SpareText6;
  QString SpareText7;
  QString SpareText8;
  QString SpareText9;
  QString SpareText10;

  static constexpr auto fields() {
    using R = AccountRecord;
    using namespace records;
    return std::tuple{
        indexed(&R::AccountName, 30), field(&R::NameLine2),    field(&R::Address),
        field(&R::City),              field(&R::Province),     field(&R::PostCode),
        indexed(&R::VatNumber, 16),   field(&R::FiscalCode),   field(&R::Notes),
        field(&R::MastroNumber),      indexed(&R::AccountType, 2), field(&R::AccountSide),
        indexed(&R::FullAccountCode, 10), field(&R::PaymentTerms), field(&R::Phone),
        field(&R::Fax),               field(&R::BirthDate),    field(&R::BirthPlace),
        field(&R::BirthProvince),     field(&R::SpareAmount1), field(&R::SpareAmount2),
        field(&R::SpareAmount3),      field(&R::SpareAmount4), field(&R::SpareAmount5),
        field(&R::SpareAmount6),      field(&R::Email),        field(&R::Surname),
        field(&R::FirstName),         field(&R::ForeignPayeeData), field(&R::Sex),
        field(&R::NaturalPersonFlag), field(&R::SpareText1),   field(&R::SpareText2),
        field(&R::SpareText3),        field(&R::SpareText4),   field(&R::SpareText5),
        field(&R::SpareText6),        field(&R::SpareText7),   field(&R::SpareText8),
        field(&R::SpareText9),        field(&R::SpareText10)};
  }
  bool operator==(const AccountRecord&) const = default;
};

// The record of data versions before 9: fields 1 to 26 of AccountRecord, the same indexes.
struct OldAccountRecord : RecordType<OldAccountRecord>, AccountLeadingFields {
  static constexpr auto fields() { return records::firstFields<26>(AccountRecord::fields()); }
  bool operator==(const OldAccountRecord&) const = default;
};

extern template struct RecordType<AccountRecord>;
extern template struct RecordType<OldAccountRecord>;

} // namespace zenfo
