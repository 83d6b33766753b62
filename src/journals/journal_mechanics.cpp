/*
 * Turns the texts of a typed journal entry into amounts, line VAT, totals, document number keys
 * and refusals; apart from the VAT code look-up, the results depend on the arguments alone.
 * Amounts all pass through one parser that keeps "blank" apart from "unreadable", while the
 * figures built on it take both as 0, so the unreadable texts have to be refused by a check of
 * their own. A line's VAT runs from the look-up of its code, through the choice of a kind, to the
 * text its field takes. The registration checks are built as tables of predicates that keep no
 * entry, and are then tried in order against one.
 */
#include "journals/journal_mechanics.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/working_context.h"
#include "masterdata/vat_code_table.h"

namespace zenfo {

namespace {

// Where a line's VAT code that could not be looked up is reported.
constexpr int16_t LineVatCodeReadPosition = 2161;

} // namespace

std::optional<Currency> amountOfText(const QString& text) {
  if (text.trimmed().isEmpty()) return Currency();
  Currency value;
  if (!parseAmount(text, value)) return std::nullopt;
  return value;
}

// Only read once unreadableAmountCheck has let the entry through, or while the operator is still
// typing: a text that is no amount never reaches a stored figure through these.
Currency JournalLine::taxable() const { return amountOfText(taxableText).value_or(Currency()); }
Currency JournalLine::vat() const { return amountOfText(vatText).value_or(Currency()); }
Currency JournalEntry::total() const { return amountOfText(totalText).value_or(Currency()); }

// The returned checks outlive this call, so each predicate holds its text getter by value, and the
// getter its own copy of the line index; only the message is captured by reference, and it is
// copied into each check while the table is built. The total comes first, then taxable and VAT
// line by line, so the first unreadable field in that order is the one that gets the focus.
EntryChecks unreadableAmountChecks(int lineCount, bool withTotal) {
  const QString message = QStringLiteral("L'importo inserito non è valido");
  auto check = [&message](auto text, const QString& field) {
    return EntryCheck{[text](const JournalEntry& e) { return !amountOfText(text(e)).has_value(); }, message,
                      QStringLiteral("Errore"), field};
  };
  EntryChecks checks;
  if (withTotal) checks.push_back(check([](const JournalEntry& e) { return e.totalText; }, QStringLiteral("Text6")));
  for (int i = 0; i < lineCount && i < MaxJournalLines; ++i) {
    checks.push_back(check([i](const JournalEntry& e) { return e.lines[i].taxableText; },
                           QStringLiteral("imponibile(%1)").arg(i)));
    checks.push_back(check([i](const JournalEntry& e) { return e.lines[i].vatText; },
                           QStringLiteral("importoiva(%1)").arg(i)));
  }
  return checks;
}

// An empty string and no value mean different things here: the first clears the VAT field, the
// second tells the caller not to touch it. A computed VAT of 0 clears the field, whereas a blank
// code writes a formatted zero.
std::optional<QString> LineVat::vatText() const {
  switch (kind) {
    case Blank: return formatAmount(Currency());
    case ZeroRate: return QString();
    case Computed: return vat.isZero() ? QString() : formatAmount(vat);
    case Unknown:
    case Refused:
    case Unread: break;
  }
  return std::nullopt;
}

QString unknownVatCodeMessage(const QString& code) {
  return QStringLiteral("Il codice iva \"%1\" non è nella tabella dei codici iva").arg(code);
}

// The order of the tests decides the kind. A blank code leaves before the record is looked at, so
// it is never reported as unknown, and everything past the second test may rely on a record being
// there.
LineVat lineVatFor(const QString& code, const std::optional<VatCodeRecord>& found, Currency taxable,
                   JournalSide side) {
  LineVat result;
  if (code.trimmed().isEmpty()) return result;
  if (!found) {
    result.kind = LineVat::Unknown;
    result.refusal = unknownVatCodeMessage(code);
    return result;
  }
  // Tested before the rate, so on the sales side a non-deductible code is refused even when its
  // rate is 0. On the purchase side the notice is only set and the work goes on; if the rate is 0,
  // the code's description then replaces that notice.
  if (found->NonDeductiblePercent > 0) {
    if (side == JournalSide::Sales) {
      result.kind = LineVat::Refused;
      result.refusal =
          QStringLiteral("Il codice iva \"%1\" è di iva indetraibile: non si usa nelle vendite").arg(code);
      return result;
    }
    result.notice = QStringLiteral("Iva indetraibile");
  }
  if (Currency::fromDouble(found->VatRate).isZero()) {
    result.kind = LineVat::ZeroRate;
    result.notice = found->VatDescription;
    return result;
  }
  result.kind = LineVat::Computed;
  result.vat = lineVat(taxable, Currency::fromDouble(found->VatRate));
  return result;
}

// A failed read is reported here, once. The two callers turn it into an Unread result with no
// message of its own, so the operator is not told a second time and the code is not mistaken for
// an unknown one.
VatCodeLookup findVatCode(const QString& code) {
  if (code.trimmed().isEmpty()) return {};
  VatCodeLookup found = findVatCodeRecord(code);
  if (found.failed()) ReportArchiveError(found.status, OpRead, VatCodesArchive, LineVatCodeReadPosition);
  return found;
}

namespace {

LineVat unreadLineVat() {
  LineVat result;
  result.kind = LineVat::Unread;
  return result;
}

} // namespace

// The receipts follow the sales rule, so a non-deductible code is refused here too. The VAT first
// worked out on the gross amount is overwritten by the split: 122 gross at 22 percent gives 100
// net and 22 VAT. Reading the record's rate again relies on Computed being returned only when a
// record was found.
LineVat lineVatFromGross(const QString& code, const std::optional<VatCodeRecord>& found, Currency taxable,
                            bool grossAmounts) {
  LineVat result = lineVatFor(code, found, taxable, JournalSide::Sales);
  if (result.kind != LineVat::Computed || !grossAmounts) return result;
  const GrossSplit split = splitGross(taxable, Currency::fromDouble(found->VatRate));
  result.taxable = split.taxable;
  result.vat = split.vat;
  return result;
}

LineVat ExtractVatFromGross(const QString& code, Currency taxable, bool grossAmounts) {
  const VatCodeLookup found = findVatCode(code);
  return found.failed() ? unreadLineVat() : lineVatFromGross(code, found.record, taxable, grossAmounts);
}

LineVat ComputeLineVat(const QString& code, Currency taxable, JournalSide side) {
  const VatCodeLookup found = findVatCode(code);
  return found.failed() ? unreadLineVat() : lineVatFor(code, found.record, taxable, side);
}

// Adds up the lines only; the document total typed in the entry is not read. Lines of 100 + 22 and
// 50 + 11 give 150 taxable, 33 VAT and 183 for the document.
JournalTotals RecalcTotals(const JournalEntry& entry, int lineCount) {
  JournalTotals totals;
  for (int i = 0; i < lineCount && i < MaxJournalLines; ++i) {
    totals.taxable += entry.lines[i].taxable();
    totals.vat += entry.lines[i].vat();
  }
  totals.document = totals.taxable + totals.vat;
  return totals;
}

std::optional<QString> balanceDifference(Currency documentTotal, Currency linesTotal) {
  Currency d = documentTotal - linesTotal;
  // The sign goes before the rounding, so a document above its lines and one below them by the
  // same amount show the same figure. The zero test comes after it, so a difference of less than
  // half a cent counts as balanced.
  if (d.isNegative()) d = -d;
  d = roundToCentHalfUp(d);
  if (d.isZero()) return std::nullopt;
  return formatNumber(d, u"#0.00");
}

QString DocumentNumberKey(const QString& typed, bool sectional) {
  const int width = sectional ? 4 : 5;
  // The zero count is held at 0 or more, so a number already as long as the width, or longer, is
  // kept whole: nothing is cut off.
  const QString zeros = QString(std::max<qsizetype>(0, width - typed.size()), u'0');
  return (sectional ? QStringLiteral("2") : QString()) + zeros + typed;
}

// The register mark is taken off before the leading zeros: "20017" becomes "0017", then "17". The
// last digit always stays, so "00000", the key of an empty number, comes back as "0", which gives
// the same key again.
TypedDocumentNumber typedDocumentNumber(const QString& stored) {
  TypedDocumentNumber typed;
  QString digits = stored;
  if (stored.size() == 5 && stored.startsWith(u'2')) {
    typed.sectional = true;
    digits = stored.mid(1);
  }
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  typed.number = digits;
  return typed;
}

// Leading zeros vanish but the register mark stays in the value: "00017" gives 17 and "20017"
// gives 20017, so the two registers stay apart. An empty or non-numeric text gives 0.
double imageDocumentNumber(const QString& stored) {
  bool ok = false;
  const double value = stored.toDouble(&ok);
  return ok ? value : 0;
}

Outcome EntryCheck::refusal() const {
  Outcome outcome = Outcome::refusal(message, title, focus, style);
  outcome.beep = beep;
  return outcome;
}

// With a line count of 0 there is nothing to find, so the check refuses. A taxable amount that
// cannot be read counts as 0 here.
EntryCheck noTaxableCheck(int lineCount) {
  return {[lineCount](const JournalEntry& e) {
            return std::none_of(e.lines.begin(), e.lines.begin() + std::min(lineCount, MaxJournalLines),
                                [](const JournalLine& l) { return !l.taxable().isZero(); });
          },
          QStringLiteral("Non è stato inserito nessun imponibile"), QStringLiteral("Errore"), QString(), false};
}

std::optional<Outcome> firstRefusal(const EntryChecks& checks, const JournalEntry& entry) {
  for (const EntryCheck& check : checks)
    if (check.fails(entry)) return check.refusal();
  return std::nullopt;
}

// Order matters, because only the first failing check is shown: a taxable amount of 100 with
// neither account nor code is refused for the account first. The small predicates are copied into
// each check, carrying the line index with them.
EntryChecks lineChecks(int lineCount, bool withAccounts) {
  EntryChecks checks;
  for (int i = 0; i < lineCount && i < MaxJournalLines; ++i) {
    const QString n = QString::number(i);
    const QString account = QStringLiteral("controp(%1)").arg(n);
    const QString taxable = QStringLiteral("imponibile(%1)").arg(n);
    const QString code = QStringLiteral("codiva(%1)").arg(n);
    auto line = [i](const JournalEntry& e) -> const JournalLine& { return e.lines[i]; };
    // The account is tested untrimmed and the code trimmed, so an account of spaces counts as
    // filled in, while a code of spaces counts as missing.
    auto noAccount = [line](const JournalEntry& e) { return line(e).account.isEmpty(); };
    auto noCode = [line](const JournalEntry& e) { return line(e).vatCode.trimmed().isEmpty(); };
    auto hasTaxable = [line](const JournalEntry& e) { return !line(e).taxable().isZero(); };
    auto hasVat = [line](const JournalEntry& e) { return !line(e).vat().isZero(); };
    if (withAccounts) {
      checks.push_back({[=](const JournalEntry& e) { return !noAccount(e) && !hasTaxable(e); },
                        QStringLiteral("E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE"), QStringLiteral("Errore"), taxable});
      checks.push_back({[=](const JournalEntry& e) { return noAccount(e) && hasTaxable(e); },
                        QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO "), QStringLiteral("Errore"), account});
      checks.push_back({[=](const JournalEntry& e) { return hasTaxable(e) && noCode(e); },
                        QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA"), QStringLiteral("Errore"), code});
      checks.push_back({[=](const JournalEntry& e) { return hasVat(e) && noAccount(e); },
                        QStringLiteral("E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO"), QStringLiteral("Errore"), account});
      checks.push_back({[=](const JournalEntry& e) { return hasVat(e) && noCode(e); },
                        QStringLiteral("E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA"), QStringLiteral("Errore"), code});
    } else {
      checks.push_back({[=](const JournalEntry& e) { return !noCode(e) && !hasTaxable(e); },
                        QStringLiteral("NON E' STATO INSERITO L'IMPONIBILE"), QStringLiteral("Errore"), QString()});
      checks.push_back({[=](const JournalEntry& e) { return hasTaxable(e) && noCode(e); },
                        QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA"), QStringLiteral("Errore"), code});
      // Reached when the taxable amount is 0 and the code is blank: a VAT amount of 22 alone on
      // its line passes the two tests above and is refused here.
      checks.push_back({[=](const JournalEntry& e) { return hasVat(e) && noCode(e); },
                        QStringLiteral("E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA"), QStringLiteral("Errore"), code});
    }
  }
  return checks;
}

} // namespace zenfo
