// What the customer and supplier cards show besides the registry fields: the party's due dates
// from "sd" or "sf" filtered by payment state with the total of those listed, and the e-mail
// link.
#pragma once

#include "common/currency.h"
#include "common/records/due_date_record.h"
#include "masterdata/party_record.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace zenfo {

enum class DueFilter { All, Open, Paid };

struct PartyDueDates {
  QStringList lines;
  Currency total;  // of the lines listed
};

// One line of the list: invoice number (a customer's as a number without leading zeros, right
// in 6; a supplier's as stored, right in 16), invoice date, amount right in 14, due date,
// payment date (blanks while open) and payment kind, in fixed columns.
QString dueDateLine(const DueDateRecord& due, PartyKind kind);

// The party's due dates in due-date order, from the kind's due-date book: opened for the walk and
// closed after unless it is open already, when it is left open. None when the book could not be
// read (reported).
PartyDueDates partyDueDates(const QString& partyKey, PartyKind kind, DueFilter filter);

// The "mailto:" link of a card: the first 40 characters of the stored address, percent-encoded
// so that nothing typed in the address can add headers, recipients or attachments.
QUrl partyMailLink(const QString& email);

} // namespace zenfo
