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
#include "common/working_context.h"

namespace zenfo {

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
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

// A file of the previous year, open through a handle of its own for as long as this lives.
class PreviousYearFile {
 public:
  explicit PreviousYearFile(std::string_view prefix)
      : status_(datafiles::open(dataFileNameFor(DataPath, previousWorkYear(), CompanyCode, prefix), handle_)) {}
  ~PreviousYearFile() { datafiles::close(handle_); }
  int16_t status() const { return status_; }
  int32_t handle() const { return handle_; }

 private:
  int32_t handle_ = 0;
  int16_t status_;
};

// Copies the open due dates of one previous-year book; inside the unit.
bool carryBook(const CarriedBook& carried, const PreviousYearFile& previous) {
  const Table<DueDateRecord> from(carried.prefix, previous.handle());
  bool written = true;
  const int16_t status = from.scan(Table<DueDateRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                   [&](const Read<DueDateRecord>& read) {
                                     if (!read.record.PaymentDate.trimmed().isEmpty()) return true;
                                     DueDateRecord due = read.record;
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

} // namespace

QString previousWorkYear() { return QStringLiteral("%1").arg(WorkYear.toInt() - 1, 4, 10, QLatin1Char('0')); }

Outcome copyOpenDueDatesForward() {
  if (!datafiles::opens(dataFileNameFor(DataPath, previousWorkYear(), CompanyCode, "ct")))
    return Outcome::refusal(QStringLiteral("Archivi anno precedente non presenti"), ErrorTitle).closing();
  const Table<YearStatusRecord> years = workingContext().table<YearStatusRecord>();
  const Read<YearStatusRecord> year = years.find(YearStatusKey);
  ReportArchiveError(year.status, OpRead, years.archive(), YearStatusReadPosition);
  if (!year) return Outcome::failure().closing();
  if (year.record.DueDatesCarried == QLatin1String("n"))
    return Outcome::refusal(QStringLiteral("Operazione già effettuata"), ErrorTitle).closing();

  // A previous-year book that is not there has nothing to carry; one that is there but does not
  // open would leave its due dates behind for good.
  std::vector<std::unique_ptr<PreviousYearFile>> previous;
  for (const CarriedBook& carried : CarriedBooks) {
    previous.push_back(std::make_unique<PreviousYearFile>(carried.prefix));
    const int16_t status = previous.back()->status();
    if (status == isam::FileMissing) continue;
    ReportArchiveError(status, OpOpen, int16_t(findDataFile(carried.prefix)->archiveCode), carried.openPosition);
    if (status != isam::Ok) return Outcome::failure().closing();
  }

  int locked = 0;
  for (const CarriedBook& carried : CarriedBooks) {
    if (!lockCounter(carried.counter)) break;
    ++locked;
  }
  bool done = false;
  if (locked == int(std::size(CarriedBooks))) {
    OpenCustomerDueFile();
    OpenSupplierDueFile();
    if (CustomerDueFile != 0 && SupplierDueFile != 0) {
      const Table<DueDateRecord> sd = workingContext().table<CustomerDues>(), sf = workingContext().table<SupplierDues>();
      const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
      TableUnit unit(sd, sf, counters, years);
      if (unit.ok()) {
        done = true;
        for (std::size_t i = 0; done && i < std::size(CarriedBooks); ++i)
          if (previous[i]->status() == isam::Ok) done = carryBook(CarriedBooks[i], *previous[i]);
        if (done) {
          YearStatusRecord marked = year.record;
          marked.DueDatesCarried = QStringLiteral("n");
          int16_t status = years.put(YearStatusKey, marked, isam::Rewrite);
          if (status == isam::Ok) status = unit.commit();
          ReportArchiveError(status, OpWrite, years.archive(), YearMarkPosition);
          done = status == isam::Ok;
        }
      } else {
        ReportArchiveError(unit.status(), OpWrite, years.archive(), YearMarkPosition);
      }
    }
    CloseCustomerDueFile();
    CloseSupplierDueFile();
  }
  for (int i = 0; i < locked; ++i) unlockCounter(CarriedBooks[i].counter);
  return (done ? Outcome::success() : Outcome::failure()).closing();
}

} // namespace zenfo
