// The fixed-pitch lines of the due-date lists: the schedule's and the change window's share
// their columns up to the due date.
//
//   number (16) blank  invoice date  blank  party name (30)  amount (14)  blank  due date
//
// then, in the change window's list, a blank, the payment date (ten blanks while open), blanks
// and the record's key as the last eight characters; in the schedule, for suppliers, a blank and
// the payment kind. The payment window's line has no name: number, invoice date, amount and due
// date, then blanks and the key, 70 characters for a customer and 68 for a supplier. A
// customer's number loses its leading zeros, a supplier's shows as stored.
// A number or name wider than its column is cut to it, so the columns after it never move; an
// amount is never cut and widens the line. Names keep their "&": the lists show text as it is.
#pragma once

#include "common/currency.h"
#include "common/due_date_dates.h"
#include "common/records/due_date_record.h"
#include "common/records/table.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

// The column helpers every due-date line shares.
// dueShownDate and duePaymentShownDate: common/due_date_dates.h.
// `text` cut to `width` or followed by blanks up to it.
QString dueColumn(const QString& text, int width);
// "######": a customer's stored five digits without their leading zeros, nothing for 0.
QString dueCustomerNumber(const QString& stored);
// "###,###,##0.00" preceded by blanks up to `width`; never cut, so a wide amount widens the line.
// A stored amount is taken as the Currency it stands for.
QString dueAmountColumn(Currency amount, int width);
QString dueAmountColumn(double amount, int width);

enum class DueWalkOrder { ByDueDate, ByPartyDue };

// Walks `book` on its due-date index (or on its index of party and due date) over `range`
// (common/records/key_range.h), handing each record with its party's name (blank for a party
// not in the chart) to `take` until it returns false. A book that is closed is opened and closed
// again here, one that is open is left open; 0, or the failed open or read (both reported), a
// party's name that could not be read included: after a failed read what `take` was handed is
// part of the book, and makes no list, total or page.
isam::Status walkDueDates(DueBook book, const KeyRange& range,
                     const std::function<bool(const Read<DueDateRecord>&, const QString&)>& take,
                     DueWalkOrder order = DueWalkOrder::ByDueDate);

enum class DueListKind { Schedule, Change, Payment };

QString dueListLine(DueListKind list, DueBook book, const QString& key, const DueDateRecord& due, const QString& partyName);

// The key a change-window line ends with.
QString dueListLineKey(const QString& line);

struct DueListEntry {
  QString key;
  DueDateRecord record;
  QString line;
};

// The change window's list: the due dates of `book`, open and paid, from the due date
// `fromKey` (yyyymmdd) on in due-date order; a due date falling on the start day itself leads
// the list, and at most `maxFollowing` follow it. None when the book could not be opened or
// read (reported).
std::vector<DueListEntry> dueDatesForChange(DueBook book, const QString& fromKey, int maxFollowing);

// The schedule's three lists: customers' open direct remittances, customers' open bank
// receipts, suppliers' open due dates of any kind.
enum class ScheduleKind { CustomerRemittances, CustomerReceipts, Suppliers };

// The schedule: the open due dates of `kind` from `fromKey` on, in due-date order; a due date
// falling on the start day itself leads the list, and at most `maxCounted` follow it. Paid due
// dates and customers' due dates of the other kind are passed over and not counted. None when the
// book could not be opened or read (reported).
std::vector<DueListEntry> scheduleDueDates(ScheduleKind kind, const QString& fromKey, int maxCounted);

// The payment window's list: the open due dates of the party `partyKey` in `book`, oldest first
// (equal due dates by key; one without a due date first), walked on the index of party and due
// date; `total` their amounts.
// None, and a zero total, when the book could not be opened or read (reported).
std::vector<DueListEntry> openDueDatesOfParty(DueBook book, const QString& partyKey, Currency& total);

} // namespace zenfo
