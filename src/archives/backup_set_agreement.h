// What the data files of one company-year restored together must agree on, so that a set that
// was never the books at one moment (files copied one by one while another workstation
// registered, or a crafted archive) is refused before anything in place changes:
//
// - every record counter of "pr" at or above the highest key of the files it numbers ("iv" of
//   the three VAT journals, "dati" of the typed lines "tt", "scaclird" and "scafornrd" of the
//   due dates "sd" and "sf"), and "prot1" at or above the highest protocol of "ia": a counter
//   behind would hand out a number the books hold already, and a protocol would be missing
//   from the purchase register.
//
// Due dates are not matched with the journals' documents: a due date typed by hand stands for a
// document the journals need not hold, and nothing in its record tells it apart from one whose
// registration was torn, so such a check would refuse genuine backups.
//
// Only the files the set holds are compared: a company-year without "pr" has no counters to
// compare.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zenfo {

struct SetDisagreement {
  QString entry;  // the disk name of the file that does not agree
  QString reason; // in Italian, to follow "I file del backup non sono una copia di un solo momento degli archivi: "
};

// The first disagreement among the data files `diskNames` extracted into `folder`; nothing when
// they agree. A file among them that cannot be read through is one too: what it holds is not
// known to agree.
std::optional<SetDisagreement> firstSetDisagreement(const QStringList& diskNames, const QString& folder);

} // namespace zenfo
