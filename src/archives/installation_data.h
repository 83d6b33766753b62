// What an installation comes with, read from the readable tables kept in the repository
// (data/install/*.tsv) and checked against the rules the program's windows keep, so that the
// installed files hold nothing those windows could not have written themselves.
#pragma once

#include "common/records/account_record.h"
#include "common/records/coding_records.h"
#include "common/records/company_records.h"
#include "common/records/office_records.h"
#include "common/records/param_record.h"

#include <QString>

#include <array>
#include <vector>

namespace zenfo {

struct ChartAccount {
  std::string key; // five digits
  AccountRecord record;
};

struct InstallationData {
  QString modelCompanyCode; // two letters
  CompanyRecord modelCompany;
  std::array<VatCodeRecord, VatCodeRowCount> vatCodes; // by row, 0 to 24
  std::vector<PaymentTermsRecord> paymentTerms;        // keyed "0001" onwards in this order
  ParamRecord parameters;
  NotesParamRecord notesParameters;
  std::vector<ChartAccount> chart; // the predefined accounts 1 to 49, in key order
};

// The file names of the tables, in `folder`.
inline constexpr const char* ModelCompanyTable = "azienda_modello.tsv";
inline constexpr const char* VatCodeTable = "codici_iva.tsv";
inline constexpr const char* PaymentTermsTable = "condizioni_pagamento.tsv";
inline constexpr const char* ParametersTable = "parametri.tsv";
inline constexpr const char* NotesParametersTable = "parametri_note.tsv";
inline constexpr const char* ChartTable = "piano_conti.tsv";

// Reads and checks every table of `folder`. On the first fault, false with `error` naming the
// file, the line and what is wrong; `out` is then unspecified.
[[nodiscard]] bool loadInstallationData(const QString& folder, InstallationData& out, QString& error);

} // namespace zenfo
