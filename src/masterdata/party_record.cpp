/*
 * Converts between what a party window holds, a PartyEntry, and the chart's AccountRecord.
 * setPartyFields trims, cuts and normalises on the way in and sets the fields that depend on the
 * kind; partyEntryFor goes the other way. The foreign payee's four values share one record field
 * at fixed positions, so the function that joins them and the one that splits them must agree on
 * the widths.
 */
#include "masterdata/party_record.h"

#include "common/dates.h"
#include "common/typed_text.h"

#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

// These four widths are the layout of ForeignPayeeData, 79 characters in all; changing one shifts
// every later part in records already stored.
constexpr int TaxIdWidth = 16;
constexpr int LocalityWidth = 30;
constexpr int StreetWidth = 30;
constexpr int CountryWidth = 3;

// Trims before cutting, so leading blanks do not use up the width: " IT" in 3 becomes "IT ".
QString padded(const QString& text, int width) { return text.trimmed().left(width).leftJustified(width, QLatin1Char(' ')); }

// One line, cut only at a whole character: a pasted line break or a cut emoji is no part of a field.
QString bounded(const QString& text, int width) { return leftWhole(oneLineText(text), width); }

} // namespace

QString partyKindCode(PartyKind kind) { return kind == PartyKind::Customer ? CustomerKind : SupplierKind; }

QString partyMastro(PartyKind kind) {
  return QString::fromLatin1(kind == PartyKind::Customer ? CustomersMastroKey : SuppliersMastroKey);
}

// A payee with nothing filled in gives 79 blanks, not an empty text.
QString foreignPayeeData(const ForeignPayee& payee) {
  return padded(payee.taxId, TaxIdWidth) + padded(payee.locality, LocalityWidth) + padded(payee.street, StreetWidth) +
         padded(payee.countryCode, CountryWidth);
}

// The parts start at 0, 16, 46 and 76. Where the data ends before a part begins, mid gives an
// empty text, so an empty or short field splits without a special case.
ForeignPayee splitForeignPayeeData(const QString& data) {
  ForeignPayee payee;
  payee.taxId = data.mid(0, TaxIdWidth).trimmed();
  payee.locality = data.mid(TaxIdWidth, LocalityWidth).trimmed();
  payee.street = data.mid(TaxIdWidth + LocalityWidth, StreetWidth).trimmed();
  payee.countryCode = data.mid(TaxIdWidth + LocalityWidth + StreetWidth, CountryWidth).trimmed();
  return payee;
}

// Overwrites the record's mastro, kind and side as well as the typed fields, but leaves the full
// account code and the key to the caller. changeParty puts the stored mastro and kind back
// afterwards.
void setPartyFields(AccountRecord& record, const PartyEntry& entry, PartyKind kind) {
  record.AccountName = bounded(entry.name, PartyNameLength);
  record.NameLine2 = bounded(entry.nameLine2, PartyNameLength);
  record.Address = bounded(entry.address, PartyNameLength);
  record.City = bounded(entry.city, PartyCityLength);
  // Capitals come before the cut because they can lengthen a text, as "ß" becomes "SS".
  record.Province = bounded(entry.province.toUpper(), 2);
  // A code loses its blanks before it is measured: " 00184" keeps its last digit.
  record.PostCode = bounded(entry.postCode.trimmed(), 5);
  record.VatNumber = bounded(entry.vatNumber.trimmed(), 11);
  record.FiscalCode = bounded(entry.fiscalCode.trimmed().toUpper(), 16);
  // Notes are not cut here; changeParty checks their length with notesTooLong before it writes.
  record.Notes = entry.notes;
  record.MastroNumber = partyMastro(kind);
  record.AccountType = partyKindCode(kind);
  record.AccountSide.clear();
  record.PaymentTerms = entry.paymentTerms;
  record.Phone = bounded(entry.phone, PartyPhoneLength);
  record.Fax = bounded(entry.fax, PartyPhoneLength);
  record.Email = bounded(entry.email, PartyEmailLength);
  // A customer's payee fields are emptied, so a caller that must keep what the record held has to
  // restore them after this call, as changeParty does.
  if (kind == PartyKind::Customer) {
    record.BirthDate.clear();
    record.BirthPlace.clear();
    record.BirthProvince.clear();
    record.Surname.clear();
    record.FirstName.clear();
    record.ForeignPayeeData.clear();
    record.Sex.clear();
    record.NaturalPersonFlag = 0;
    return;
  }
  record.BirthDate = typedDateOrEmpty(entry.birthDate);
  record.BirthPlace = bounded(entry.birthPlace, PartyCityLength);
  record.BirthProvince = bounded(entry.birthProvince, 2);
  record.Surname = bounded(entry.surname, PartyNameLength);
  record.FirstName = bounded(entry.firstName, PartyNameLength);
  record.ForeignPayeeData = foreignPayeeData(entry.foreign);
  record.Sex = entry.sex;
  record.NaturalPersonFlag = entry.naturalPerson ? 1 : 0;
}

// Mastro, kind and side have no place in the entry: setPartyFields derives them from the kind.
PartyEntry partyEntryFor(const AccountRecord& record) {
  PartyEntry entry;
  entry.name = record.AccountName;
  entry.nameLine2 = record.NameLine2;
  entry.address = record.Address;
  entry.city = record.City;
  entry.province = record.Province;
  entry.postCode = record.PostCode;
  entry.vatNumber = record.VatNumber;
  entry.fiscalCode = record.FiscalCode;
  entry.phone = record.Phone;
  entry.fax = record.Fax;
  entry.email = record.Email;
  entry.paymentTerms = record.PaymentTerms;
  entry.notes = record.Notes;
  // Only 1, the value setPartyFields writes for a natural person, counts as true.
  entry.naturalPerson = record.NaturalPersonFlag == 1;
  entry.surname = record.Surname;
  entry.firstName = record.FirstName;
  entry.birthDate = typedDateOrEmpty(record.BirthDate);
  entry.birthPlace = record.BirthPlace;
  entry.birthProvince = record.BirthProvince;
  entry.sex = record.Sex;
  entry.foreign = splitForeignPayeeData(record.ForeignPayeeData);
  return entry;
}

} // namespace zenfo
