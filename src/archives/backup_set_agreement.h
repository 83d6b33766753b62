// What the data files of one company-year restored together must agree on, so that a set that
// was never the books at one moment (files copied one by one while another workstation
// registered, or a crafted archive) is refused before anything in place changes. A check of a
// set may rely only on what every state the program writes keeps, and the program writes its
// counters in these ways:
//
// - a record counter of "pr" numbers the keys of the files it stands for ("iv" of the three VAT
//   journals, "dati" of the typed lines "tt", "scaclird" and "scafornrd" of the due dates "sd"
//   and "sf"): every key of those files is taken from it under its lock, inside the unit that
//   writes the record or before it (a number taken and not used is only a gap), and nothing
//   lowers it. Registering, revising or deleting a registration, entering, paying or changing a
//   due date, freeing a protocol (the protocols move, the keys stay) and printing a register
//   either take their keys from it or leave it and the keys alone; opening a year writes a new "pr" beside new, empty files, published all or none;
//   duplicating a company copies "pr" after the files it numbers, and a counter only grows
//   meanwhile; carried-over due dates take new numbers. So each of these counters stands at or
//   above the highest key of its files in every state the program writes, and one behind would
//   hand out a number the books hold already: the check relies on this relation.
// - "prot1" (and the other protocol, register and page counters, "regiv1", "regia1"...) are set
//   by hand ("Progressivi contabili" stores any number) or left behind on purpose (freeing a
//   protocol moves the protocols up and leaves "prot1"; the purchase windows propose the first
//   protocol no line holds): no relation of theirs with the journals holds, and none is checked.
// - "conto", "ba", "mcc", "mra" and the rest number files whose keys the operator may type or
//   that live outside the year: nothing is checked of them either.
//
// Due dates are not matched with the journals' documents: a due date typed by hand stands for a
// document the journals need not hold, and nothing in its record tells it apart from one whose
// registration was torn, so such a check would refuse genuine backups.
//
// The set checked is the set as it will stand after the restore: the files of the archive, and
// beside them the files of the same company-year that the restore leaves in place. A
// company-year without "pr" in either has no counters to compare.
#pragma once

#include "isam/isam.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zenfo {

struct SetDisagreement {
  QString entry;  // the disk name of the file that does not agree (or that cannot be read)
  QString reason; // in Italian, to follow "I file del backup non sono una copia di un solo momento degli archivi: "
  isam::Status unread = isam::Ok; // a file extracted from the archive that could not be read through: why
};

// The first disagreement among the data files `diskNames` extracted into `folder`, together with
// the data files of the same company-years in `keptFolder` that are not among them (the ones a
// restore there leaves in place); nothing when they agree. A file among them that cannot be
// opened or read through is one too: what it holds is not known to agree.
[[nodiscard]] std::optional<SetDisagreement> firstSetDisagreement(const QStringList& diskNames, const QString& folder,
                                                    const QString& keptFolder);

} // namespace zenfo
