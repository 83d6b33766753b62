// Customers and suppliers as records of the chart "pc": what the party windows type, and how it
// lands in an AccountRecord. A customer hangs under the mastro "00001" with the kind "c", a
// supplier under "00002" with "f"; only a supplier carries the payee data the withholding
// certifications read.
#pragma once

#include "common/records/account_record.h"
#include "common/records/coding_records.h"

#include <QString>

namespace zenfo {

enum class PartyKind { Customer, Supplier };

QString partyKindCode(PartyKind kind);  // "c" or "f"
QString partyMastro(PartyKind kind);    // "00001" or "00002"

// The longest texts the party windows take: the record bounds them by these, whatever calls it.
inline constexpr int PartyNameLength = 30;
inline constexpr int PartyCityLength = 25;
inline constexpr int PartyPhoneLength = 24;
inline constexpr int PartyEmailLength = 40;


// The four parts of ForeignPayeeData, trimmed.
struct ForeignPayee {
  QString taxId;        // 16
  QString locality;     // 30
  QString street;       // 30
  QString countryCode;  // 3
  friend bool operator==(const ForeignPayee&, const ForeignPayee&) = default;
};

// Each part trimmed, padded (or cut) to its width and joined: always 79 characters.
QString foreignPayeeData(const ForeignPayee& payee);
ForeignPayee splitForeignPayeeData(const QString& data);

// What the registration and change windows hold.
struct PartyEntry {
  QString name;
  QString nameLine2;
  QString address;
  QString city;
  QString province;
  QString postCode;
  QString vatNumber;
  QString fiscalCode;
  QString phone;
  QString fax;
  QString email;
  QString paymentTerms;
  QString notes;  // rich text (HTML)

  // Supplier only.
  bool naturalPerson = false;
  QString surname;
  QString firstName;
  QString birthDate;  // "dd/mm/yyyy"; the blank mask counts as empty
  QString birthPlace;
  QString birthProvince;
  QString sex;  // "M", "F" or empty when neither was chosen
  ForeignPayee foreign;
  friend bool operator==(const PartyEntry&, const PartyEntry&) = default;
};

// Sets the fields a party window fills, as a new registration stores them: the customer's payee
// fields empty, the supplier's from the entry. The name is stored as given (the caller trims it
// or not); every text is bounded by its field's length, the postcode, VAT number and fiscal code
// once their blanks around are gone. The reserved fields are left alone.
void setPartyFields(AccountRecord& record, const PartyEntry& entry, PartyKind kind);

// The entry a record shows in the windows.
PartyEntry partyEntryFor(const AccountRecord& record);

} // namespace zenfo
