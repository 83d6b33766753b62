/*
 * Works out a document's due dates from its party's payment terms and keeps them in the customers'
 * or suppliers' book. prepare reads party and terms and makes the plan before anything is locked,
 * since it may stop to show a message. rewriteDocument then locks the counter, opens the books and
 * does deletions and inserts in one unit, committed only when each step succeeded. A caller with a
 * unit of its own uses planDocumentDueDates and insertDocumentDueDates instead, locking counter()
 * beforehand. Searches and deletions share findDocumentDueDates, so both agree on which rows
 * belong to a document.
 */
#include "common/due_date_generation.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/due_date_plan.h"
#include "common/globals.h"
#include "common/lookups/look_up.h"
#include "common/message.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr int16_t PartyReadPosition = 64;
constexpr int16_t TermsReadPosition = 84;
constexpr int16_t DueDeletePosition = 601;

struct BookFiles {
  DueBook book;
  const char* counter;
  std::optional<int32_t> (*retry)(const DueDateRecord&);
  // The generator's positions: one set for a document that falls due at once ("a vista", a
  // credit note), one for instalments.
  DueInsertPositions atOnce;
  DueInsertPositions instalments;
};

const BookFiles& filesOf(DueBook book) {
  static const BookFiles customers{DueBook::Customers, "scaclird", NextCustomerDueNumber,
                                   {66, 67, 68}, {69, 70, 71}};
  static const BookFiles suppliers{DueBook::Suppliers, "scafornrd", NextSupplierDueNumber,
                                   {78, 79, 80}, {81, 82, 83}};
  return book == DueBook::Customers ? customers : suppliers;
}

// Customers' due dates go to "sd"; suppliers' and agents' to "sf"; other accounts have none.
[[nodiscard]] std::optional<DueBook> bookOfAccountType(const QString& type) {
  if (type == QLatin1String("c")) return DueBook::Customers;
  if (type == QLatin1String("f") || type == QLatin1String("ag")) return DueBook::Suppliers;
  return std::nullopt;
}

// A party that cannot be found leaves the Read empty, which the callers treat as a failure and not
// as a document without due dates.
Read<AccountRecord> readParty(const QString& name) {
  const Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
  Read<AccountRecord> party = accounts.findBy<&AccountRecord::AccountName>(name);
  ReportArchiveError(party.status(), OpRead, accounts.archive(), PartyReadPosition);
  return party;
}

using Generation = PlannedDocumentDueDates;

// Nothing is a success with no rows to write; Failed ends the operation before a lock is taken or
// a row touched.
enum class Prepared { Write, Nothing, Failed };

// Everything before the first lock: the party, its terms (and the message when they are gone)
// and the plan.
Prepared prepare(const DueDocument& document, Generation& out) {
  if (document.total.isZero()) return Prepared::Nothing;
  const Read<AccountRecord> party = readParty(document.partyName);
  if (!party) return Prepared::Failed;
  if (party.record().PaymentTerms.isEmpty()) return Prepared::Nothing;

  // Declared outside the block so that they outlive the session: the terms file is released before
  // the message box below waits for the operator.
  Read<PaymentTermsRecord> terms;
  Lookup termsFound = Lookup::Failed;
  {
    WorkSession session;
    if (!session.useShared<PaymentTermsRecord>()) return Prepared::Failed; // the open was reported
    const Table<PaymentTermsRecord> termsFile = workingContext().tableAsOpen<PaymentTermsRecord>();
    terms = termsFile.findBy<&PaymentTermsRecord::TermsDescription>(party.record().PaymentTerms);
    termsFound = lookUp(terms, termsFile, TermsReadPosition);
  }
  // Terms that could not be read are not terms that are gone: the document would be registered
  // without the due dates it has.
  if (termsFound == Lookup::Failed) return Prepared::Failed;
  if (termsFound == Lookup::NotFound) {
    beep();
    ShowMessage(QStringLiteral("La condizione di pagamento ") + party.record().PaymentTerms +
                    QStringLiteral(" non risulta più registrata"),
                48, QStringLiteral("Errore"));
    return Prepared::Nothing;
  }

  const std::optional<DueBook> book = bookOfAccountType(party.record().AccountType);
  if (!book) return Prepared::Nothing;
  out.plan = planDueDates(terms.record(), document.total, document.date);
  if (out.plan.empty()) return Prepared::Nothing;
  out.book = *book;
  out.partyKey = party.key;
  // Here this picks the report positions: a total of -100.00 on three instalments counts as at
  // once.
  out.atOnce = terms.record().InstalmentCount == 0 || document.total.isNegative();
  out.document = document;
  // The supplier book knows only the two kinds the payment windows pay by.
  if (out.book == DueBook::Suppliers)
    for (PlannedDueDate& due : out.plan)
      if (due.PaymentKind != QLatin1String("rd") && due.PaymentKind != QLatin1String("rb")) due.PaymentKind.clear();
  return Prepared::Write;
}

