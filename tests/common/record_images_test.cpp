// The copies of a read image into its write image leave the spare fields empty, whatever the
// write image held.
#include "common/record_images.h"

#include "common/data_file_images.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

TEST(RecordImages, AccountCopyCarriesFieldsOneToNineteenAndTwentySixToThirtyOne) {
  AccountReadRecord = {};
  AccountReadRecord.AccountName = "Mario Rossi";
  AccountReadRecord.BirthProvince = "RM"; // field 19
  AccountReadRecord.Email = "m@r.it";     // field 26
  AccountReadRecord.NaturalPersonFlag = 1; // field 31
  AccountReadRecord.SpareAmount3 = 7;      // field 22
  AccountReadRecord.SpareText10 = "x";     // field 41
  AccountWriteRecord.SpareAmount1 = 5;     // left by an earlier write
  AccountWriteRecord.SpareText1 = "old";
  CopyAccountRecord();
  AccountRecord expected = AccountReadRecord;
  expected.SpareAmount3 = 0;
  expected.SpareText10.clear();
  EXPECT_EQ(AccountWriteRecord, expected);
}

TEST(RecordImages, ParamCopyLeavesElementZeroAndTheTrailingSparesOut) {
  ParamReadRecord = {};
  for (auto* array : {&ParamReadRecord.SpareTextArray1, &ParamReadRecord.SpareTextArray2,
                      &ParamReadRecord.SpareTextArray3})
    for (QString& element : *array) element = "t";
  for (QString& line : ParamReadRecord.ReminderLetterLines) line = "riga";
  ParamReadRecord.SpareNumbers3 = {1, 2, 3, 4};
  ParamReadRecord.SpareTexts2[8] = "s";
  ParamReadRecord.BackupReminderDays = 10;
  ParamReadRecord.MailProgramPath = "/usr/bin/thunderbird";
  CopyParamRecord();
  ParamRecord expected = ParamReadRecord;
  expected.SpareTextArray1[0].clear();
  expected.SpareTextArray2[0].clear();
  expected.SpareTextArray3[0].clear();
  expected.ReminderLetterLines[0].clear();
  expected.SpareNumbers3 = {};
  expected.SpareTexts2 = {};
  EXPECT_EQ(ParamWriteRecord, expected);
}

TEST(RecordImages, DueDateCopiesCarryTheFirstNineFields) {
  DueDateRecord read;
  read.InvoiceNumber = "00012";
  read.DueAmount = 100;
  read.MovementKey = "00000003"; // field 9
  read.SpareText1 = "a";
  read.SpareNumber2 = 4;
  DueDateRecord expected = read;
  expected.SpareText1.clear();
  expected.SpareNumber2 = 0;
  CustomerDueReadRecord = read;
  CopyCustomerDueRecord();
  EXPECT_EQ(CustomerDueWriteRecord, expected);
  SupplierDueReadRecord = read;
  CopySupplierDueRecord();
  EXPECT_EQ(SupplierDueWriteRecord, expected);
}

TEST(RecordImages, CounterValueCopyLeavesTheText) {
  CounterReadRecord.CounterValue = 12;
  CounterReadRecord.CounterText = "letto";
  CounterWriteRecord.CounterValue = 3;
  CounterWriteRecord.CounterText = "scritto";
  CopyCounterValue();
  EXPECT_EQ(CounterWriteRecord.CounterValue, 12);
  EXPECT_EQ(CounterWriteRecord.CounterText, "scritto");
}

} // namespace
} // namespace zenfo
