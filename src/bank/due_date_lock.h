// The one place the bank units lock a due date of "sd" or "sf": the record's lock, taken and
// nested as every lock of these units ("La scadenza 00000012 è in uso ...").
#pragma once

#include "bank/bank_files.h"
#include "common/records/due_date_record.h"

namespace zenfo {

class DueDateLock : public HeldRecordLock {
 public:
  DueDateLock(DueBook book, const QString& key);
};

} // namespace zenfo