// Inserts the planned due dates under the book's next numbers; inside the unit, the counter
// already locked.
bool insertPlanned(const Generation& generation) {
  const BookFiles& files = filesOf(generation.book);
  const DueInsertPositions& at = generation.atOnce ? files.atOnce : files.instalments;
  for (const PlannedDueDate& planned : generation.plan) {
    DueDateRecord due;
    due.InvoiceNumber = generation.document.number;
    due.InvoiceDate = generation.document.date;
    due.PartyKey = generation.partyKey;
    due.DueAmount = planned.DueAmount.toDouble();
    due.DueDate = planned.DueDate;
    // The party's key followed by yyyymmdd, so one party's rows sort by due date.
    due.PartyDueKey = generation.partyKey + planned.DueDate;
    due.PaymentKind = planned.PaymentKind;
    if (!insertDueDate(generation.book, due, at)) return false;
  }
  return true;
}

} // namespace

// Appends to out without clearing it; a scan that fails part-way may leave rows there, so the
// status is tested before they are used.
isam::Status findDocumentDueDates(const Table<DueDateRecord>& dues, const QString& partyKey, const QString& number,
                const QString& date, DueSelection selection, std::vector<DocumentDueDate>& out) {
  using Dues = Table<DueDateRecord>;
  return dues.scan(Dues::on<&DueDateRecord::PartyKey>, KeyText(partyKey), KeyText(partyKey), Direction::Forward,
                   {Dues::matching<&DueDateRecord::InvoiceNumber>(number), Dues::matching<&DueDateRecord::InvoiceDate>(date)},
                   [&](const Read<DueDateRecord>& read) {
                     const DueDateRecord& due = read.record();
                     // Party, number and date are compared again in full, so a row counts only on
                     // exact equality, whatever the index and the filters let through. Any
                     // selection but All keeps negative amounts only: of 50.00 and -50.00, the
                     // second.
                     if (due.PartyKey == partyKey && due.InvoiceNumber == number && due.InvoiceDate == date &&
                         (selection == DueSelection::All || due.DueAmount < 0))
                       out.push_back({read.key, due});
                     return true;
                   });
}

