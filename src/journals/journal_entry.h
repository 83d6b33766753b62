// What the operator typed in a journal window: the header and the lines, each amount as its
// field shows it. The entry and revision windows of every journal map their fields to this and
// back; the registration and the checks read nothing else.
#pragma once

#include "common/currency.h"

#include <QString>

#include <array>
#include <optional>

namespace zenfo {

// The most lines a journal window has (the purchase invoice window).
inline constexpr int MaxJournalLines = 14;

struct JournalLine {
  QString account;     // controp(i): the account's name
  QString taxableText; // imponibile(i) as shown
  QString vatCode;     // codiva(i)
  QString vatText;     // importoiva(i) as shown

  Currency taxable() const;
  Currency vat() const;
};

struct JournalEntry {
  QString registrationDate; // text1, "dd/mm/yyyy"
  QString protocol;         // text7 of the purchase windows, as typed
  QString documentNumber;   // Text2 as typed
  QString documentDate;     // text3
  QString party;            // Text5: the customer's or supplier's name
  QString totalText;        // Text6 as shown
  QString description;      // Text4 of the receipts windows
  bool splitPayment = false; // Check9
  bool sectional = false;    // Check15: the separate sectional register
  bool priorYear = false;    // Check1: a credit note on invoices of an earlier accounting year
  std::array<JournalLine, MaxJournalLines> lines{};

  Currency total() const;
};

// An amount field's text as a value, read as every amount is (parseAmount): a blank field is 0,
// a text that is no amount is nothing.
[[nodiscard]] std::optional<Currency> amountOfText(const QString& text);

} // namespace zenfo
