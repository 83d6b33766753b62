// The company and year in use: their code and record, the data directory, the parameters in
// force, and the data files of the company-year. There is one, reached through workingContext();
// the company-year changes only by switchTo (the company choice), which leaves no file of the
// old one open.
//
// It owns the handle of every data file a window shares and opens and closes it: a file opens on
// first use (as its open procedure opens it, creating the files of an optional feature the first
// time they are needed) and stays open until it is closed. Its typed table is asked for by record
// type:
//
//   const Read<AccountRecord> party = workingContext().table<AccountRecord>().find(key);
//   const Table<DueDateRecord> dues = workingContext().table<CustomerDues>();
//
// A record type that two files hold (the due dates of customers and of suppliers) names its
// file by a tag. A window that works on another year's or company's file opens it under a handle
// of its own (datafiles::open) and builds its Table over that.
#pragma once

#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/account_record.h"
#include "common/records/asset_record.h"
#include "common/records/bank_records.h"
#include "common/records/budget_record.h"
#include "common/records/coding_records.h"
#include "common/records/company_records.h"
#include "common/records/due_date_record.h"
#include "common/records/journal_records.h"
#include "common/records/office_records.h"
#include "common/records/param_record.h"
#include "common/records/table.h"
#include "common/records/vat_balance_record.h"
#include "common/records/withholding_records.h"
#include "platform/seam.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zenfo {

// The shared data files, one each.
enum class ContextFileId : int {
  Companies, VatCodes, Parameters, PaymentTerms, NotesParameters, Diary, Assets, PartyDefaults, YearStatus,
  Counters, Accounts, SalesJournal, PurchaseJournal, ReceiptsJournal, EntryLines, VatBalances,
  CustomerDues, SupplierDues, BankAccounts, BankMovements, Withholding, WithholdingCu, Budget, Count
};

// The two due-date books, both of DueDateRecord.
struct CustomerDues {};
struct SupplierDues {};

// Which shared file holds records of type R (or the file a tag names), and the record type of
// its table.
template <class R>
struct ContextFile;

#define ZENFO_CONTEXT_FILE(Tag, RecordType, Id)                  \
  template <>                                                    \
  struct ContextFile<Tag> {                                      \
    using Record = RecordType;                                   \
    static constexpr ContextFileId id = ContextFileId::Id;       \
  };
ZENFO_CONTEXT_FILE(CompanyRecord, CompanyRecord, Companies)
ZENFO_CONTEXT_FILE(VatCodeRecord, VatCodeRecord, VatCodes)
ZENFO_CONTEXT_FILE(ParamRecord, ParamRecord, Parameters)
ZENFO_CONTEXT_FILE(PaymentTermsRecord, PaymentTermsRecord, PaymentTerms)
ZENFO_CONTEXT_FILE(NotesParamRecord, NotesParamRecord, NotesParameters)
ZENFO_CONTEXT_FILE(AgendaRecord, AgendaRecord, Diary)
ZENFO_CONTEXT_FILE(AssetRecord, AssetRecord, Assets)
ZENFO_CONTEXT_FILE(PartyDefaultRecord, PartyDefaultRecord, PartyDefaults)
ZENFO_CONTEXT_FILE(YearStatusRecord, YearStatusRecord, YearStatus)
ZENFO_CONTEXT_FILE(CounterRecord, CounterRecord, Counters)
ZENFO_CONTEXT_FILE(AccountRecord, AccountRecord, Accounts)
ZENFO_CONTEXT_FILE(SalesJournalRecord, SalesJournalRecord, SalesJournal)
ZENFO_CONTEXT_FILE(PurchaseJournalRecord, PurchaseJournalRecord, PurchaseJournal)
ZENFO_CONTEXT_FILE(ReceiptsJournalRecord, ReceiptsJournalRecord, ReceiptsJournal)
ZENFO_CONTEXT_FILE(EntryLineRecord, EntryLineRecord, EntryLines)
ZENFO_CONTEXT_FILE(VatBalanceRecord, VatBalanceRecord, VatBalances)
ZENFO_CONTEXT_FILE(CustomerDues, DueDateRecord, CustomerDues)
ZENFO_CONTEXT_FILE(SupplierDues, DueDateRecord, SupplierDues)
ZENFO_CONTEXT_FILE(BankAccountRecord, BankAccountRecord, BankAccounts)
ZENFO_CONTEXT_FILE(BankMovementRecord, BankMovementRecord, BankMovements)
ZENFO_CONTEXT_FILE(WithholdingRecord, WithholdingRecord, Withholding)
ZENFO_CONTEXT_FILE(WithholdingCuRecord, WithholdingCuRecord, WithholdingCu)
ZENFO_CONTEXT_FILE(BudgetRecord, BudgetRecord, Budget)
#undef ZENFO_CONTEXT_FILE

