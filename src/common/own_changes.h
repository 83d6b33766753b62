// A window that read a record, let the operator change it and writes it back shares that record
// with every other workstation: what it writes is what it changed, laid over the record as it
// stands when the write is made, and a record saved elsewhere since the window read it is told
// and the operator asked before anything is written. Nothing another workstation saved is lost
// in silence.
//
//   return saveOverChangesElsewhere(loaded, what, [&](const Rows& base) -> SaveAttempt<Rows> {
//     ... begin the unit, read the record again inside it
//     if (now != base) return {std::nullopt, now};   // rolled back; the operator is asked
//     ... write withOwnChanges(loaded, typed, now), commit
//     return {Outcome::success(), {}};
//   });
#pragma once

#include "common/forms/outcome.h"

#include <QString>

#include <optional>
#include <utility>

namespace zenfo {

// `stored` with every member named in which `typed` differs from `loaded` taken from `typed`:
// the window's own changes over the record as it stands now.
template <class T, class... Members>
T withOwnChanges(const T& loaded, const T& typed, T stored, Members... members) {
  ((typed.*members != loaded.*members ? void(stored.*members = typed.*members) : void()), ...);
  return stored;
}

// The same over every field of a data-file record, value by value in template order.
template <class R>
R withOwnRecordChanges(const R& loaded, const R& typed, const R& stored) {
  const auto before = loaded.toRecord();
  const auto after = typed.toRecord();
  auto now = stored.toRecord();
  for (std::size_t i = 0; i < now.size() && i < before.size() && i < after.size(); ++i)
    if (after[i] != before[i]) now[i] = after[i];
  R merged = stored;
  return R::fromRecord(now, merged) ? merged : typed;
}

template <class R>
bool sameRecordValues(const R& a, const R& b) {
  return a.toRecord() == b.toRecord();
}

// Asked with no unit open when `what` (a feminine subject: "La tabella dei codici iva", "La
// scheda di Verdi Spa") was saved elsewhere since this window read it: "SI" writes this
// window's changes over the record as it now stands, the other workstation's changes to what
// was left alone here staying; "NO" (preset) writes nothing.
bool confirmSaveOverChangesElsewhere(const QString& what);

// One try of a save: finished (written, refused or failed), or found the record holding `now`,
// unlike the state the operator last accepted, and wrote nothing.
template <class State>
struct SaveAttempt {
  std::optional<Outcome> outcome;
  State now{};
};

// Runs `attempt(base)` from `loaded` on: each time it finds the record changed, the operator is
// asked, and the next try takes what was found as its base; "NO" ends the save with nothing
// written and the window keeping what was typed (a refusal without a box or a beep).
template <class State, class Attempt>
Outcome saveOverChangesElsewhere(const State& loaded, const QString& what, Attempt attempt) {
  State base = loaded;
  for (;;) {
    SaveAttempt<State> tried = attempt(std::as_const(base));
    if (tried.outcome) return *std::move(tried.outcome);
    if (!confirmSaveOverChangesElsewhere(what)) {
      Outcome kept = Outcome::refusal({}, {});
      kept.beep = false;
      return kept;
    }
    base = std::move(tried.now);
  }
}

} // namespace zenfo