namespace {

// The open due dates of the document `previous` to delete inside the unit.
struct Deletion {
  DueBook book = DueBook::Customers;
  QString partyKey;
  QString number;
  QString date;
  DueSelection selection = DueSelection::All;
};

bool deleteOpen(const Table<DueDateRecord>& dues, const Deletion& deletion) {
  std::vector<DocumentDueDate> found;
  const isam::Status read = findDocumentDueDates(dues, deletion.partyKey, deletion.number, deletion.date, deletion.selection, found);
  ReportArchiveError(read, OpRead, dues.archive(), DueDeletePosition);
  if (read != isam::Ok) return false;
  // The rows were gathered first, so none is removed while the scan still walks the index.
  for (const DocumentDueDate& due : found) {
    // Paid rows stay in the book: of three instalments with one paid, two are deleted.
    if (due.paid()) continue;
    const isam::Status removed = dues.remove(due.key);
    ReportArchiveError(removed, OpDelete, dues.archive(), DueDeletePosition);
    if (removed != isam::Ok) return false;
  }
  return true;
}

// Deletes and writes one document's due dates in one unit over the books concerned and "pr".
bool rewriteDocument(const std::optional<Deletion>& deletion, const std::optional<Generation>& generation) {
  if (!deletion && !generation) return true;
  // The counter's lock comes before the unit, so that waiting for it may ask the operator.
  const char* counter = generation ? filesOf(generation->book).counter : nullptr;
  // Nothing is open or changed yet, so giving up here needs no cleaning up. Past this point every
  // path has to reach the unlock at the end, which is why failures below leave written false
  // instead of returning.
  if (counter && !lockCounter(counter)) return false;

  std::vector<DueBook> books;
  if (deletion) books.push_back(deletion->book);
  // A book is listed once. Old and new in the same book give one entry; a document moved from a
  // customer to a supplier gives two.
  if (generation && std::ranges::find(books, generation->book) == books.end()) books.push_back(generation->book);

  bool written = false;
  {
    // The books a change needs, closed again however it ends unless they were open.
    WorkSession files;
    for (DueBook book : books) files.useDueBook(book);
    if (files.opened()) {
      const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
      auto work = [&](TableUnit& unit, int16_t archive, int16_t position) {
        if (!unit.ok()) {
          ReportArchiveError(unit.status(), OpWrite, archive, position);
          return false;
        }
        // Deletion has to come first: when the new document keeps party, number and date, a search
        // run after the inserts would find the new rows too and delete them. A false from either
        // step skips the commit.
        const bool done = (!deletion || deleteOpen(dueBookTable(deletion->book), *deletion)) &&
                          (!generation || insertPlanned(*generation));
        return done && commitMade(unit.commit(), OpWrite, archive, position);
      };
      const DueBook reported = generation ? generation->book : deletion->book;
      const int16_t archive = dueBookTable(reported).archive();
      const int16_t position = generation ? (generation->atOnce ? filesOf(reported).atOnce.insert
                                                                : filesOf(reported).instalments.insert)
                                          : DueDeletePosition;
      // The counter table belongs to either unit, so the numbers taken and the rows using them are
      // committed together.
      if (books.size() == 2) {
        TableUnit unit(dueBookTable(books[0]), dueBookTable(books[1]), counters);
        written = work(unit, archive, position);
      } else {
        TableUnit unit(dueBookTable(books[0]), counters);
        written = work(unit, archive, position);
      }
    }
  }
  // Released after the unit has ended, so the next workstation takes its number once this outcome
  // is settled.
  if (counter) unlockCounter(counter);
  return written;
}

} // namespace

const char* PlannedDocumentDueDates::counter() const { return filesOf(book).counter; }

// An empty optional means a failed open or read; a returned plan with no rows means the document
// has no due dates to write. Callers have to tell the two apart.
std::optional<PlannedDocumentDueDates> planDocumentDueDates(const DueDocument& document) {
  PlannedDocumentDueDates planned;
  switch (prepare(document, planned)) {
    case Prepared::Failed: return std::nullopt;
    case Prepared::Nothing: return PlannedDocumentDueDates{};
    case Prepared::Write: break;
  }
  return planned;
}

bool insertDocumentDueDates(const Table<DueDateRecord>& book, const PlannedDocumentDueDates& planned) {
  // The caller's table is the book's own handle, inside the caller's unit; another handle would
  // write outside it, a fault of the program.
  if (book.handle() != dueBookTable(planned.book).handle())
    qFatal("insertDocumentDueDates: the table is not the handle of the plan's book");
  return insertPlanned(planned);
}

