#include "masterdata/party_search.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/typed_text.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

// One "[...]" class starting at pattern[at]; `end` receives the index after the "]".
[[nodiscard]] std::optional<bool> matchClass(QChar c, const QString& pattern, qsizetype at, qsizetype* end) {
  qsizetype i = at + 1;
  const bool negated = i < pattern.size() && pattern[i] == QLatin1Char('!');
  if (negated) ++i;
  bool found = false;
  bool first = true;
  while (i < pattern.size() && (pattern[i] != QLatin1Char(']') || first)) {
    first = false;
    const QChar low = pattern[i];
    if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-') && pattern[i + 2] != QLatin1Char(']')) {
      if (c >= low && c <= pattern[i + 2]) found = true;
      i += 3;
    } else {
      if (c == low) found = true;
      ++i;
    }
  }
  if (i >= pattern.size()) return std::nullopt;  // no closing "]"
  *end = i + 1;
  return found != negated;
}

[[nodiscard]] std::optional<bool> matchFrom(const QString& text, qsizetype t, const QString& pattern, qsizetype p) {
  while (p < pattern.size()) {
    const QChar pc = pattern[p];
    if (pc == QLatin1Char('*')) {
      while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
      if (p == pattern.size()) return true;
      for (qsizetype from = t; from <= text.size(); ++from) {
        const std::optional<bool> rest = matchFrom(text, from, pattern, p);
        if (!rest) return std::nullopt;
        if (*rest) return true;
      }
      return false;
    }
    if (pc == QLatin1Char('[')) {
      qsizetype end = 0;
      // A class is checked for its form even past the end of the text.
      const std::optional<bool> inClass = matchClass(t < text.size() ? text[t] : QChar(), pattern, p, &end);
      if (!inClass) return std::nullopt;
      if (t >= text.size() || !*inClass) return false;
      ++t;
      p = end;
      continue;
    }
    if (t >= text.size()) return false;
    const QChar tc = text[t];
    if (pc == QLatin1Char('?') || (pc == QLatin1Char('#') && tc.isDigit()) || (pc != QLatin1Char('#') && pc == tc)) {
      ++t;
      ++p;
      continue;
    }
    return false;
  }
  return t == text.size();
}

QString column(const QString& value, int width) { return value.leftJustified(width, QLatin1Char(' ')); }

} // namespace

std::optional<bool> matchesWildcard(const QString& text, const QString& pattern) { return matchFrom(text, 0, pattern, 0); }

QString partySearchLine(const AccountRecord& r) {
  // A value wider than its column keeps one blank after it, so the next never runs into it.
  auto col = [](const QString& v, int width) { return v.size() >= width ? v + QLatin1Char(' ') : column(v, width); };
  return col(r.AccountName, 31) + col(r.Address, 31) + col(r.City, 26) + col(r.VatNumber, 12) + col(r.FiscalCode, 17);
}

std::vector<FoundParty> searchParties(const QString& typed, PartyKind kind) {
  // A code pasted with a blank before or after it is still the code; the fields are matched
  // without their own blanks around them too. Pattern and fields are read as the name order
  // reads letters, so "citta*" or "ROSSI*" find "Città Srl" and "Rossi Maria".
  const QString pattern = nameLetters(typed);
  if (pattern.isEmpty()) return {};
  const QString code = partyKindCode(kind);
  std::vector<FoundParty> found;
  const bool whole = walkAccounts(AccountTypeIndex, code, [&](const QString&, const AccountRecord& r) {
    if (r.AccountType != code) return false;
    for (const QString* field : {&r.AccountName, &r.NameLine2, &r.Address, &r.City, &r.VatNumber, &r.FiscalCode}) {
      const std::optional<bool> match = matchesWildcard(nameLetters(*field), pattern);
      if (!match) return false;  // a malformed pattern ends the search
      if (*match) {
        found.push_back({r.AccountName, partySearchLine(r)});
        break;
      }
    }
    return true;
  });
  if (!whole) return {};
  sortByName(found, [](const FoundParty& party) { return party.name; });
  return found;
}

} // namespace zenfo
