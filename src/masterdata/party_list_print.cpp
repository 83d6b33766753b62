/*
 * Composes a text report of parties from one table of columns. Width, headings and lines each go
 * through that table in the same order with the same ticked boxes, which keeps headings above
 * their values. composePartyList prepares the fixed texts, lets the pager ask for a heading per
 * page, and feeds it one line per matching record.
 */
#include "masterdata/party_list_print.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/report/report_pager.h"
#include "masterdata/accounts_file.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr int MinimumRuleWidth = 70;

bool ticked(const std::vector<int>& boxes, int box) { return std::find(boxes.begin(), boxes.end(), box) != boxes.end(); }

// With width 6, "00184" gets one blank; a value of six characters or more also gets one, so
// neighbouring values never touch.
QString cell(const QString& value, int width) {
  return value.size() >= width ? value + QLatin1Char(' ') : value.leftJustified(width, QLatin1Char(' '));
}

} // namespace

const std::vector<PartyListColumn>& partyListColumns() {
  using R = AccountRecord;
  // The box number is the window's, not the position here: box 13 stands before box 10, so look
  // columns up by box. Widths leave room for a separating blank, as 12 for a VAT number of 11.
  static const std::vector<PartyListColumn> columns = {
      {0, "Ragione sociale", "Ragione sociale", 31, &R::AccountName},
      {1, "2° rigo ragione sociale", "", 31, &R::NameLine2},
      {2, "Indirizzo", "Indirizzo", 31, &R::Address},
      {3, "CAP", "CAP", 6, &R::PostCode},
      {4, "Città", "Città", 26, &R::City},
      {5, "Provincia", "", 3, &R::Province},
      {6, "Partita iva", "P. iva", 12, &R::VatNumber},
      {7, "Codice fiscale", "Codice fiscale", 17, &R::FiscalCode},
      {8, "Telefono", "Telefono", 25, &R::Phone},
      {9, "Fax", "Fax", 25, &R::Fax},
      {13, "Email", "Email", 41, &R::Email},
      {10, "Condizioni pagamento", "Pagamento", 31, &R::PaymentTerms},
  };
  return columns;
}

int partyListWidth(const std::vector<int>& boxes) {
  int width = 0;
  for (const PartyListColumn& c : partyListColumns())
    if (ticked(boxes, c.box)) width += c.width;
  return width;
}

QString partyListLine(const AccountRecord& record, const std::vector<int>& boxes) {
  QString line;
  for (const PartyListColumn& c : partyListColumns())
    if (ticked(boxes, c.box)) line += cell(record.*(c.field), c.width);
  return line;
}

QString partyListColumnHeading(const std::vector<int>& boxes) {
  // Headings are UTF-8 and are decoded before padding, so "Città" counts as five characters.
  QString line;
  for (const PartyListColumn& c : partyListColumns())
    if (ticked(boxes, c.box)) line += cell(QString::fromUtf8(c.heading), c.width);
  return line;
}

QString partyListRule(int width) { return QString(std::max(width, MinimumRuleWidth), QChar(0x00AF)); }

QString partyListPageHeading(const QString& date, PartyKind kind, int width, int page) {
  const int ruleWidth = std::max(width, MinimumRuleWidth);
  const QString title = kind == PartyKind::Customer ? QStringLiteral("STAMPA CLIENTI") : QStringLiteral("STAMPA FORNITORI");
  // The 56 is the rest of a customer heading with a one-digit page: 6 + 10 + 20 + 14 before the
  // gap, 5 + 1 after it. At width 70 the gap is 14 and the line ends level with the rule. The
  // minimum width keeps the gap positive.
  return QStringLiteral("Data: ") + date + QString(20, u' ') + title + QString(ruleWidth - 56, u' ') +
         QStringLiteral("Pag. ") + QString::number(page);
}

std::optional<ReportLines> composePartyList(PartyKind kind, const std::vector<int>& boxes) {
  Hourglass busy;
  const int width = partyListWidth(boxes);
  const QString date = currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const QString companyName = CompanyReadRecord.CompanyName;
  const QString rule = partyListRule(width);
  const QString columnHeading = partyListColumnHeading(boxes);
  ReportLines lines;
  ReportPager pager(
      lines,
      [&](int page) {
        return QStringList{rule, partyListPageHeading(date, kind, width, page), companyName, rule, columnHeading};
      },
      rule);
  pager.begin();
  const QString code = partyKindCode(kind);
  const bool whole = walkAccountsByName([&](const QString&, const AccountRecord& record) {
    // The name order mixes all kinds of account, so other kinds are skipped and the walk goes on.
    if (record.AccountType == code) pager.printLine(partyListLine(record, boxes));
    return true;
  });
  // A partial list is dropped rather than returned as if complete.
  if (!whole) return std::nullopt;
  pager.finish();
  lines.PrintReportLine(QStringLiteral(" "));
  return lines;
}

} // namespace zenfo
