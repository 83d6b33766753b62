// The computations and checks every journal window shares, on the typed entry alone: the VAT
// of a line, the totals, the balance between the document's amount and its lines, the
// journal's form of a document number, and the registration's checks as a table.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/coding_records.h"
#include "journals/journal_entry.h"
#include "masterdata/vat_code_table.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

// Which side of the books a window registers: the sales windows refuse a non-deductible VAT
// code, the purchase windows warn and compute.
enum class JournalSide { Sales, Purchases };

// What leaving codiva(i) does to the line.
struct LineVat {
  enum Kind {
    Blank,         // no code: the VAT is 0, the totals recomputed
    Unknown,       // not in the table: beep, `refusal` shown, focus kept, totals untouched
    Refused,       // non-deductible on the sales side: as Unknown
    Unread,        // the table could not be read (reported): focus kept, totals untouched
    ZeroRate,      // `notice` shown (style 64, "CODICE IVA"), the VAT emptied, totals untouched
    Computed,      // `vat` shown (empty when 0), totals recomputed; after `notice` when it is set
  };
  Kind kind = Blank;
  Currency vat;
  QString notice;
  QString refusal;  // Unknown and Refused: why the code cannot stay (style 48, "CODICE IVA")
  // A gross amount split by ExtractVatFromGross: the net the taxable field takes.
  std::optional<Currency> taxable;

  bool recomputesTotals() const { return kind == Blank || kind == Computed; }
  bool keepsFocus() const { return kind == Unknown || kind == Refused || kind == Unread; }
  // The text the VAT field takes; nothing for the kinds that leave it alone.
  [[nodiscard]] std::optional<QString> vatText() const;
};

inline const QString VatCodeTitle = QStringLiteral("CODICE IVA");

// Why a code the VAT table does not hold is refused (style 48, VatCodeTitle).
QString unknownVatCodeMessage(const QString& code);

// The line's VAT from its code as the table holds it (nothing: not there).
LineVat lineVatFor(const QString& code, const std::optional<VatCodeRecord>& found, Currency taxable,
                   JournalSide side);
// The same with the code read from "civa"; Unread when it could not be read.
LineVat ComputeLineVat(const QString& code, Currency taxable, JournalSide side);

// The receipts windows' rule for leaving codiva(i): with `grossAmounts` (the box "Scorporo Iva "
// ticked) the taxable field holds the gross amount, split into net and VAT by splitGross; else
// the line VAT as ComputeLineVat gives it. A zero rate leaves the amount as typed.
LineVat lineVatFromGross(const QString& code, const std::optional<VatCodeRecord>& found, Currency taxable,
                            bool grossAmounts);
LineVat ExtractVatFromGross(const QString& code, Currency taxable, bool grossAmounts);

// The VAT code's record by an exact find in "civa"; none for a blank code or one not there. A
// read that failed is reported (operation 5, archive 9) and comes back failed: a code that could
// not be looked up is no unknown code.
VatCodeLookup findVatCode(const QString& code);

struct JournalTotals {
  Currency document; // Text6: every taxable amount and every VAT amount
  Currency taxable;  // xxTotImp
  Currency vat;      // xxTotIva
};
JournalTotals RecalcTotals(const JournalEntry& entry, int lineCount);

// The difference between the document's amount and its lines, rounded half up to the cent, as
// the "SBILANCIO" message shows it ("0,50"); nothing when they balance.
[[nodiscard]] std::optional<QString> balanceDifference(Currency documentTotal, Currency linesTotal);
inline const QString BalanceTitle = QStringLiteral("SBILANCIO");

// The typed number in the journal's five characters: zeros in front ("17" -> "00017"), or "2"
// and four characters on the separate sectional register ("17" -> "20017"). An empty number
// gives "00000" or "20000".
QString DocumentNumberKey(const QString& typed, bool sectional);

// A stored number back to the window's number field and sectional box: "20017" is 17 on the
// sectional register, "00017" an ordinary 17. An ordinary number from 20000 to 29999 shares its
// form with the sectional ones and so reopens as sectional: its key is the same either way.
struct TypedDocumentNumber {
  QString number;
  bool sectional = false;
  bool operator==(const TypedDocumentNumber&) const = default;
};
TypedDocumentNumber typedDocumentNumber(const QString& stored);

// The number the image capture files the document under: the stored form read as a number.
double imageDocumentNumber(const QString& stored);

// One check of a registration: when `fails` holds, the registration is refused with the
// check's message, style, title, beep and focus. A table of them is tried in order and the
// first failing one refuses.
struct EntryCheck {
  std::function<bool(const JournalEntry&)> fails;
  QString message;
  QString title = QStringLiteral("Errore");
  QString focus{};
  bool beep = true;
  int style = 48;

  Outcome refusal() const;
};
using EntryChecks = std::vector<EntryCheck>;

// "Non è stato inserito nessun imponibile" when none of the first `lineCount` lines has a
// taxable amount: told in a box alone, the focus left where it is.
EntryCheck noTaxableCheck(int lineCount);

// The first refusal of `checks`; nothing when every check passes.
[[nodiscard]] std::optional<Outcome> firstRefusal(const EntryChecks& checks, const JournalEntry& entry);

// The line tests of a family, line by line (all tests of line 0, then line 1 ...): five with
// accounts, three without. An amount counts when it is not 0, so a negative amount without its
// account or code is refused as a positive one is.
EntryChecks lineChecks(int lineCount, bool withAccounts);

// One check per amount field (the document's total when `withTotal`, then each line's taxable
// and VAT): a text that is no amount refuses the registration in its own field, before any
// check that reads the amounts, so such a text is never taken as 0.
EntryChecks unreadableAmountChecks(int lineCount, bool withTotal);

} // namespace zenfo
