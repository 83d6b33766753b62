/*
 * Lays out journal lines by comparing each one's document with the previous line's, which is
 * remembered from call to call, so lines must come in register order.
 */
#include "vat/register_line_flow.h"

#include "vat/register_columns.h"
#include "common/report/print_columns.h"

namespace zenfo {

RegisterLineStep RegisterLineFlow::print(RegisterPages& pages, const RegisterLine& line) {
  RegisterLineStep step;
  const QString partyLine = QString(6, u' ') + leftColumn(line.name, 30) + line.amounts;
  if (!previous_.isEmpty() && previous_ != line.document) pages.print(dashRule(ruleLength_));
  if (!line.outsideVat && line.document != previous_) {
    pages.print(line.entry);
    pages.print(partyLine);
  } else if (!line.outsideVat) {
    pages.print(QString(36, u' ') + line.amounts);
    step.numbered = false;
  } else {
    pages.print(line.entry);
    pages.print(partyLine);
    pages.print(dashRule(ruleLength_));
  }
  const int64_t current = int64_t(leadingNumber(line.document));
  const int64_t previous = int64_t(leadingNumber(previous_));
  // After 5, document 6 is no gap, 8 gives {5, 8} and 3 gives {5, 3}. The initial "0" keeps the
  // first document from counting as one.
  if (current != 0 && previous > 0 && line.document != previous_ && previous + 1 != current) step.gap = NumberGap{previous, current};
  previous_ = line.document;
  return step;
}

} // namespace zenfo
