// Sales invoices registered against failing disks, killed processes and other workstations.
#include "journals/journal_fixture.h"

#include "common/data_file_dump.h"
#include "common/globals.h"
#include "journals/journal_registration.h"

#include <csignal>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

// These tests check that a sales invoice ends up in the books whole or not at all, and once only,
// when the disk fills, a process is killed or two processes register together. Forked children
// play the other workstations and report through their exit codes. The parent waits for each child
// before it dumps the journal, typed-line and due-date files, splits their lines at the bars and
// compares keys, counts and counters. Empty fields are kept in the split, so positions stay fixed.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
    fields.push_back(line.substr(start, bar - start));
  fields.push_back(line.substr(start));
  return fields;
}

// Positions in a dumped "iv" line (the key first).
constexpr size_t DocumentNumberAt = 2;
constexpr size_t RegistrationNumberAt = 14;

class SalesInvoiceDurability : public JournalTest {
 protected:
  static JournalEntry numbered(int number) {
    JournalEntry e = invoice();
    e.documentNumber = QString::number(number);
    return e;
  }
  // Registers the invoices in a child; its exit code: how many were refused, 99 on a failure.
  static pid_t registerInChild(std::vector<int> numbers, const JournalProfile& profile = salesInvoiceProfile()) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child starts with copies of the parent's open files, so it reopens the books before
    // registering, to act as a process of its own.
    reopenInChild();
    int refused = 0;
    for (int number : numbers) {
      JournalRegistration done;
      const Outcome outcome = registerJournalDocument(profile, numbered(number), done);
      if (outcome.failed()) ::_exit(99);
      if (outcome.refused()) ++refused;
    }
    ::_exit(refused);
  }
  // A child ended by a signal gives -1. Where each child registers one number, a sum of 1
  // therefore means one success and one refusal: a crash beside a refusal gives 0, and a failure
  // beside a success gives 99.
  static int exitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  // The journal's lines by registration number, with their keys as numbers.
  static std::map<std::string, std::vector<int>> journalKeys() {
    std::map<std::string, std::vector<int>> keys;
    for (const std::string& line : dumpDataFile(dataFileName("iv"))) {
      const std::vector<std::string> fields = fieldsOf(line);
      keys[fields[RegistrationNumberAt]].push_back(std::stoi(fields[0]));
    }
    return keys;
  }
  // How many records of each file belong to the invoice: journal lines by its number, typed
  // lines by its registration, due dates by the document number they carry.
  static std::map<std::string, int> partsOf(const std::string& documentKey, const std::string& registration) {
    // An entry appears only on a match, so an invoice with no records gives an empty map rather
    // than zeros.
    std::map<std::string, int> parts;
    for (const std::string& line : dumpDataFile(dataFileName("iv")))
      if (fieldsOf(line)[DocumentNumberAt] == documentKey) ++parts["iv"];
    for (const std::string& line : dumpDataFile(dataFileName("tt")))
      if (fieldsOf(line)[1] == registration) ++parts["tt"];
    for (const std::string& line : dumpDataFile(dataFileName("sd")))
      if (fieldsOf(line)[1] == documentKey) ++parts["sd"];
    return parts;
  }
};

TEST_F(SalesInvoiceDurability, AFailedWriteAnywhereLeavesNoPartOfTheInvoice) {
  const std::vector<std::string> before = books();
  // Each pass lets one more write through before the disk is full, so the failure moves through
  // the whole registration until one completes. The fault is lifted before any assertion can leave
  // the test with it still set.
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    messages.clear();
    isam::setDiskFullAfterWrites(writes);
    JournalRegistration done;
    const Outcome outcome = RegisterSalesInvoice(invoice(), done);
    isam::setDiskFullFault(false);
    if (outcome.done()) {
      EXPECT_GT(writes, 0);
      break;
    }
    ASSERT_TRUE(outcome.failed());
    EXPECT_FALSE(messages.shown().empty());
    ASSERT_EQ(books(), before);
    // Ends the test if the registration never completes, however many writes are allowed.
    ASSERT_LT(writes, 500);
  }
  // The failed attempts must have used up no numbers either, or these books would differ from
  // those of a first registration.
  EXPECT_EQ(books(), expectedBooks("registered_invoice.txt"));
}

