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

#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zenfo {

namespace own_changes_detail {

// Converts to any member's type, to count an aggregate's members by how many it takes.
struct AnyMember {
  template <class U>
  operator U() const;
};

template <class T, class... Given>
constexpr std::size_t memberCount() {
  if constexpr (requires { T{Given{}..., AnyMember{}}; })
    return memberCount<T, Given..., AnyMember>();
  else
    return sizeof...(Given);
}

inline constexpr std::size_t MostMembers = 12;

// References to every member of `value`, in declaration order. The count and the binding must
// agree, or this does not compile: a member is never passed over.
template <class T>
auto membersOf(T& value) {
  using Plain = std::remove_const_t<T>;
  static_assert(std::is_aggregate_v<Plain>, "own changes are taken member by member of a plain struct");
  constexpr std::size_t n = memberCount<Plain>();
  static_assert(n >= 1 && n <= MostMembers, "a struct of more members needs another binding below");
  if constexpr (n == 1) {
    auto& [a] = value;
    return std::tie(a);
  } else if constexpr (n == 2) {
    auto& [a, b] = value;
    return std::tie(a, b);
  } else if constexpr (n == 3) {
    auto& [a, b, c] = value;
    return std::tie(a, b, c);
  } else if constexpr (n == 4) {
    auto& [a, b, c, d] = value;
    return std::tie(a, b, c, d);
  } else if constexpr (n == 5) {
    auto& [a, b, c, d, e] = value;
    return std::tie(a, b, c, d, e);
  } else if constexpr (n == 6) {
    auto& [a, b, c, d, e, f] = value;
    return std::tie(a, b, c, d, e, f);
  } else if constexpr (n == 7) {
    auto& [a, b, c, d, e, f, g] = value;
    return std::tie(a, b, c, d, e, f, g);
  } else if constexpr (n == 8) {
    auto& [a, b, c, d, e, f, g, h] = value;
    return std::tie(a, b, c, d, e, f, g, h);
  } else if constexpr (n == 9) {
    auto& [a, b, c, d, e, f, g, h, i] = value;
    return std::tie(a, b, c, d, e, f, g, h, i);
  } else if constexpr (n == 10) {
    auto& [a, b, c, d, e, f, g, h, i, j] = value;
    return std::tie(a, b, c, d, e, f, g, h, i, j);
  } else if constexpr (n == 11) {
    auto& [a, b, c, d, e, f, g, h, i, j, k] = value;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k);
  } else {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l] = value;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k, l);
  }
}

} // namespace own_changes_detail

// `stored` with every member in which `typed` differs from `loaded` taken from `typed`: the
// window's own changes over the record as it stands now. The members are those of the struct
// itself, so one added to it later is merged as the others are.
template <class T>
T withOwnChanges(const T& loaded, const T& typed, T stored) {
  const auto before = own_changes_detail::membersOf(loaded);
  const auto after = own_changes_detail::membersOf(typed);
  auto now = own_changes_detail::membersOf(stored);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((std::get<I>(after) != std::get<I>(before) ? void(std::get<I>(now) = std::get<I>(after)) : void()), ...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(now)>>{});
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
