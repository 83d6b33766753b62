// The fixture of the due-date window tests: the GUI test driver over company AB's 2016 file set
// as a new company gets it, "pr" and "pc" open in their shared handles as the company choice
// leaves them, the working year's date mask, and parties put into the chart directly.
#pragma once

#include "common/data_file_dump.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "support/gui_test.h"
#include "support/data_seeding.h"
#include "support/working_context.h"

namespace zenfo::test {

// A due date of the 15/01/2016 invoice `number` of `party`, open unless `paid` is given.
inline DueDateRecord dueDateOf(const char* number, const char* party, double amount, const char* dueDate,
                               const char* paid = "", const char* kind = "rd") {
  DueDateRecord r;
  r.InvoiceNumber = number;
  r.InvoiceDate = "20160115";
  r.PartyKey = party;
  r.DueAmount = amount;
  r.DueDate = dueDate;
  r.PaymentDate = paid;
  r.PartyDueKey = r.PartyKey + r.DueDate;
  r.PaymentKind = kind;
  return r;
}

class DueDateWindowTest : public GuiTest {
protected:
  void SetUp() override {
    useCompany(QStringLiteral("AB"));
    AutoCompleteParam = false;
    seedNewCompanyYear();
    openInUse<CounterRecord>();
    openInUse<AccountRecord>();
  }

  static void party(const char* key, const char* name, const char* type) {
    AccountRecord a;
    a.AccountName = name;
    a.AccountType = type;
    ASSERT_EQ(chartTable().put(key, a, isam::InsertOnly), 0) << key;
  }

  static std::vector<std::string> book(const char* prefix) { return dumpDataFile(dataFileName(prefix)); }
};

} // namespace zenfo::test
