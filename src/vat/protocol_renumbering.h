// Freeing a protocol number of the purchase VAT register: every line of the purchase journal
// whose protocol is at or above N takes the next one, its date-and-protocol key rebuilt, so that N
// is free for a registration typed afterwards. Lines without protocol, "99999" and every other
// field stay as they are; "prot1" is left alone (the progressive counters correct it).
//
// All the protocols from N move, or none: the run holds the counter "iv", which every purchase
// registration holds while it writes, and rewrites the lines in one engine transaction.
#pragma once

#include "common/forms/outcome.h"
#include "common/records/journal_records.h"

#include <QString>

#include <functional>
#include <vector>

namespace zenfo {

// The new protocols of the lines at or above `n` (those that carry a protocol below 99999), the
// lines keyed by their primary key; the others are not returned. Empty when nothing moves.
struct RenumberedLine {
  QString key;
  PurchaseJournalRecord line;
};
std::vector<RenumberedLine> renumberedFrom(int n, const std::vector<RenumberedLine>& numbered);

// The run over the purchase journal, `typed` being the field's text. Refused with a beep and no
// message for a number that is 0, above 99999 or that would push a line onto a "99999" already
// held; refused with "Protocollo non registrato" (style 48, "Errore") when no line holds it. A
// failed rewrite, commit or the operator's "&Annulla" (`step` answering false) leaves the journal
// as it was; a failure is reported (4, 6, 9268), the "&Annulla" refused without a beep.
Outcome FreeProtocolNumber(const QString& typed, const std::function<bool()>& step = {});

} // namespace zenfo
