// Writing a document's due dates from its party's payment terms, finding them again, and
// replacing them when the document is revised or deleted.
//
// Every writer here works in one engine unit over the due-date file and the counters file "pr":
// a document's due dates are all written or none is, and a failure leaves the book and its
// counter as they were. The counter ("scaclird" for customers, "scafornrd" for suppliers and
// agents) is locked before the unit begins and held until it ends, so a caller that holds "iv"
// always locks in the order "iv" first. No question is asked while a unit is open: the terms'
// message and the wait for the counter's lock come before it.
//
// Preconditions: "pc" and "pr" open in the working context; "cpag", "sd" and "sf" are
// opened and closed here, so the caller must not hold "sd" or "sf" open across a call; and no
// engine unit is open (units do not nest: a journal window commits its own lines first).
#pragma once

#include "common/currency.h"
#include "common/due_date_plan.h"
#include "common/records/due_date_record.h"
#include "common/records/table.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zenfo {

// One document as the due-date writers need it.
struct DueDocument {
  QString partyName;    // the exact AccountName of a customer, supplier or agent
  Currency total;       // negative for a credit note
  QString number;       // stored unchanged in InvoiceNumber
  QString date;         // yyyymmdd, stored unchanged in InvoiceDate
};

// Writes the due dates of a document: one DueDateRecord per due date the party's terms give
// (planDueDates), into "sd" for a customer, "sf" for a supplier or agent.
//
// Nothing is written, and no counter moves, for a total of 0, a party without terms, terms that
// only describe (no payment kind), and a party that is neither customer, supplier nor agent.
// Terms that "cpag" no longer holds are said once ("La condizione di pagamento ... non risulta
// più registrata") and nothing is written: the registration that called goes on without due
// dates. Each of these returns true.
//
// False when a read or a write failed (reported with ReportArchiveError at the generator's
// positions), terms that could not be read among them, or the operator gave up waiting for the
// counter: nothing was written, and the caller stops and keeps what was typed.
[[nodiscard]] bool GenerateDueDates(const QString& partyName, Currency total, const QString& documentNumber,
                      const QString& documentDate);

// Where a writer of new due dates reports the take of its number and its insert.
struct DueInsertPositions {
  int16_t counterRead;
  int16_t counterWrite;
  int16_t insert;
};

// Inserts one new due date into its book ("sd" or "sf", open in the working context), under
// the next number of the book's counter; a key taken meanwhile makes it go on to the next free
// numbers (NextCustomerDueNumber, NextSupplierDueNumber). The counter's
// lock is the caller's when it holds it, else it is taken for the number alone. Failures are
// reported at `at`; the key written, or nothing.
[[nodiscard]]
std::optional<QString> insertDueDate(DueBook book, const DueDateRecord& due, const DueInsertPositions& at);

// A document's due date as found in its book.
struct DocumentDueDate {
  QString key;
  DueDateRecord record;

  bool paid() const { return !record.isOpen(); }
};

enum class DueSelection { All, BelowZero };

struct DocumentDueDates {
  isam::Status status = isam::Ok; // 0, or the failed read (already reported)
  DueBook book = DueBook::Customers;
  QString partyKey;
  std::vector<DocumentDueDate> dueDates; // in creation order

  bool ok() const { return status == 0; }
  bool anyPaid() const;
};

// The due dates of one party whose InvoiceNumber and InvoiceDate are the document's number and
// date, open and paid alike: a due date of the same party and number but of another date (one
// carried from the previous year) belongs to another document. BelowZero keeps only the
// negative ones, those of a supplier's credit note that shares its number with an invoice.
// A party that is not a customer, supplier or agent has none.
DocumentDueDates documentDueDates(const QString& partyName, const QString& documentNumber,
                                  const QString& documentDate, DueSelection selection = DueSelection::All);

// The same once the party's book and key are known.
DocumentDueDates documentDueDates(DueBook book, const QString& partyKey, const QString& documentNumber,
                                  const QString& documentDate, DueSelection selection = DueSelection::All);

// What a revision window's "&Registra" and "&Elimina" do to the due dates: the open due dates of
// the document as it was (`previous`: party, number and date; its total is not used) are
// deleted and, unless `replacement` is empty, the due dates of the document as it is now are
// written, all in one unit. Paid due dates are left alone: a registration with paid due dates
// is not revised until the payment is cancelled. False after a reported failure, with the book
// and the counter as they were.
[[nodiscard]] bool replaceDocumentDueDates(const DueDocument& previous, DueSelection selection,
                             const std::optional<DueDocument>& replacement);

// The same steps for a registration that writes a document's due dates in its own unit beside
// its other records (a journal's lines, its typed lines): planned before any lock, then inserted
// through the caller's table of the book, inside the caller's unit, with the book's counter
// locked by the caller before that unit began.
struct PlannedDocumentDueDates {
  DueBook book = DueBook::Customers;
  QString partyKey;
  bool atOnce = false;
  std::vector<PlannedDueDate> plan; // empty: the document has no due dates
  DueDocument document;

  bool empty() const { return plan.empty(); }
  // The counter that keys the book.
  const char* counter() const;
};

// The plan of GenerateDueDates, the terms' message included; nothing after a reported failure.
[[nodiscard]] std::optional<PlannedDocumentDueDates> planDocumentDueDates(const DueDocument& document);
// Inserts the plan under the book's next numbers, each reported at the generator's positions.
[[nodiscard]] bool insertDocumentDueDates(const Table<DueDateRecord>& book, const PlannedDocumentDueDates& planned);
// The due dates of a document in a book the caller holds open (documentDueDates without the open);
// the scan's status.
isam::Status findDocumentDueDates(const Table<DueDateRecord>& book, const QString& partyKey, const QString& documentNumber,
                             const QString& documentDate, DueSelection selection, std::vector<DocumentDueDate>& out);

} // namespace zenfo
