// The one description of every keyed data file: its prefix, where it lives (global, per company,
// per company-year), its key length, the archive code its failures are reported under, the field
// template it is created with and the record type it holds. Creating, opening and naming files
// build on this table (what a new company's files hold: new_company_files.h).
#pragma once

#include "isam/isam.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zenfo {

enum class FileScope {
  Global,  // DataPath + prefix
  Company, // DataPath + CompanyCode + prefix
  Year,    // DataPath + WorkYear + CompanyCode + prefix
};

struct DataFileInfo {
  std::string_view prefix;
  FileScope scope;
  int keyLength;
  int archiveCode;
  std::string_view templateText;
  std::string_view recordType;
};

// Every data file of the main program, one entry each.
std::span<const DataFileInfo> dataFiles();

// The entry for a prefix, compared without regard to case ("kra" is "Kra"); nullptr if none.
const DataFileInfo* findDataFile(std::string_view prefix);

// The chart of accounts as data versions before 9 wrote it: same file, 26-field record.
const DataFileInfo& oldAccountFile();

// The key of the files that hold a single record ("ct", "si", "param", "parnot").
inline constexpr std::string_view SingleRecordKey = "1";
inline constexpr std::string_view CashAccountKey = "99999";
inline constexpr std::string_view CashAccountName = "Cassa contante";

struct SeedRecord {
  std::string key;
  isam::Record values;
  isam::PutMode mode;
};

// A file to create and the records it is seeded with (new_company_files.h).
struct FileSetEntry {
  const DataFileInfo* file;
  std::vector<SeedRecord> seeds; // written in this order right after the file is created
};

} // namespace zenfo
