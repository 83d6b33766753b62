/*
 * Converts due dates to and from engine records through one of two field lists: all 13 fields for
 * customers, the first 10 for suppliers. Writing, reading, template and field count must be given
 * the same book, or values and template stop matching.
 */
#include "common/records/due_date_record.h"

namespace zenfo {

isam::Record DueDateRecord::toRecord(DueBook book) const {
  return book == DueBook::Customers ? records::toRecordOf(*this, fields())
                                    : records::toRecordOf(*this, supplierFields());
}

bool DueDateRecord::fromRecord(const isam::Record& values, DueDateRecord& out, DueBook book) {
  return book == DueBook::Customers ? records::fromRecordOf(values, out, fields())
                                    : records::fromRecordOf(values, out, supplierFields());
}

std::string DueDateRecord::templateText(DueBook book) {
  return book == DueBook::Customers ? records::templateTextOf(fields()) : records::templateTextOf(supplierFields());
}

std::size_t DueDateRecord::fieldCount(DueBook book) {
  return book == DueBook::Customers ? records::fieldCountOf(fields()) : records::fieldCountOf(supplierFields());
}

// Trimming makes a date of eight blanks open, while "20240131" is paid; MovementKey is not
// consulted.
bool DueDateRecord::isOpen() const { return PaymentDate.trimmed().isEmpty(); }

} // namespace zenfo
