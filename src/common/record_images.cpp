/*
 * Copies account and parameter records with their spare fields blanked; the record read is left
 * untouched.
 */
#include "common/record_images.h"


namespace zenfo {

ParamRecord CopyParamRecord(const ParamRecord& read) {
  // Everything is copied first and then blanked by name, so a field added to the record is carried
  // over unless it is listed here.
  ParamRecord copy = read;
  // Only element 0 is emptied; the others keep what was read.
  copy.SpareTextArray1[0].clear();
  copy.SpareTextArray2[0].clear();
  copy.SpareTextArray3[0].clear();
  copy.ReminderLetterLines[0].clear();
  copy.SpareNumbers3 = {};
  copy.SpareTexts2 = {};
  return copy;
}

AccountRecord withoutSpareFields(const AccountRecord& read) {
  AccountRecord copy = read;
  for (double* spare : {&copy.SpareAmount1, &copy.SpareAmount2, &copy.SpareAmount3, &copy.SpareAmount4,
                        &copy.SpareAmount5, &copy.SpareAmount6})
    *spare = 0;
  for (QString* spare : {&copy.SpareText1, &copy.SpareText2, &copy.SpareText3, &copy.SpareText4, &copy.SpareText5,
                         &copy.SpareText6, &copy.SpareText7, &copy.SpareText8, &copy.SpareText9, &copy.SpareText10})
    spare->clear();
  return copy;
}

} // namespace zenfo
