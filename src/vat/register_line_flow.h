// How the sales and the purchase register lay out a month's journal lines, one document (one
// protocol) after another: a dashed rule where a document ends, the numbered entry line and the
// party's line for a document's first VAT line, the amounts alone under it for its further lines,
// which take no number, and an amount outside VAT as an entry of its own closed by a dashed rule.
// A document whose number does not follow the one before it is a gap.
#pragma once

#include "vat/register_page.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zenfo {

// A document number that does not follow the one before it.
struct NumberGap {
  int64_t previous = 0;
  int64_t current = 0;
  bool operator==(const NumberGap&) const = default;
};

// One journal line as the register shows it.
struct RegisterLine {
  QString document;  // the document number, or the protocol, the line belongs to
  QString entry;     // the numbered entry line
  QString name;      // the party's name, or the line's description
  QString amounts;   // the amounts' columns
  bool outsideVat;   // an amount outside VAT: an entry of its own
};

struct RegisterLineStep {
  bool numbered = true;            // false for a further line of the document, which takes no number
  std::optional<NumberGap> gap;    // the document's number skips from the one before it
};

class RegisterLineFlow {
 public:
  explicit RegisterLineFlow(int ruleLength) : ruleLength_(ruleLength) {}

  // Prints `line` after the lines printed before it; the page break, if due, is the caller's.
  RegisterLineStep print(RegisterPages& pages, const RegisterLine& line);

 private:
  int ruleLength_;
  QString previous_ = QStringLiteral("0");
};

} // namespace zenfo
