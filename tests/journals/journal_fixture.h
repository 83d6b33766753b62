// The journal windows' tests: the chart and coding tables' fixture with a small chart for sales
// (revenue accounts, a customer without payment terms and one with two instalments), the
// counters "iv" at 41 and "dati" at 7, and an earlier invoice 18 in the journal.
#pragma once

#include "common/forms/form.h"
#include "journals/journal_entry.h"
#include "common/forms/outcome.h"
#include "journals/journal_registration.h"
#include "isam/isam.h"
#include "masterdata/masterdata_fixture.h"
#include "support/message_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/types.h>
#include <type_traits>
#include <vector>

namespace zenfo::test {

class JournalTest : public MasterdataTest {
 protected:
  void SetUp() override;

  static void setCounter(const std::string& name, int32_t value);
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

  // In a child process, as another workstation: its own connections to the files a registration
  // reads ("pr", "pc", "civa"); the child exits with 90 when one does not open.
  static void reopenInChild();
  // A child's exit code; -1 when it did not exit.
  static int exitCode(pid_t pid);
};

// The lines of `now` that `before` did not hold: what a registration added to the books.
std::vector<std::string> addedLines(const std::vector<std::string>& before, const std::vector<std::string>& now);

// One row of a table of refusals: the change to a fresh entry and what the operator meets.
template <typename Entry>
struct RefusalCase {
  const char* what;
  std::function<void(Entry&)> change;
  QString message;
  QString title;
  QString focus;
  bool beep = true;
};

// One row of a table of registrations: the change to a fresh entry and the expected file of
// what the registration adds.
template <typename Entry>
struct RegistrationCase {
  const char* what;
  std::function<void(Entry&)> change;
  const char* expected;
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
    if constexpr (requires { c.beep; }) EXPECT_EQ(outcome.beep, c.beep);
    EXPECT_EQ(books(), before);
  }
}

// Registers again and again with the disk full after 0, 1, 2 ... writes, until the registration
// gets through: every failure is told and leaves the books read by `books` as they were. The
// number of writes the registration took.
template <typename Register, typename Books>
int expectFailedWritesLeaveNothing(Register registerOnce, Books books, MessageScript& messages) {
  const std::vector<std::string> before = books();
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    messages.clear();
    isam::setDiskFullAfterWrites(writes);
    const Outcome outcome = registerOnce();
    isam::setDiskFullFault(false);
    if (outcome.done()) {
      EXPECT_GT(writes, 0);
      return writes;
    }
    EXPECT_TRUE(outcome.failed());
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_EQ(books(), before);
    if (::testing::Test::HasFailure() || writes >= 500) return writes;
  }
}

} // namespace zenfo::test
