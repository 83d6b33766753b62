// Every data file's record struct must produce exactly the record its file's template describes:
// same fields, same types, same indexes, same count as the file layouts fix.

#include "common/records/account_record.h"
#include "common/records/asset_record.h"
#include "common/records/bank_records.h"
#include "common/records/budget_record.h"
#include "common/records/coding_records.h"
#include "common/records/company_records.h"
#include "common/records/due_date_record.h"
#include "common/records/file_table.h"
#include "common/records/journal_records.h"
#include "common/records/new_company_files.h"
#include "common/records/office_records.h"
#include "common/records/param_record.h"
#include "common/records/vat_balance_record.h"
#include "common/records/withholding_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <set>

namespace zenfo {
namespace {

// Commas in a template are optional separators.
std::string withoutCommas(std::string_view text) {
  std::string out;
  // Both sides of a template comparison go through this, so "A3$,%" and "A3$%" count as the same
  // layout.
  std::ranges::copy_if(text, std::back_inserter(out), [](char c) { return c != ','; });
  return out;
}

// Counts type codes and not values: "A3$%" gives 2 here, because the repeated field is one field,
// while expectedValueTypes gives four entries for the same text.
int templateFieldCount(std::string_view text) {
  return int(std::ranges::count_if(text, [](char c) { return c == '$' || c == '#' || c == '%' || c == '&'; }));
}

// The variant alternative each value of a record must hold, read straight from a template text:
// "$" text, "#" double, "%" int16, "&" int32; "A<n>" repeats the next code n times; "x<n>"/"X<n>"
// only index and add no value.
std::vector<std::size_t> expectedValueTypes(std::string_view text) {
  std::vector<std::size_t> types;
  // Holds the count of the last "A<n>" until the next type code uses it; 1 means a plain single
  // field.
  std::size_t repeat = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Reads the digits that follow position i and leaves i on the last of them, so the loop's own
    // ++i moves on to the next code. For "A12$" it returns 12 with i on the '2', and the '$' is
    // then entered twelve times. Without digits it returns 0.
    auto number = [&] {
      std::size_t n = 0;
      // The cast is needed because isdigit is undefined for a negative char.
      while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
        n = n * 10 + std::size_t(text[++i] - '0');
      return n;
    };
    if (c == ',')
      continue;
    if (c == 'x' || c == 'X') {
      // The number is read only to step over its digits, which would otherwise reach the last
      // branch and be reported as unexpected.
      number();
    } else if (c == 'A') {
      repeat = number();
    } else {
      const std::string_view codes = "$#%&"; // the order of isam::Scalar's alternatives
      // The position in the code string is the variant index itself: '$' gives 0 and '%' gives 2.
      // Reordering the alternatives of isam::Scalar means reordering this string too.
      const auto index = codes.find(c);
      if (index == std::string_view::npos) {
        // ADD_FAILURE is used because the fatal assertions cannot stand in a function that returns
        // a value. The empty list returned with it also ends the caller's check at the size
        // comparison, unless the record has no values either.
        ADD_FAILURE() << "unexpected '" << c << "' in " << text;
        return {};
      }
      types.insert(types.end(), repeat, index);
      // A repeat count applies to one code only; left standing, it would multiply the fields after
      // it as well.
      repeat = 1;
    }
  }
  return types;
}

// One row of the table that the layout tests walk through. The template and the empty record are
// held as functions, so that record types with different interfaces fit the same row and are built
// only when a test asks for them.
struct Layout {
  std::string_view prefix;
  std::string_view recordType;
  // Without a value the fixed-count check is skipped for the file, while the comparison with the
  // struct's own count still runs.
  std::optional<int> fieldsFixedForFile; // the field count the file layout fixes, where it does
  std::function<std::string()> derivedTemplate;
  std::function<isam::Record()> emptyRecord;
  std::size_t derivedFieldCount;
};

// Works for any record struct whose templateText, toRecord and fieldCount take no argument. The
// lambdas capture nothing, as the type alone tells them what to call.
template <typename T>
Layout layoutOf(std::string_view prefix, std::string_view type, std::optional<int> fields) {
  return {prefix, type, fields, [] { return T::templateText(); }, [] { return T{}.toRecord(); }, T::fieldCount()};
}

// The two due date files share one struct, and the book decides which fields belong to the record:
// 13 for customers, 10 for suppliers. The lambdas capture the book by value because they are
// called after this function has returned.
Layout dueLayout(std::string_view prefix, DueBook book, int fields) {
  return {prefix,
          "DueDateRecord",
          fields,
          [book] { return DueDateRecord::templateText(book); },
          [book] { return DueDateRecord{}.toRecord(book); },
          DueDateRecord::fieldCount(book)};
}

// A new data file needs a row here, or EveryFileIsCheckedOnce fails. The numbers are written out
// by hand on purpose: counts taken from the structs would only compare the structs with
// themselves.
std::vector<Layout> allLayouts() {
  return {
      layoutOf<CompanyRecord>("dataz", "CompanyRecord", 7),
      layoutOf<VatCodeRecord>("civa", "VatCodeRecord", 4),
      layoutOf<ParamRecord>("param", "ParamRecord", std::nullopt),
      layoutOf<PaymentTermsRecord>("cpag", "PaymentTermsRecord", 7),
      layoutOf<NotesParamRecord>("parnot", "NotesParamRecord", std::nullopt),
      layoutOf<AgendaRecord>("gg", "AgendaRecord", 2),
      layoutOf<NotePageRecord>("nn", "NotePageRecord", std::nullopt),
      layoutOf<AssetRecord>("ba", "AssetRecord", 33),
      layoutOf<PartyDefaultRecord>("nx", "PartyDefaultRecord", 6),
      layoutOf<YearStatusRecord>("ct", "YearStatusRecord", 6),
      layoutOf<CounterRecord>("pr", "CounterRecord", 2),
      layoutOf<AccountRecord>("pc", "AccountRecord", 41),
      layoutOf<SalesJournalRecord>("iv", "SalesJournalRecord", 18),
      layoutOf<PurchaseJournalRecord>("ia", "PurchaseJournalRecord", 19),
      layoutOf<ReceiptsJournalRecord>("ic", "ReceiptsJournalRecord", 14),
      layoutOf<EntryLineRecord>("tt", "EntryLineRecord", 5),
      layoutOf<VatBalanceRecord>("si", "VatBalanceRecord", 13),
      dueLayout("sd", DueBook::Customers, 13),
      dueLayout("sf", DueBook::Suppliers, 10),
      layoutOf<BankAccountRecord>("cc", "BankAccountRecord", 17),
      layoutOf<BankMovementRecord>("cx", "BankMovementRecord", 11),
      layoutOf<WithholdingRecord>("ra", "WithholdingRecord", 17),
      layoutOf<WithholdingCuRecord>("Kra", "WithholdingCuRecord", 39),
      layoutOf<BudgetRecord>("bp", "BudgetRecord", 2),
  };
}

// A prefix listed twice fails at the insert. Comparing the two sets then catches both a file of
// the table without a row above and a row without a file.
TEST(RecordLayouts, EveryFileIsCheckedOnce) {
  std::set<std::string_view> checked;
  for (const Layout& l : allLayouts())
    EXPECT_TRUE(checked.insert(l.prefix).second) << l.prefix;
  std::set<std::string_view> inTable;
  for (const DataFileInfo& f : dataFiles())
    inTable.insert(f.prefix);
  EXPECT_EQ(checked, inTable);
}

// Three sources have to agree for each file: the template derived from the struct, the template
// text in the file table, and the fixed count where there is one. A field added to only one of the
// first two shows up as a difference in the text.
TEST(RecordLayouts, StructTemplateIsTheFileTemplate) {
  for (const Layout& l : allLayouts()) {
    SCOPED_TRACE(std::string(l.prefix));
    const DataFileInfo* file = findDataFile(l.prefix);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->recordType, l.recordType);
    EXPECT_EQ(withoutCommas(l.derivedTemplate()), withoutCommas(file->templateText));
    // The struct's own count is checked apart from its template, since fieldCount() and
    // templateText() are separate calls that could drift from each other.
    EXPECT_EQ(templateFieldCount(file->templateText), int(l.derivedFieldCount));
    if (l.fieldsFixedForFile) {
      EXPECT_EQ(templateFieldCount(file->templateText), *l.fieldsFixedForFile);
    }
  }
}

