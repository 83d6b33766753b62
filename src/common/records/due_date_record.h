// The due dates of a company-year: customers in "sd", suppliers and agents in "sf". Both files
// hold the same record; the supplier file's template stops after the first spare text, so a
// conversion has to be told which book it is for.
#pragma once

#include "common/records/file_table.h"
#include "common/records/record_fields.h"

namespace zenfo {

enum class DueBook { Customers, Suppliers };

struct DueDateRecord {
  QString InvoiceNumber; // customers "00000" (or "2" + "0000"); suppliers as typed
  QString InvoiceDate;   // yyyymmdd
  QString PartyKey;
  double DueAmount = 0; // negative for a credit note
  QString DueDate;      // yyyymmdd
  QString PaymentDate;  // empty while open (see isOpen); yyyymmdd once paid
  QString PartyDueKey;  // PartyKey followed by DueDate
  QString PaymentKind;  // "rd" or "rb"
  QString MovementKey;  // the "cx" movement that paid it; empty while open
  QString SpareText1;
  QString SpareText2;     // customers only
  double SpareNumber1 = 0; // customers only
  double SpareNumber2 = 0; // customers only

  static constexpr auto fields() {
    using R = DueDateRecord;
    using namespace records;
    return std::tuple{field(&R::InvoiceNumber), field(&R::InvoiceDate),       indexed(&R::PartyKey, 5),
                      field(&R::DueAmount),     indexed(&R::DueDate, 8),      field(&R::PaymentDate),
                      indexed(&R::PartyDueKey, 13), field(&R::PaymentKind),   field(&R::MovementKey),
                      field(&R::SpareText1),    field(&R::SpareText2),        field(&R::SpareNumber1),
                      field(&R::SpareNumber2)};
  }
  static constexpr auto supplierFields() { return records::firstFields<10>(fields()); }

  isam::Record toRecord(DueBook book) const;
  // Reading a supplier record leaves the three customer-only spares empty and zero.
  [[nodiscard]] static bool fromRecord(const isam::Record& values, DueDateRecord& out, DueBook book);
  static std::string templateText(DueBook book);
  static std::size_t fieldCount(DueBook book);

  // Whether the due date is still open, as every window, print, payment and carry-over reads it:
  // a payment date of no characters, or of blanks alone. An earlier version's files hold open due
  // dates with their payment date filled with blanks, and the carry-over has always taken those
  // forward as open; none of them was ever paid, and each can be.
  [[nodiscard]] bool isOpen() const;

  bool operator==(const DueDateRecord&) const = default;
};

// The due date's part of PartyDueKey, after the party's key: yyyymmdd.
inline constexpr int DueDateKeyLength = 8;

// A table of due dates converts by the book of its file.
template <typename R>
struct TableCodec;
template <>
struct TableCodec<DueDateRecord> {
  static DueBook bookOf(const DataFileInfo& file) { return file.prefix == "sf" ? DueBook::Suppliers : DueBook::Customers; }
  static isam::Record toRecord(const DueDateRecord& record, const DataFileInfo& file) {
    return record.toRecord(bookOf(file));
  }
  [[nodiscard]] static bool fromRecord(const isam::Record& values, DueDateRecord& out, const DataFileInfo& file) {
    return DueDateRecord::fromRecord(values, out, bookOf(file));
  }
  static std::string templateText(const DataFileInfo& file) { return DueDateRecord::templateText(bookOf(file)); }
};

} // namespace zenfo
