// What a new company's files hold: the seeds of its first year's files and its counters.
#include "common/records/new_company_files.h"

#include "common/records/bank_records.h"
#include "common/records/company_records.h"
#include "common/records/vat_balance_record.h"

#include <array>

namespace zenfo {

namespace {

// The size is written out, so one seed too many does not compile, while one too few leaves a blank
// last element that would be written as a counter with an empty key. Only "conto" starts above 0,
// and only "versione" carries a text.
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

// The file set follows this order. A prefix must be known to findDataFile, whose result goes into
// the set unchecked.
constexpr std::array<std::string_view, 15> kNewCompanyFileOrder{"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd",
                                                                "sf", "cc", "cx", "ba", "ra", "Kra", "pr"};

// Matches the prefix exactly, case included, and answers with an empty list for a file that starts
// without records.
std::vector<SeedRecord> seedsFor(std::string_view prefix) {
  const std::string single(SingleRecordKey);
  if (prefix == "ct")
    return {{single, YearStatusRecord{}.toRecord(), isam::InsertOrReplace}};
  if (prefix == "si")
    return {{single, VatBalanceRecord{}.toRecord(), isam::InsertOrReplace}};
  if (prefix == "cc") {
    // The one seed put with InsertOnly; the others use InsertOrReplace.
    BankAccountRecord cash;
    cash.BankAccountName = QString::fromUtf8(CashAccountName.data(), qsizetype(CashAccountName.size()));
    return {{std::string(CashAccountKey), cash.toRecord(), isam::InsertOnly}};
  }
  if (prefix == "pr") {
    std::vector<SeedRecord> counters;
    for (const CounterSeed& seed : kNewCounters) {
      // A fresh record for each seed, so nothing carries over from the one before: "conto" gets 50
      // and no text, "versione" gets 0 and "9.0.0".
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

// The span points at a constant of static storage, so callers may keep it.
std::span<const CounterSeed> newFileSetCounters() {
  return kNewCounters;
}

// A file without seeds still gets its entry, with an empty list.
std::vector<FileSetEntry> newCompanyFileSet() {
  std::vector<FileSetEntry> set;
  for (std::string_view prefix : kNewCompanyFileOrder)
    set.push_back({findDataFile(prefix), seedsFor(prefix)});
  return set;
}

} // namespace zenfo
