// What the benchmarks over one company-year share: the year's files laid out in a folder that
// lasts the whole run, journals filled in one transaction, and the floor every journal report is
// measured against (the three VAT journals read by the engine's scan and decoded, nothing else).
#pragma once

#include <limits>

#include "bench_support.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/account_record.h"
#include "common/records/company_records.h"
#include "common/records/file_table.h"
#include "common/records/journal_records.h"
#include "common/records/new_company_files.h"
#include "common/records/table.h"

#include <QString>
#include <QTemporaryDir>

#include <string_view>

namespace zenfo::bench {

// Company "AB"'s files of `year`, with DataPath, WorkYear and CompanyCode as the company choice
// leaves them.
inline void layOutYear(const QString& year) {
  static QTemporaryDir dir;
  workingContext().setDataPath(dir.path() + QLatin1Char('/'));
  zenfo::bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), year, CompanyReadRecord));
  zenfo::bench::mustMake(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet()), "the year's files");
}

// An account key: five digits.
inline QString key5(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

// Day `dayOfYear` (0 to 335) of a year of twelve 28-day months, as dd/mm/`year`.
inline QString dayDate(int dayOfYear, const QString& year) {
  return QStringLiteral("%1/%2/").arg(dayOfYear % 28 + 1, 2, 10, QLatin1Char('0')).arg(dayOfYear / 28 + 1, 2, 10, QLatin1Char('0')) +
         year;
}

// `count` accounts on the chart, keys from 00100, each made by `make` from its number, with "pc"
// left open as the company choice leaves it.
template <typename Make>
void putAccounts(int count, Make make) {
  zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
  const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
  zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<AccountRecord>()).code(), "a transaction's begin");
  for (int i = 0; i < count; ++i) {
    AccountRecord account;
    make(i, account);
    zenfo::bench::mustWrite(chart.put(key5(100 + i), account, isam::InsertOnly));
  }
  zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<AccountRecord>()).code(), "a commit");
}

// `count` parties of one type on the chart, keys from 00100, named `name` and their number.
inline void putParties(int count, const QString& name, const QString& type, const QString& mastro) {
  putAccounts(count, [&](int i, AccountRecord& party) {
    party.AccountName = name + QString::number(i);
    party.AccountType = type;
    party.MastroNumber = mastro;
  });
}

// Withholding registrations 1 to `count` of the year's file of records R, keyed by eight digits as
// their counter keys them, each made by `make` (payee, date and amounts); the payee-and-date key
// is derived as the registration window derives it.
template <typename R, typename Make>
void fillWithholdings(int count, Make make) {
  const Table<R> file = workingContext().table<R>();
  zenfo::bench::mustDo(isam::beginTransaction(file.handle()).code(), "a transaction's begin");
  for (int i = 1; i <= count; ++i) {
    R record;
    make(i, record);
    record.SupplierDateKey = record.SupplierKey + record.PaymentDate;
    zenfo::bench::mustWrite(file.put(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), record, isam::InsertOnly));
  }
  zenfo::bench::mustDo(isam::commitTransaction(file.handle()).code(), "a commit");
}

// Records `first` to `first + count - 1` of the year's file of records R, each made by `make` and put under its number
// right-aligned in eight characters, as the journals' counters key them.
template <typename R>
void fillRecords(int first, int count, void (*make)(int, R&)) {
  const Table<R> file = workingContext().table<R>();
  zenfo::bench::mustDo(isam::beginTransaction(file.handle()).code(), "a transaction's begin");
  for (int i = first; i < first + count; ++i) {
    R record;
    make(i, record);
    zenfo::bench::mustWrite(file.put(QStringLiteral("%1").arg(i, 8), record, isam::InsertOnly));
  }
  zenfo::bench::mustDo(isam::commitTransaction(file.handle()).code(), "a commit");
}

// Company "AB"'s files of `year` laid out busy: `accounts` customers on the chart and `salesLines`
// lines in the sales journal, whose counter stands at its last line, as registering them leaves it
// (a restore refuses a year whose counter is behind its journal).
inline void layOutBusyYear(const QString& year, int accounts, int salesLines) {
  layOutYear(year);
  putParties(accounts, QStringLiteral("Cliente "), QStringLiteral("C"), QStringLiteral("00001"));
  zenfo::bench::mustDo(VmxClose(workingContext().handleOf<AccountRecord>()).code(), "a close");
  OpenSalesJournalFile();
  fillRecords<SalesJournalRecord>(1, salesLines, [](int i, SalesJournalRecord& r) {
    r.Month = QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
    r.VatCode = QStringLiteral("22");
    r.TaxableAmount = 100.0 + i % 997;
    r.VatAmount = r.TaxableAmount * 0.22;
  });
  CloseSalesJournalFile();
  CounterRecord counter;
  counter.CounterValue = salesLines;
  zenfo::bench::mustWrite(workingContext().table<CounterRecord>().put(QStringLiteral("iv"), counter, isam::InsertOrReplace));
}

// The three VAT journals scanned in key order and decoded; the sum of their VAT keeps the
// compiler from leaving the reads out.
inline double scanVatJournals() {
  double total = 0;
  auto scan = [&](auto record) {
    using R = decltype(record);
    // A journal not read whole leaves no total to compare.
    if (workingContext().table<R>().scan(Table<R>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                         [&](const Read<R>& read) { return total += read.record().VatAmount, true; }) != 0)
      total = std::numeric_limits<double>::quiet_NaN();
  };
  OpenPurchaseJournalFile();
  scan(PurchaseJournalRecord{});
  ClosePurchaseJournalFile();
  OpenSalesJournalFile();
  scan(SalesJournalRecord{});
  CloseSalesJournalFile();
  OpenReceiptsJournalFile();
  scan(ReceiptsJournalRecord{});
  CloseReceiptsJournalFile();
  return total;
}

} // namespace zenfo::bench