TEST_F(SalesInvoiceDurability, TwoWorkstationsRegisteringOneNumberWriteItOnce) {
  const pid_t first = registerInChild({17});
  const pid_t second = registerInChild({17});
  const int refusals = exitCode(first) + exitCode(second);
  // Either child may win, so only the sum is fixed.
  EXPECT_EQ(refusals, 1);
  const std::map<std::string, std::vector<int>> keys = journalKeys();
  ASSERT_EQ(keys.size(), 2u);  // the earlier invoice 18 and this one
  EXPECT_EQ(keys.at("00000042"), (std::vector<int>{43, 44}));
  EXPECT_EQ(counter("iv"), 44);
  EXPECT_EQ(counter("dati"), 9);
  EXPECT_EQ(dumpDataFile(dataFileName("sd")).size(), 2u);
}

TEST_F(SalesInvoiceDurability, ACreditNoteAndAnInvoiceOfOneNumberAtOnceWriteOneOfThem) {
  const pid_t first = registerInChild({17}, creditNoteProfile());
  const pid_t second = registerInChild({17});
  EXPECT_EQ(exitCode(first) + exitCode(second), 1);
  const std::map<std::string, std::vector<int>> keys = journalKeys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys.at("00000042"), (std::vector<int>{43, 44}));
  EXPECT_EQ(counter("iv"), 44);
}

TEST_F(SalesInvoiceDurability, EachRegistrationsLinesFollowItsOwnNumber) {
  constexpr int PerProcess = 8;
  std::vector<int> a, b;
  // The ranges 100 to 107 and 200 to 207 do not overlap, so no registration may be refused as a
  // duplicate.
  for (int n = 0; n < PerProcess; ++n) {
    a.push_back(100 + n);
    b.push_back(200 + n);
  }
  const pid_t first = registerInChild(a);
  const pid_t second = registerInChild(b);
  EXPECT_EQ(exitCode(first), 0);
  EXPECT_EQ(exitCode(second), 0);
  std::map<std::string, std::vector<int>> keys = journalKeys();
  keys.erase("00000001");
  ASSERT_EQ(keys.size(), size_t(2 * PerProcess));
  for (const auto& [registration, lines] : keys) {
    const int number = std::stoi(registration);
    // A number taken by the other process between a registration and its lines would break this
    // run of three.
    EXPECT_EQ(lines, (std::vector<int>{number + 1, number + 2})) << registration;
  }
  // Sixteen invoices take three numbers each: 41 + 48 = 89.
  EXPECT_EQ(counter("iv"), 41 + 3 * 2 * PerProcess);
}

TEST_F(SalesInvoiceDurability, AProcessKilledWhileRegisteringLeavesEachInvoiceWholeOrAbsent) {
  constexpr int Runs = 12;
  for (int run = 0; run < Runs; ++run) {
    SCOPED_TRACE(run);
    // A fresh number each run keeps an earlier run's invoice from being counted as this one's.
    const int number = 300 + run;
    const pid_t child = ::fork();
    if (child == 0) {
      reopenInChild();
      JournalRegistration done;
      ::_exit(RegisterSalesInvoice(numbered(number), done).done() ? 0 : 1);
    }
    ::usleep(useconds_t(2000 + (run * 7919) % 40000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A registration that ended before the kill was made, not refused.
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    const std::string key = DocumentNumberKey(QString::number(number), false).toStdString();
    std::string registration;
    for (const std::string& line : dumpDataFile(dataFileName("iv")))
      if (fieldsOf(line)[DocumentNumberAt] == key) registration = fieldsOf(line)[RegistrationNumberAt];
    const std::map<std::string, int> parts = partsOf(key, registration);
    if (registration.empty()) {
      EXPECT_TRUE(parts.empty());
    } else {
      EXPECT_EQ(parts.at("iv"), 2);
      EXPECT_EQ(parts.at("tt"), 2);
      EXPECT_EQ(parts.at("sd"), 2);
    }
    // Nor is any part of an earlier run's invoice left over.
    const size_t journalLines = dumpDataFile(dataFileName("iv")).size() - 1;
    // The earlier invoice accounts for the one line taken off; every other has two records in each
    // file. Comparing totals also finds typed lines left without a journal line, which the search
    // by registration cannot reach.
    EXPECT_EQ(dumpDataFile(dataFileName("tt")).size(), journalLines);
    EXPECT_EQ(dumpDataFile(dataFileName("sd")).size(), journalLines);
  }
}

} // namespace
} // namespace zenfo::test