std::optional<QString> insertDueDate(DueBook book, const DueDateRecord& due, const DueInsertPositions& at) {
  const BookFiles& files = filesOf(book);
  const Table<DueDateRecord> dues = dueBookTable(book);
  std::optional<int32_t> number = takeCounterNumber(files.counter, at.counterRead, at.counterWrite);
  if (!number) return std::nullopt; // reported by the counter, or the operator gave up
  // InsertOnly turns a key already in the book into Duplicate instead of overwriting that due
  // date.
  isam::Status status = dues.put(counterKey(files.counter, *number), due, isam::InsertOnly);
  // A counter behind the file's highest key, or another workstation's insert since the take:
  // the retry procedure leaves its insert's status where every retry does.
  if (status == isam::Duplicate) {
    // The retry makes its own insert, so its number replaces the one taken and no second put
    // follows.
    number = files.retry(due);
    status = IsamStatus;
  }
  ReportArchiveError(status, OpWrite, dues.archive(), at.insert);
  if (status != isam::Ok || !number) return std::nullopt;
  return QString::fromStdString(counterKey(files.counter, *number));
}

bool DocumentDueDates::anyPaid() const {
  return std::ranges::any_of(dueDates, [](const DocumentDueDate& due) { return due.paid(); });
}

bool GenerateDueDates(const QString& partyName, Currency total, const QString& documentNumber,
                      const QString& documentDate) {
  Generation generation;
  switch (prepare({partyName, total, documentNumber, documentDate}, generation)) {
    case Prepared::Failed: return false;
    case Prepared::Nothing: return true;
    case Prepared::Write: break;
  }
  // No deletion is passed, so due dates the document already has stay beside the new ones; for a
  // changed document replaceDocumentDueDates is the one to use.
  return rewriteDocument(std::nullopt, generation);
}

DocumentDueDates documentDueDates(DueBook book, const QString& partyKey, const QString& documentNumber,
                                  const QString& documentDate, DueSelection selection) {
  DocumentDueDates out;
  out.book = book;
  out.partyKey = partyKey;
  WorkSession files;
  if (!files.useDueBook(book)) {
    out.status = files.openStatus(); // the open was reported
    return out;
  }
  const Table<DueDateRecord> dues = dueBookTable(book);
  out.status = findDocumentDueDates(dues, partyKey, documentNumber, documentDate, selection, out.dueDates);
  ReportArchiveError(out.status, OpRead, dues.archive(), DueDeletePosition);
  // A partial list could pass for the whole document, so a failed scan gives none.
  if (!out.ok()) out.dueDates.clear();
  return out;
}

DocumentDueDates documentDueDates(const QString& partyName, const QString& documentNumber,
                                  const QString& documentDate, DueSelection selection) {
  const Read<AccountRecord> party = readParty(partyName);
  if (!party) {
    DocumentDueDates out;
    out.status = party.status();
    return out;
  }
  const std::optional<DueBook> book = bookOfAccountType(party.record().AccountType);
  if (!book) {
    DocumentDueDates out;
    // The key is still filled in, telling an account that has no book from a party not found.
    out.partyKey = party.key;
    return out;
  }
  return documentDueDates(*book, party.key, documentNumber, documentDate, selection);
}

bool replaceDocumentDueDates(const DueDocument& previous, DueSelection selection,
                             const std::optional<DueDocument>& replacement) {
  std::optional<Deletion> deletion;
  const Read<AccountRecord> party = readParty(previous.partyName);
  if (!party) return false;
  if (const std::optional<DueBook> book = bookOfAccountType(party.record().AccountType))
    deletion = Deletion{*book, party.key, previous.number, previous.date, selection};

  std::optional<Generation> generation;
  if (replacement) {
    Generation planned;
    switch (prepare(*replacement, planned)) {
      // The replacement is prepared before anything is deleted, so unreadable terms leave the old
      // due dates as they were.
      case Prepared::Failed: return false;
      // The old rows are still deleted, as when the new total is 0.
      case Prepared::Nothing: break;
      case Prepared::Write: generation = std::move(planned); break;
    }
  }
  return rewriteDocument(deletion, generation);
}

} // namespace zenfo
