/*
 * Holds the constant table of data files and answers lookups in it by prefix. Callers get views
 * and pointers into static storage, which stay valid for the whole run and are not theirs to free.
 * Templates and record type names are plain text that nothing here checks against the records'
 * field lists, so a changed field list needs its template changed with it.
 */
#include "common/records/file_table.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zenfo {

namespace {

using enum FileScope;

// "civa", "param", "cpag", "parnot" and "nn" come with the installation and are created by no
// window, so their templates are ours: each carries exactly the fields of its record, in order.
constexpr std::array<DataFileInfo, 24> kDataFiles{{
    {"dataz", Global, 2, 3, "x40$,$,$,$,%,%,$", "CompanyRecord"},
    {"civa", Global, 2, 9, "x10$,#,%,$", "VatCodeRecord"},
    {"param", Global, 1, 22,
     "A51$,A51$,A51$,&,$,A4$,A12#,#,%,%,%,A7%,A4%,%,%,%,%,A2%,%,%,%,%,%,%,%,%,%,%,%,%,A2#,#,#,#,A4#,$,A21$,$,$,$,$,"
     "A9$",
     "ParamRecord"},
    {"cpag", Global, 4, 20, "x30$,$,%,%,%,%,%", "PaymentTermsRecord"},
    {"parnot", Global, 1, 47, "A11&,A11$,A11%,A11&,A11$,A11%,&,A3&,A6$", "NotesParamRecord"},
    {"gg", Global, 30, 21, "$,$", "AgendaRecord"},
    {"nn", Global, 4, 48, "$,A4$,&", "NotePageRecord"},
    {"ba", Company, 5, 34,
     "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61$,A61%,$,$,$,#,#,#",
     "AssetRecord"},
    {"nx", Company, 10, 51, "$,$,$,$,#,#", "PartyDefaultRecord"},
    {"ct", Year, 1, 2, "$,$,$,$,$,$", "YearStatusRecord"},
    {"pr", Year, 10, 4, "&,$", "CounterRecord"},
    {"pc", Year, 5, 1,
     "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,#,#,#,#,#,$,$,$,$,$,%,$,$,$,$,$,$,$,$,$,$", "AccountRecord"},
    {"iv", Year, 8, 5, "$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$", "SalesJournalRecord"},
    {"ia", Year, 8, 6, "$,x5$,$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$", "PurchaseJournalRecord"},
    {"ic", Year, 8, 7, "$,x8$,$,#,$,$,#,#,x5$,x8$,#,#,$,$", "ReceiptsJournalRecord"},
    {"tt", Year, 8, 25, "x8$,$,$,$,$", "EntryLineRecord"},
    {"si", Year, 1, 11, "#############", "VatBalanceRecord"},
    {"sd", Year, 8, 17, "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#", "DueDateRecord"},
    {"sf", Year, 8, 19, "$,$,x5$,#,x8$,$,x13$,$,$,$", "DueDateRecord"},
    {"cc", Year, 5, 35, "x30$,$,$,$,$,$,$,$,$,$,#,#,#,#,#,$,$", "BankAccountRecord"},
    {"cx", Year, 8, 36, "x5$,x8$,x13$,$,#,#,$,#,#,$,$", "BankMovementRecord"},
    {"ra", Year, 8, 37, "x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#", "WithholdingRecord"},
    // Both withholding files report their failures as "ritenute acconto".
    {"Kra", Year, 8, 37,
     "x8$,x5$,x13$,$,#,#,#,$,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,$,$,$,$,$,$", "WithholdingCuRecord"},
    {"bp", Year, 5, 38, "$,A13#", "BudgetRecord"},
}};

// These 26 fields are the first 26 of the current "pc" template. The entry stays out of kDataFiles
// because a lookup returns the first match for a prefix, so two "pc" entries would hide one
// another.
constexpr DataFileInfo kOldAccountFile{"pc", Year, 5, 1,
                                       "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,#,#,#,#,#,$",
                                       "OldAccountRecord"};

// Texts of different length are never equal, so "c" does not match "ct". The characters are taken
// as unsigned because std::tolower is undefined for negative values.
bool samePrefix(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// The array's size is written by hand: set larger than the number of entries, it would leave blank
// ones at the end, which callers would walk over and an empty prefix would match.
std::span<const DataFileInfo> dataFiles() {
  return kDataFiles;
}

// The whole prefix has to match: "KRA" finds "Kra", while "ra" finds the separate "ra" entry.
const DataFileInfo* findDataFile(std::string_view prefix) {
  auto it = std::ranges::find_if(kDataFiles, [&](const DataFileInfo& f) { return samePrefix(f.prefix, prefix); });
  return it == kDataFiles.end() ? nullptr : &*it;
}

// Reached only through this call; findDataFile("pc") gives the current layout.
const DataFileInfo& oldAccountFile() {
  return kOldAccountFile;
}

} // namespace zenfo
