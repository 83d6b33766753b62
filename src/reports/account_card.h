// The account card: every line of the working year's purchase, sales and receipts journals whose
// counterpart account is one account of the chart, registered within a range of dates, in date
// order, with the document data, the party or causale, the line's amount and a final total.
#pragma once

#include "common/currency.h"
#include "common/report/report_lines.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zenfo {

struct CardLine {
  QString LineDateKey;         // registration date "yyyymmdd"
  QString LineProtocol;        // purchases only, as stored
  QString LineDocumentDate;    // as the journal stores it; empty for receipts
  QString LineDocumentNumber;  // empty for receipts
  QString LineDescription;     // the party's name, else the line's causale or description
  Currency LineAmount;         // taxable amount plus the amount outside VAT, never the VAT
  // Where the line stands in its journal's date index, so that one day's lines keep the
  // journals' orders: purchases by protocol, sales by document number, receipts as registered.
  int journalRank = 0;
  QString indexOrder{};
  bool operator==(const CardLine&) const = default;
};

struct CardRequest {
  QString accountKey;  // five digits
  QString from;        // "dd/mm/yyyy", both included
  QString to;
};

// The account's lines of the three journals within the range, in the order gathered (purchases,
// sales, receipts, each in its date index's order). A journal that is closed is opened and
// closed again here, one that is open is left open; "pc" must be open (the parties' names are
// read from it). None when a journal could not be read whole (reported).
[[nodiscard]] std::optional<std::vector<CardLine>> gatherCardLines(const CardRequest& request);

// Stable by registration date: within one date, purchases (by protocol), then sales (by
// document number), then receipts.
void SortCardLines(std::vector<CardLine>& lines);

QString cardRuleLine();  // 95 macrons (U+00AF)
// The five heading lines: rule, "Data: " with `date`, "SCHEDA CONTABILE: " and the account's name
// after 26 blanks, the company's name, rule, column heading.
QStringList cardHeadingLines(const QString& date, const QString& accountName, const QString& companyName);
// A card line of 90 columns: date, protocol without leading zeros right-aligned in 6, document
// date in 10, document number in 16, description in 31 (cut), amount right-aligned in 13 (never
// cut: a wider amount widens the line).
QString cardLineText(const CardLine& line);
QString cardTotalLine(Currency total);

struct CardPrint {
  CardRequest request;
  QString accountName;
};

// Gathers and sorts the card and gives its printed lines, for the window to print: the heading,
// one line per card line with a page break when the counter passes LinesPerPage, an empty line
// and "Totale: ". None when the card could not be read whole (reported).
[[nodiscard]] std::optional<ReportLines> composeAccountCard(const CardPrint& print);

} // namespace zenfo
