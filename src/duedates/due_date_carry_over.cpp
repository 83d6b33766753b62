#include "duedates/due_date_carry_over.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/due_date_generation.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <QDate>
#include <QSet>

#include <optional>

namespace zenfo {

namespace {

constexpr int16_t YearStatusReadPosition = 1077;
constexpr int16_t YearMarkPosition = 1085;
const char* const YearStatusKey = "1";

struct CarriedBook {
  DueBook book;
  const char* prefix;
  const char* counter;
  int16_t openPosition;
  DueInsertPositions at;
};

const CarriedBook CarriedBooks[] = {
    {DueBook::Customers, "sd", "scaclird", 2221, {2222, 2223, 2224}},
    {DueBook::Suppliers, "sf", "scafornrd", 2226, {2227, 2228, 2229}},
};

// Copies the open due dates of one previous-year book; inside the unit.
bool carryBook(const CarriedBook& carried, const Table<DueDateRecord>& from) {
  bool written = true;
  const isam::Status status = from.scan(Table<DueDateRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                   [&](const Read<DueDateRecord>& read) {
                                     if (!read.record().isOpen()) return true;
                                     DueDateRecord due = read.record();
                                     due.MovementKey.clear();
                                     due.SpareText1.clear();
                                     due.SpareText2.clear();
                                     due.SpareNumber1 = due.SpareNumber2 = 0;
                                     written = insertDueDate(carried.book, due, carried.at).has_value();
                                     return written;
                                   });
  if (!written) return false;
  ReportArchiveError(status, OpRead, from.archive(), carried.openPosition);
  return status == isam::Ok;
}

// The open due dates of the previous year's books whose party the working year's chart lacks, one
// line each ("00050 (fattura 00009 del 20/11/2015)"): carried under such a key a due date would
// stand on no card, in no reminder letter and under no name in the lists. Nothing when every
// party is there; std::nullopt when a read failed (reported).
[[nodiscard]] std::optional<QStringList> duesWithoutParty(
    const std::vector<WorkSession::File<DueDateRecord>>& previous, const Table<AccountRecord>& chart) {
  QStringList missing;
  QSet<QString> known, absent;
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (previous[i].status != isam::Ok) continue;
    bool failed = false;
    const isam::Status status = previous[i].table.scan(
        Table<DueDateRecord>::primary, std::nullopt, std::nullopt, Direction::Forward, [&](const Read<DueDateRecord>& read) {
          const DueDateRecord& due = read.record();
          if (!due.isOpen() || known.contains(due.PartyKey)) return true;
          if (!absent.contains(due.PartyKey)) {
            const Read<AccountRecord> party = chart.find(due.PartyKey);
            if (party) {
              known.insert(due.PartyKey);
              return true;
            }
            if (party.status() != isam::NotFound) {
              ReportArchiveError(party.status(), OpRead, chart.archive(), CarriedBooks[i].openPosition);
              failed = true;
              return false;
            }
            absent.insert(due.PartyKey);
          }
          const QDate date = QDate::fromString(due.InvoiceDate, QStringLiteral("yyyyMMdd"));
          missing << QStringLiteral("%1 (fattura %2 del %3)")
                         .arg(due.PartyKey, due.InvoiceNumber.trimmed(),
                              date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : due.InvoiceDate);
          return true;
        });
    if (failed) return std::nullopt;
    ReportArchiveError(status, OpRead, previous[i].table.archive(), CarriedBooks[i].openPosition);
    if (status != isam::Ok) return std::nullopt;
  }
  missing.removeDuplicates();
  return missing;
}

} // namespace

QString previousWorkYear() { return QStringLiteral("%1").arg(WorkYear.toInt() - 1, 4, 10, QLatin1Char('0')); }

Outcome copyOpenDueDatesForward() {
  if (!datafiles::opens(dataFileNameFor(DataPath, previousWorkYear(), CompanyCode, "ct")))
    return Outcome::refusal(QStringLiteral("Archivi anno precedente non presenti"), ErrorTitle).closing();
  const Table<YearStatusRecord> years = workingContext().table<YearStatusRecord>();
  const Read<YearStatusRecord> year = years.find(YearStatusKey);
  ReportArchiveError(year.status(), OpRead, years.archive(), YearStatusReadPosition);
  if (!year) return Outcome::failure().closing();
  if (year.record().DueDatesCarried == QLatin1String("n"))
    return Outcome::refusal(QStringLiteral("Operazione già effettuata"), ErrorTitle).closing();

  // A previous-year book that is not there has nothing to carry; one that is there but does not
  // open would leave its due dates behind for good.
  WorkSession session;
  std::vector<WorkSession::File<DueDateRecord>> previous;
  for (const CarriedBook& carried : CarriedBooks) {
    previous.push_back(session.openFile<DueDateRecord>(
        carried.prefix, dataFileNameFor(DataPath, previousWorkYear(), CompanyCode, carried.prefix), carried.openPosition));
    const isam::Status status = previous.back().status;
    if (status == isam::FileMissing) continue;
    ReportArchiveError(status, OpOpen, int16_t(findDataFile(carried.prefix)->archiveCode), carried.openPosition);
    if (status != isam::Ok) return Outcome::failure().closing();
  }

  // Every party with open due dates must have its card in this year first: the operator is told
  // which, and nothing is carried (nor marked) until they are there.
  session.useShared<AccountRecord>();
  if (!session.opened()) return Outcome::failure().closing();
  const std::optional<QStringList> missing = duesWithoutParty(previous, workingContext().table<AccountRecord>());
  if (!missing) return Outcome::failure().closing();
  if (!missing->isEmpty())
    return Outcome::refusal(QStringLiteral("Le scadenze aperte di questi conti non sono state riportate, perché nel piano "
                                           "dei conti di quest'anno il conto non c'è: ") +
                                missing->join(QStringLiteral(", ")) +
                                QStringLiteral(". Registrare o copiare questi conti nell'anno e ripetere il riporto."),
                            ErrorTitle)
        .closing();

  for (const CarriedBook& carried : CarriedBooks)
    if (!session.lockCounter(carried.counter)) return Outcome::failure().closing();
  session.useShared<CustomerDues>();
  session.useShared<SupplierDues>();
  if (!session.opened()) return Outcome::failure().closing();
  const Table<DueDateRecord> sd = workingContext().table<CustomerDues>(), sf = workingContext().table<SupplierDues>();
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  if (!session.begin(sd, sf, counters, years)) {
    ReportArchiveError(session.status(), OpWrite, years.archive(), YearMarkPosition);
    return Outcome::failure().closing();
  }
  for (std::size_t i = 0; i < std::size(CarriedBooks); ++i)
    if (previous[i].status == isam::Ok && !carryBook(CarriedBooks[i], previous[i].table))
      return Outcome::failure().closing();
  YearStatusRecord marked = year.record();
  marked.DueDatesCarried = QStringLiteral("n");
  const isam::Status status = years.put(YearStatusKey, marked, isam::Rewrite);
  ReportArchiveError(status, OpWrite, years.archive(), YearMarkPosition);
  if (status != isam::Ok) return Outcome::failure().closing();
  // Carried without the disk's confirmation is carried: the year is marked with the due dates,
  // so a second run is refused rather than carrying them twice.
  return (commitMade(session.commit(), OpWrite, years.archive(), YearMarkPosition) ? Outcome::success()
                                                                                   : Outcome::failure())
      .closing();
}

} // namespace zenfo