template <class F>
using ContextTable = Table<typename ContextFile<F>::Record>;

// It enrols as a seam does (seam.h): a test's guard saves it and puts it back, closing whatever
// shared file the test opened.
class WorkingContext final : public SeamBase {
 public:
  WorkingContext();
  WorkingContext(const WorkingContext&) = delete;
  WorkingContext& operator=(const WorkingContext&) = delete;

  // The data directory (ending with the folder separator), and the company and year in use; the
  // program names them DataPath, CompanyCode and WorkYear (globals.h).
  const QString& dataPath() const { return dataPath_; }
  const QString& companyCode() const { return companyCode_; }
  const QString& year() const { return year_; }
  // "__/__/" + year and "01/01/" + year (YearDateMask, YearStartText): empty while no year is in
  // use.
  const QString& yearDateMask() const { return yearDateMask_; }
  const QString& yearStartText() const { return yearStartText_; }
  // The record of the company in use, as the company choice read it.
  const CompanyRecord& company() const { return company_; }
  // Record "1" of "param" and of "parnot" as last read.
  const ParamRecord& parameters() const { return parameters_; }
  const NotesParamRecord& notesParameters() const { return notesParameters_; }
  // The same records, for the procedures that read them in or change them in force. Everyone
  // else reads them through the views above (CompanyReadRecord, ParamReadRecord and
  // NotesParamReadRecord, data_file_images.h).
  CompanyRecord& editCompany() { return company_; }

  // The data directory, fixed at start-up.
  void setDataPath(const QString& path) { dataPath_ = path; }
  // Makes `company` and `year`, whose record of "dataz" is `record`, the company-year in use.
  // The company is marked in use for the other workstations first (company_use.h), in place of
  // the one in use before, so that none of them replaces or deletes its files meanwhile; no
  // company (an empty code) gives the mark back. Refused, with the reason in Italian and nothing
  // changed, while another workstation has the company to itself. Every file of the company and
  // of the company-year in use that is still open is closed first, without reports: a window of
  // the old one still open reopens its file, of the new one, on its next use. The files of every
  // company (companies, VAT codes, parameters, payment terms) stay open. The only writer of the
  // code, the year, the company record and the values derived from the year.
  [[nodiscard]] std::optional<QString> switchTo(const QString& company, const QString& year,
                                                const CompanyRecord& record);
  ParamRecord& editParameters() { return parameters_; }
  NotesParamRecord& editNotesParameters() { return notesParameters_; }

  // The table of file F, opened first when it is not open, as its open procedure opens it (a
  // file of an optional feature made first) and reported as it reports. An open that fails
  // leaves the table over no file, every call on it ending with the open's status: what reads
  // it stops saying why the file could not be read, as its open did.
  template <class F>
  ContextTable<F> table() {
    constexpr int i = int(ContextFile<F>::id);
    // A failed open is reported and kept (keptOpen): the table answers it on every call.
    const isam::Status opened = handles_[i] == 0 ? openFile(ContextFile<F>::id, DefaultPosition) : isam::Status(isam::Ok);
    return ContextTable<F>(*files_[i], handles_[i], opened != isam::Ok ? opened : failedOpens_[i]);
  }

  // The table of file F over its handle as it stands, opening nothing: for the steps that need
  // the file open already. When it is not, every call on it fails with the status of its last
  // open, when that failed, and otherwise (5) as on a file never opened.
  template <class F>
  ContextTable<F> tableAsOpen() const {
    constexpr int i = int(ContextFile<F>::id);
    return ContextTable<F>(*files_[i], handles_[i], failedOpens_[i]);
  }

  // Opens F as the company and year in use name it, reporting a failed open at `position` (its
  // open procedure's own position by default); a failed open leaves the handle 0, and the open
  // returns its status. Closes it, reporting a failed close, which is all that can be done with
  // one: a closed handle is 0 again either way, so a stale number never closes a handle the
  // engine has since given to another file, and closing a handle that is 0 does nothing (the
  // failed open was reported already).
  template <class F>
  isam::Status open(int16_t position = DefaultPosition) {
    return openFile(ContextFile<F>::id, position);
  }
  template <class F>
  void close(int16_t position = DefaultPosition) {
    closeFile(ContextFile<F>::id, position);
  }
  template <class F>
  bool isOpen() const {
    return handles_[int(ContextFile<F>::id)] != 0;
  }