// Goes one step beyond the template text, to the values a record really produces: each must hold
// the variant alternative that its code calls for, with repeated fields written out one by one.
TEST(RecordLayouts, RecordValuesFollowTheFileTemplate) {
  for (const Layout& l : allLayouts()) {
    SCOPED_TRACE(std::string(l.prefix));
    const isam::Record values = l.emptyRecord();
    const std::vector<std::size_t> expected = expectedValueTypes(findDataFile(l.prefix)->templateText);
    // The sizes must match before the loop, which uses the same index on both lists.
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(values[i].index(), expected[i]) << "value " << i;
  }
}

// The types are compared position by position, so a field inserted among the first 26 of the
// current record, or one that changes type there, breaks the match with the old layout. New fields
// can only go after them.
TEST(RecordLayouts, OldChartLayoutIsTheFirst26FieldsOfTheCurrentOne) {
  const DataFileInfo& old = oldAccountFile();
  EXPECT_EQ(old.recordType, "OldAccountRecord");
  EXPECT_EQ(withoutCommas(OldAccountRecord::templateText()), withoutCommas(old.templateText));
  EXPECT_EQ(templateFieldCount(old.templateText), 26);

  const isam::Record current = AccountRecord{}.toRecord();
  const isam::Record legacy = OldAccountRecord{}.toRecord();
  // Fixes the number of values as well as the number of fields; the two agree at 26 only as long
  // as the old layout repeats no field.
  ASSERT_EQ(legacy.size(), 26u);
  for (std::size_t i = 0; i < legacy.size(); ++i)
    EXPECT_EQ(legacy[i].index(), current[i].index()) << "value " << i;
}

