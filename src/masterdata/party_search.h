// Finding customers or suppliers by a pattern with wildcards over their name, second name line,
// address, city, VAT number and fiscal code.
#pragma once

#include "masterdata/party_record.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zenfo {

// The whole text against the whole pattern: "*" any run (also none), "?" one character, "#" one
// digit, "[list]" one character of the list ("A-F" a range), "[!list]" one not in it; anything
// else itself, letter case counting. Nothing for a malformed pattern (an unclosed "[").
[[nodiscard]] std::optional<bool> matchesWildcard(const QString& text, const QString& pattern);

struct FoundParty {
  QString name;  // as stored
  QString line;  // name, address, city, VAT number, fiscal code in columns of 31, 31, 26, 12, 17
};

// The result line of a party; a value wider than its column widens the line.
QString partySearchLine(const AccountRecord& record);

// Every party of the kind, in the order a reader expects of names (compareNames), with at least
// one of the six fields matching the pattern once both are read as that order reads letters
// (nameLetters: trimmed, letter case and accents aside). A malformed pattern, or one of
// blanks only, finds nothing.
// None when the chart could not be read whole (reported).
std::vector<FoundParty> searchParties(const QString& pattern, PartyKind kind);

} // namespace zenfo
