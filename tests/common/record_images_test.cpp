// The copies a rewrite starts from leave the spare fields empty.
#include "common/record_images.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

TEST(RecordImages, AccountCopyCarriesFieldsOneToNineteenAndTwentySixToThirtyOne) {
  AccountRecord read;
  read.AccountName = "Mario Rossi";
  read.BirthProvince = "RM"; // field 19
  read.Email = "m@r.it";     // field 26
  read.NaturalPersonFlag = 1; // field 31
  read.SpareAmount3 = 7;      // field 22
  read.SpareText10 = "x";     // field 41
  // Starting from the full copy means that losing a field that should be carried, such as 19, 26
  // or 31, fails the comparison too.
  AccountRecord expected = read;
  // Fields 22 and 41 lie outside the two carried ranges.
  expected.SpareAmount3 = 0;
  expected.SpareText10.clear();
  EXPECT_EQ(withoutSpareFields(read), expected);
}

TEST(RecordImages, ParamCopyLeavesElementZeroAndTheTrailingSparesOut) {
  ParamRecord read;
  // Every element is filled, so one wrongly dropped beyond element zero would show.
  for (auto* array : {&read.SpareTextArray1, &read.SpareTextArray2, &read.SpareTextArray3})
    for (QString& element : *array) element = "t";
  for (QString& line : read.ReminderLetterLines) line = "riga";
  read.SpareNumbers3 = {1, 2, 3, 4};
  read.SpareTexts2[8] = "s";
  read.BackupReminderDays = 10;
  read.MailProgramPath = "/usr/bin/thunderbird";
  ParamRecord expected = read;
  expected.SpareTextArray1[0].clear();
  expected.SpareTextArray2[0].clear();
  expected.SpareTextArray3[0].clear();
  expected.ReminderLetterLines[0].clear();
  // These two spare arrays are emptied whole, unlike the ones above, which lose only element zero;
  // the reminder days and the mail program are expected to stay.
  expected.SpareNumbers3 = {};
  expected.SpareTexts2 = {};
  EXPECT_EQ(CopyParamRecord(read), expected);
}

} // namespace
} // namespace zenfo
