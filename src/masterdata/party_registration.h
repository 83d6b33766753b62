// Registering a new customer or supplier in the chart "pc" of the company and year in use, and
// the copy of the same party into the next year when that year has been opened already.
#pragma once

#include "common/forms/outcome.h"
#include "masterdata/party_record.h"

#include <QString>

namespace zenfo {

// The name check of the registration windows, as the name field is left and again on
// confirming: a name any record of "pc" bears, of whatever kind, in any letter case or with
// blanks around it (sameName), is refused with "Già registrato" (title "Errore", focus back to
// the name field "text1").
Outcome checkNewPartyName(const QString& name);

// Registers the party under the next number of the counter "conto" (taken under its lock), with
// the name as a record stores it (storedLineText: one line, trimmed, cut at a whole character). Refused, writing nothing and taking no number: an empty name ("Non è stata
// inserita la ragione sociale", the program's title), a name already in the chart and notes too
// long for the record (accounts_file.h). A number
// whose key another workstation has put meanwhile costs that number and the next is taken; any
// other refusal of the insert stops the registration, reported, and nothing is copied. Done
// carries the key; ExchangeText holds it too and ExchangeCode the next year. The import tool
// leaves the next year alone (NextYearCopy::Leave).
enum class NextYearCopy { Copy, Leave };
Outcome registerParty(const PartyEntry& entry, PartyKind kind, NextYearCopy nextYear = NextYearCopy::Copy);

// Inserts `party` under `key` into the company's "pc" of `year`, unless that year has not been
// opened, already holds the name in any letter case or with blanks around it (sameName), or gives
// the number to another account. What the operator is to be told of a party not copied (which,
// and why: the card of that name or that number there); empty when it was copied or that year is
// not opened. A refused insert leaves the party in the working year alone.
[[nodiscard]] QString copyPartyToYear(const QString& year, const QString& key, const AccountRecord& party);
} // namespace zenfo