  // Opens F into its handle without making anything first and without a report, and closes it
  // without a report; each returns the status of its call. For the tools that report in their
  // own way and for the end of the run. Opening a file that is open already loses its handle:
  // close it first.
  template <class F>
  isam::Status openQuietly() {
    return openQuietlyFile(ContextFile<F>::id);
  }
  template <class F>
  isam::Status closeQuietly() {
    return closeQuietlyFile(ContextFile<F>::id);
  }
  // Opens a plain file F (nothing made first) for a caller with nothing more to do with a failure
  // than its report: the failed open is reported at `position` and kept, every call on the table
  // answering it.
  template <class F>
  void openPlain(int16_t position) {
    openPlainly(ContextFile<F>::id, position);
  }
  // Closes F without a report for a caller with nobody to answer (the end of the run, a handle
  // about to be opened again): datafiles::closeWhenFree.
  template <class F>
  void letGo() {
    failedOpens_[int(ContextFile<F>::id)] = isam::Ok;
    datafiles::closeWhenFree(handles_[int(ContextFile<F>::id)]);
  }
  // Closes and opens again, as it is now at its path, every shared file whose disk files another
  // process has replaced since it was opened (a restore or an index rebuild on another
  // workstation: isam::replacedOnDisk); an open that fails is reported at the file's open
  // position. Whether any was replaced: whatever was read through the old handles belongs to
  // files nobody else sees any more.
  bool reopenReplacedFiles();
  // The status of the last reported close (close, closeDataFile), for the procedures that leave
  // it in IsamStatus.
  isam::Status lastCloseStatus() const { return lastClose_; }
  // Forgets F's handle without closing the file: in a process forked from the one that opened
  // it, the file stays the parent's and the child opens its own.
  template <class F>
  void forget() {
    handles_[int(ContextFile<F>::id)] = 0;
  }

  // The handle F is open under, 0 when it is closed: for the callers that hand the file to the
  // engine itself (a unit's files, a scan, a descriptor of a book). It changes only by the
  // opens and closes above.
  template <class F>
  const int32_t& handleOf() const {
    return handles_[int(ContextFile<F>::id)];
  }
  // The file's description (file_table.h).
  const DataFileInfo& file(ContextFileId id) const { return *files_[int(id)]; }

  static constexpr int16_t DefaultPosition = -1;

  // Everything above as it is now; calling the result puts it back, closing a file opened since.
  std::function<void()> saved() override;

 private:
  isam::Status openFile(ContextFileId id, int16_t position);
  // Keeps the status of the open of file `id` just made when the file did not open.
  isam::Status keptOpen(ContextFileId id, isam::Status status);
  void keepOpen(ContextFileId id, isam::Status status);
  void closeFile(ContextFileId id, int16_t position);
  isam::Status openQuietlyFile(ContextFileId id);
  isam::Status closeQuietlyFile(ContextFileId id);
  void openPlainly(ContextFileId id, int16_t position);
  // Opens "ra" on its own (declared in data_file_access.h, which works through this context).
  friend isam::Status openWithholdingFileAlone();
  friend void closeDataFile(std::string_view prefix, int32_t& handle, int16_t position);

  QString dataPath_;
  QString companyCode_;
  QString year_;
  QString yearDateMask_;
  QString yearStartText_;
  CompanyRecord company_;
  ParamRecord parameters_;
  NotesParamRecord notesParameters_;
  std::array<int32_t, int(ContextFileId::Count)> handles_{};
  // The status of each file's last open when it failed and the file has not been closed since.
  std::array<isam::Status, int(ContextFileId::Count)> failedOpens_{};
  isam::Status lastClose_ = isam::Ok;
  std::array<const DataFileInfo*, int(ContextFileId::Count)> files_{};
};

// The company and year in use.
WorkingContext& workingContext();

// The prefixes of the files of a company-year that the context opens as they are, never making
// them when missing: the program makes each with every year, and a year without one of them
// cannot be worked in. (The files of an optional feature are made on first use.)
std::vector<std::string_view> filesEveryYearHolds();

} // namespace zenfo

