#include "common/records/file_table.h"

#include "common/records/bank_records.h"
#include "common/records/company_records.h"
#include "common/records/vat_balance_record.h"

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

constexpr DataFileInfo kOldAccountFile{"pc", Year, 5, 1,
                                       "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,#,#,#,#,#,$",
                                       "OldAccountRecord"};

constexpr std::array<CounterSeed, 62> kNewCounters{{
    {"rr", 0, ""},       {"mc", 0, ""},       {"mm", 0, ""},       {"ia", 0, ""},       {"ic", 0, ""},
    {"iv", 0, ""},       {"conto", 50, ""},   {"dati", 0, ""},     {"scaclird", 0, ""}, {"scaclitr", 0, ""},
    {"scafornrd", 0, ""}, {"giornale", 0, ""}, {"codpag", 0, ""},
    {"fv1", 0, ""},      {"fv2", 0, ""},      {"fv3", 0, ""},      {"fv4", 0, ""},      {"fv5", 0, ""},
    {"fv6", 0, ""},      {"fv7", 0, ""},      {"fv8", 0, ""},      {"fv9", 0, ""},
    {"prot1", 0, ""},    {"prot2", 0, ""},    {"prot3", 0, ""},    {"prot4", 0, ""},    {"prot5", 0, ""},
    {"prot6", 0, ""},    {"prot7", 0, ""},    {"prot8", 0, ""},    {"prot9", 0, ""},
    {"co1", 0, ""},      {"co2", 0, ""},      {"co3", 0, ""},      {"co4", 0, ""},      {"co5", 0, ""},
    {"co6", 0, ""},      {"co7", 0, ""},      {"co8", 0, ""},      {"co9", 0, ""},
    {"regiv1", 0, ""},   {"regiv2", 0, ""},   {"regiv3", 0, ""},   {"regiv4", 0, ""},   {"regiv5", 0, ""},
    {"regiv6", 0, ""},   {"regiv7", 0, ""},   {"regiv8", 0, ""},   {"regiv9", 0, ""},
    {"regia1", 0, ""},   {"regia2", 0, ""},   {"regia3", 0, ""},   {"regia4", 0, ""},   {"regia5", 0, ""},
    {"regia6", 0, ""},   {"regia7", 0, ""},   {"regia8", 0, ""},   {"regia9", 0, ""},
    {"mcc", 0, ""},      {"ba", 0, ""},       {"mra", 0, ""},      {"versione", 0, "9.0.0"},
}};

constexpr std::array<std::string_view, 15> kNewCompanyFileOrder{"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd",
                                                                "sf", "cc", "cx", "ba", "ra", "Kra", "pr"};

bool samePrefix(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::vector<SeedRecord> seedsFor(std::string_view prefix) {
  const std::string single(SingleRecordKey);
  if (prefix == "ct")
    return {{single, YearStatusRecord{}.toRecord(), isam::InsertOrReplace}};
  if (prefix == "si")
    return {{single, VatBalanceRecord{}.toRecord(), isam::InsertOrReplace}};
  if (prefix == "cc") {
    BankAccountRecord cash;
    cash.BankAccountName = QString::fromUtf8(CashAccountName.data(), qsizetype(CashAccountName.size()));
    return {{std::string(CashAccountKey), cash.toRecord(), isam::InsertOnly}};
  }
  if (prefix == "pr") {
    std::vector<SeedRecord> counters;
    for (const CounterSeed& seed : kNewCounters) {
      CounterRecord counter;
      counter.CounterValue = seed.value;
      counter.CounterText = QString::fromUtf8(seed.text.data(), qsizetype(seed.text.size()));
      counters.push_back({std::string(seed.name), counter.toRecord(), isam::InsertOrReplace});
    }
    return counters;
  }
  return {};
}

} // namespace

std::span<const DataFileInfo> dataFiles() {
  return kDataFiles;
}

const DataFileInfo* findDataFile(std::string_view prefix) {
  auto it = std::ranges::find_if(kDataFiles, [&](const DataFileInfo& f) { return samePrefix(f.prefix, prefix); });
  return it == kDataFiles.end() ? nullptr : &*it;
}

const DataFileInfo& oldAccountFile() {
  return kOldAccountFile;
}

std::span<const CounterSeed> newFileSetCounters() {
  return kNewCounters;
}

std::vector<FileSetEntry> newCompanyFileSet() {
  std::vector<FileSetEntry> set;
  for (std::string_view prefix : kNewCompanyFileOrder)
    set.push_back({findDataFile(prefix), seedsFor(prefix)});
  return set;
}

} // namespace zenfo
