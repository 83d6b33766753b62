// The journal windows' tests: the chart and coding tables' fixture with a small chart for sales
// (revenue accounts, a customer without payment terms and one with two instalments), the
// counters "iv" at 41 and "dati" at 7, and an earlier invoice 18 in the journal.
#pragma once

#include "common/ui/forms/form.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "journals/journal_entry.h"
#include "common/forms/outcome.h"
#include "journals/journal_registration.h"
#include "masterdata/masterdata_fixture.h"
#include "support/message_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace zenfo::test {

class JournalTest : public MasterdataTest {
 protected:
  void SetUp() override;

  static void setCounter(const std::string& name, int32_t value);
  // In a child process standing for another workstation: its own connections to the files a
  // registration reads (the parent's are never used across the fork); it exits 90 when one
  // does not open.
  static void reopenInChild();
  // A customer ("c") or supplier ("f") with its payment terms.
  static void putParty(const QString& key, const QString& name, const QString& terms, const QString& kind = "c");
  // A record put straight into a data file, as another window or workstation would have.
  static void putRecord(std::string_view prefix, const std::string& key, const isam::Record& values);
  // "Rossi Spa" invoice 17 of 05/05/2016 registered on 10/05/2016: "Fitti attivi" 100 + 22% and
  // "Ricavi vendite" 50 + 10%, 177 in all.
  static JournalEntry invoice();
  // What a registration may touch: "iv", "tt", "sd", "nx" and the counters, one line each.
  static std::vector<std::string> books();
  // The lines of an expected dump in expected/.
  static std::vector<std::string> expectedBooks(const QString& name);
  // A field typed as the operator would: entered, emptied (the date fields keep their preset),
  // typed into and left.
  static void type(Form& w, const QString& field, const QString& text);
  static void typeLine(Form& w, int line, const QString& account, const QString& taxable, const QString& code);
  // Opens the revision window W on `number` as the registration review does, and hands it to
  // `action`.
  template <typename W>
  void revise(const QString& number, std::function<void(Form&)> action) {
    LookupText = number;
    modals.expect(W::WindowName, std::move(action));
    openWindow(W::WindowName, [] { return new W; }, OpenMode::Modal);
    EXPECT_TRUE(modals.allUsed());
  }
};

// The lines of `now` that `before` did not hold: what a registration added to the books.
std::vector<std::string> addedLines(const std::vector<std::string>& before, const std::vector<std::string>& now);

// One case of a table of refusals: a change to a registrable entry, and the refusal it meets.
struct RefusalCase {
  const char* what;
  std::function<void(JournalEntry&)> change;
  QString message;
  QString title;
  QString focus;
};

// A table of refusals: each case's change applied to a fresh entry, the registration refused with
// the case's message, title, focus (and beep, when the case names one), and the books read
// by `books` exactly as they were before the first case.
template <typename Cases, typename MakeEntry, typename Register, typename Books>
void expectRefusalsWriteNothing(const Cases& cases, MakeEntry makeEntry, Register registerEntry, Books books) {
  const std::vector<std::string> before = books();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto entry = makeEntry();
    c.change(entry);
    JournalRegistration done;
    const Outcome outcome = [&] {
      if constexpr (std::is_invocable_v<Register&, decltype(entry)&, JournalRegistration&>)
        return registerEntry(entry, done);
      else
        return registerEntry(entry);
    }();
    ASSERT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.title, c.title);
    EXPECT_EQ(outcome.focus, c.focus);
    if constexpr (requires { c.beep; }) {
      EXPECT_EQ(outcome.beep, c.beep);
    }
    EXPECT_EQ(books(), before);
  }
}

// Runs `attempt` (returning its Outcome) on a disk that fills after 0, 1, 2 ... writes until it
// succeeds: each failed attempt fails, says so, and leaves what `books` reads as it was.
template <typename Attempt, typename Books>
void expectFullDiskLeavesNothing(MessageScript& messages, Attempt attempt, Books books) {
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    const auto before = books();
    messages.clear();
    isam::setDiskFullAfterWrites(writes);
    const Outcome outcome = attempt();
    isam::setDiskFullFault(false);
    if (outcome.done()) return;
    ASSERT_TRUE(outcome.failed());
    EXPECT_FALSE(messages.shown().empty());
    ASSERT_EQ(books(), before);
    ASSERT_LT(writes, 500);
  }
}

} // namespace zenfo::test
