// Changing the master data of a customer or supplier already in the chart "pc": its key, kind,
// group and full code never change, so whatever refers to it by key stays attached.
#pragma once

#include "common/forms/outcome.h"
#include "common/lookups/look_up.h"
#include "common/lookups/name_kinds.h"
#include "masterdata/party_record.h"

#include <QString>
#include <optional>

namespace zenfo {

// The party a change window has loaded: what its tabs show and the only record it may rewrite.
struct LoadedParty {
  QString key;   // empty while nothing is loaded
  QString name;  // AccountName as loaded
  AccountRecord record;  // the whole record as loaded
};

// The kind of name a party field of `kind` takes.
inline NameKind partyNameKind(PartyKind kind) { return kind == PartyKind::Customer ? NameKind::Customer : NameKind::Supplier; }

// Reads the party of that name and kind into `party`: the one named exactly, or else the first,
// in the order of names, whose name differs only in letter case or in blanks around it ("rossi
// mario srl" finds "ROSSI MARIO SRL", "Verdi Spa" finds "Verdi Spa " as an earlier version stored
// it), so that the operator need not type it as it was registered. NotFound when no party
// of the kind bears the name; Failed when the chart could not be read, which is reported here.
Lookup findParty(const QString& name, PartyKind kind, LoadedParty& party);
// The same for the callers that need only the party: nothing when it was not found or could not
// be read (reported).
[[nodiscard]] std::optional<LoadedParty> loadParty(const QString& name, PartyKind kind);

// Rewrites the loaded party with the entry: the name as a registration stores it, the other fields as
// the window shows them; a customer's payee fields are left as the record holds them, and a
// supplier's sex when neither option is chosen. Refused, writing nothing: no party loaded (a
// beep, focus to the party field "text17"), an empty name ("Non è stata inserita la ragione
// sociale"), a changed name any other record bears in any letter case or with blanks around it
// ("Descrizione già registrata", focus to "text1"), notes too long for the record
// (accounts_file.h). The name is stored as a registration stores it (storedLineText); a change
// of its letter case alone is written. Only what the entry changed from the record as
// loaded is written, over the record as it stands: a record saved on another workstation since it
// was loaded is told and the operator asked first ("NO" writes nothing, the window keeping what
// was typed). A party gone meanwhile or a failed rewrite is a failure, reported, and the window
// keeps what was typed.
Outcome changeParty(const LoadedParty& party, const PartyEntry& entry, PartyKind kind);

} // namespace zenfo