TEST(FileTable, PrefixesMatchWithoutRegardToCase) {
  EXPECT_EQ(findDataFile("kra"), findDataFile("Kra"));
  EXPECT_EQ(findDataFile("PC"), findDataFile("pc"));
  // Two failed lookups would also compare equal above, so this check and the record type below
  // show that a real entry was found.
  ASSERT_NE(findDataFile("KRA"), nullptr);
  EXPECT_EQ(findDataFile("KRA")->recordType, "WithholdingCuRecord");
  EXPECT_EQ(findDataFile("zz"), nullptr);
  EXPECT_EQ(findDataFile(""), nullptr);
  // "p" begins both "pc" and "pr", yet a partial prefix must find nothing.
  EXPECT_EQ(findDataFile("p"), nullptr);
}

TEST(FileTable, ScopesDecideWhereAFileLives) {
  EXPECT_EQ(findDataFile("ba")->scope, FileScope::Company);
  EXPECT_EQ(findDataFile("nx")->scope, FileScope::Company);
  for (std::string_view global : {"dataz", "civa", "param", "cpag", "parnot", "gg", "nn"})
    EXPECT_EQ(findDataFile(global)->scope, FileScope::Global) << global;
  for (const FileSetEntry& entry : newCompanyFileSet()) {
    // "ba" is created along with a new company's files but lives at company scope, as checked
    // above, so it is the one exception to the year scope here.
    if (entry.file->prefix != "ba") {
      EXPECT_EQ(entry.file->scope, FileScope::Year) << entry.file->prefix;
    }
  }
}

} // namespace
} // namespace zenfo
