// Numbers from the counters of "pr": one at a time under the counter's lock, taken keys stepped
// over, the key width respected, and two workstations never handed the same number.
#include "common/counters.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/record_lock_wait.h"
#include "company_year_fixture.h"
#include "support/data_seeding.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <numeric>
#include <thread>
#include <utility>

namespace zenfo::test {
namespace {

class Counters : public CompanyYearTest {
protected:
  void TearDown() override {
    if (other) { EXPECT_EQ(datafiles::close(other), 0); }
  }
  // A second handle on "pr", standing for another workstation.
  void openOther() { openFileInto("pr", other); }
  int32_t other = 0;
};

TEST_F(Counters, KeysTakeTheFormOfTheirFile) {
  const struct {
    const char* counter;
    int32_t number;
    const char* key;
    int32_t maximum;
  } cases[] = {{"iv", 7, " 7", 9'999'999},          {"dati", 42, " 42", 9'999'999},
               {"scaclird", 7, "00000007", 99'999'999}, {"scafornrd", 42, "00000042", 99'999'999},
               {"mcc", 1, "00000001", 99'999'999},     {"mra", 123, "00000123", 99'999'999},
               {"conto", 50, "00050", 99'999},          {"ba", 3, "00003", 99'999},
               {"prot1", 12, "12", 2'147'483'647}};
  for (const auto& c : cases) {
    EXPECT_EQ(counterKey(c.counter, c.number), c.key) << c.counter;
    EXPECT_EQ(counterMaximum(c.counter), c.maximum) << c.counter;
  }
}

// "scaclird" at 41 while the book already holds 42 to 45: the window's insert under 42 meets a
// taken key, and the retry procedure goes on to 46 and hands that number back.
TEST_F(Counters, RetryProceduresStepOverTakenKeys) {
  const struct {
    const char* counter;
    const char* target;
    DueBook book;
    void (*open)();
    std::optional<int32_t> (*retry)(const DueDateRecord&);
    const int32_t* handle;
    isam::Status (*close)();
  } cases[] = {
      {"scaclird", "sd", DueBook::Customers, OpenCustomerDueFile, NextCustomerDueNumber,
       &workingContext().handleOf<CustomerDues>(), [] { return workingContext().closeQuietly<CustomerDues>(); }},
      {"scafornrd", "sf", DueBook::Suppliers, OpenSupplierDueFile, NextSupplierDueNumber,
       &workingContext().handleOf<SupplierDues>(), [] { return workingContext().closeQuietly<SupplierDues>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    setCounter(c.counter, 41);
    DueDateRecord due;
    due.PartyKey = "00051";
    const isam::Record image = due.toRecord(c.book);
    for (int32_t taken = 42; taken <= 45; ++taken) put(c.target, counterKey(c.counter, taken), image);
    c.open();
    ASSERT_EQ(IsamStatus, 0);

    ASSERT_EQ(takeCounterNumber(c.counter, 1, 2), 42);
    ASSERT_EQ(VmxPut(*c.handle, counterKey(c.counter, 42), image, isam::InsertOnly), isam::Duplicate);
    EXPECT_EQ(c.retry(due), 46);
    EXPECT_EQ(IsamStatus, 0);
    EXPECT_EQ(counter(c.counter)->CounterValue, 46);
    std::string k2, k3;
    isam::Record stored;
    EXPECT_EQ(VmxGet(*c.handle, 0, isam::Find, counterKey(c.counter, 46), k2, k3, stored), 0);
    EXPECT_EQ(stored, image);
    EXPECT_EQ(dump(c.target).size(), 5u);
    EXPECT_EQ(c.close(), isam::Ok);
  }
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Counters, AFailingWriteEndsTheRetryAtOnce) {
  setCounter("scaclird", 41);
  put("sd", counterKey("scaclird", 42), DueDateRecord{}.toRecord(DueBook::Customers));
  OpenCustomerDueFile();
  ASSERT_EQ(takeCounterNumber("scaclird", 66, 67), 42);
  isam::setDiskFullFault(true);
  EXPECT_EQ(NextCustomerDueNumber(DueDateRecord{}), std::nullopt);
  isam::setDiskFullFault(false);
  EXPECT_EQ(IsamStatus, isam::DiskFull);
  EXPECT_EQ(counter("scaclird")->CounterValue, 42);
  EXPECT_EQ(dump("sd").size(), 1u);
  const std::vector<ShownMessage> expected{errorBox(" 11", "registrazione dati", "progressivi", " 67")};
  EXPECT_EQ(messages.shown(), expected);
}

TEST_F(Counters, AMissingCounterStartsFromZeroAndIsCreated) {
  removeCounter("dati");
  isam::Status failure = int16_t{-1};
  EXPECT_EQ(takeCounterNumber("dati", 228, 229, &failure), 1);
  EXPECT_EQ(failure, 0);
  EXPECT_EQ(counter("dati")->CounterValue, 1);
  EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{errorBox(" 1", "lettura dati", "progressivi", " 228")});
}

TEST_F(Counters, ACounterGoesBackWithItsOwnText) {
  setCounter("prot1", 7, "protocollo");
  EXPECT_EQ(takeCounterNumber("prot1", 1, 2), 8);
  EXPECT_EQ(counter("prot1")->CounterText, "protocollo");
  EXPECT_EQ(takeCounterNumber("iv", 1, 2), 1);
  EXPECT_EQ(counter("iv")->CounterText, "");
}

TEST_F(Counters, ANumberWiderThanItsKeyIsRefused) {
  const struct {
    const char* counter;
    int32_t last;
    const char* shownMaximum;
  } cases[] = {{"ba", 99'999, "99.999"}, {"iv", 9'999'999, "9.999.999"}, {"mcc", 99'999'999, "99.999.999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    setCounter(c.counter, c.last - 1);
    EXPECT_EQ(takeCounterNumber(c.counter, 1, 2), c.last);
    messages.clear();
    isam::Status failure = int16_t{-1};
    EXPECT_EQ(takeCounterNumber(c.counter, 1, 2, &failure), std::nullopt);
    EXPECT_EQ(failure, isam::BadArgument);
    EXPECT_EQ(counter(c.counter)->CounterValue, c.last);
    EXPECT_EQ(messages.beeps(), 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].style, 16);
    EXPECT_TRUE(messages.shown()[0].prompt.contains(c.shownMaximum)) << messages.shown()[0].prompt.toStdString();
  }
}

// Inside a unit the number is written by the unit: given back when it rolls back or its process
// dies, and nobody else can take a number until it ends.
// (The caller locks the counter before the unit, and the lock stays with the caller after it.)
TEST_F(Counters, InsideAUnitTheNumberBelongsToTheUnit) {
  setCounter("iv", 41);
  openOther();
  ASSERT_TRUE(lockCounter("iv"));
  ASSERT_EQ(isam::beginUnit({workingContext().handleOf<CounterRecord>()}), 0);
  EXPECT_EQ(takeCounterNumber("iv", 244, 245), 42);
  EXPECT_EQ(takeCounterNumber("iv", 244, 245), 43);
  EXPECT_EQ(counter("iv")->CounterValue, 41);
  EXPECT_EQ(isam::rollbackUnit(), 0);
  EXPECT_EQ(counter("iv")->CounterValue, 41);
  EXPECT_EQ(VmxLock(other, "iv"), isam::Locked);
  unlockCounter("iv");
  ASSERT_EQ(VmxLock(other, "iv"), 0);
  ASSERT_EQ(VmxUnlock(other, "iv"), 0);

  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!lockCounter("iv") || isam::beginUnit({workingContext().handleOf<CounterRecord>()}) != 0 ||
        takeCounterNumber("iv", 244, 245) != 42)
      ::_exit(1);
    ::_exit(0); // dies inside the unit
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(counter("iv")->CounterValue, 41);

  ASSERT_TRUE(lockCounter("iv"));
  ASSERT_EQ(isam::beginUnit({workingContext().handleOf<CounterRecord>()}), 0);
  EXPECT_EQ(takeCounterNumber("iv", 244, 245), 42);
  EXPECT_EQ(isam::commitUnit(), 0);
  EXPECT_EQ(counter("iv")->CounterValue, 42);
  EXPECT_EQ(VmxLock(other, "iv"), isam::Locked);
  unlockCounter("iv");
  EXPECT_EQ(VmxLock(other, "iv"), 0);
  EXPECT_TRUE(messages.shown().empty());
}

// Waiting for a counter's lock inside a unit would keep the unit's files locked meanwhile: a
// counter the caller has not locked is refused at once, whether somebody else holds it or not,
// and nothing is written.
TEST_F(Counters, InsideAUnitACounterNotLockedBeforehandIsRefusedAtOnce) {
  setCounter("iv", 41);
  openOther();
  std::vector<std::chrono::milliseconds> pauses;
  setLockWaitClockForTests({{}, [&](std::chrono::milliseconds length) { pauses.push_back(length); }});
  for (const bool heldElsewhere : {true, false}) {
    SCOPED_TRACE(heldElsewhere);
    if (heldElsewhere) {
      ASSERT_EQ(VmxLock(other, "iv"), 0);
    }
    messages.clear();
    ASSERT_EQ(isam::beginUnit({workingContext().handleOf<CounterRecord>()}), 0);
    isam::Status failure = int16_t{-1};
    EXPECT_EQ(takeCounterNumber("iv", 244, 245, &failure), std::nullopt);
    EXPECT_EQ(failure, isam::BadArgument);
    EXPECT_EQ(isam::commitUnit(), 0);
    EXPECT_TRUE(pauses.empty());
    for (const ShownMessage& shown : messages.shown()) EXPECT_NE(shown.style, 36) << "asked inside the unit";
    EXPECT_EQ(counter("iv")->CounterValue, 41);
    if (heldElsewhere) {
      ASSERT_EQ(VmxUnlock(other, "iv"), 0);
    }
  }
  setLockWaitClockForTests({});
  // The lock was not taken behind the caller's back either.
  EXPECT_EQ(VmxLock(other, "iv"), 0);
}

TEST_F(Counters, ANumberInAUnitWithoutTheCountersFileIsRefused) {
  setCounter("iv", 41);
  int32_t journal = 0;
  openFileInto("iv", journal);
  ASSERT_EQ(isam::beginUnit({journal}), 0);
  isam::Status failure = int16_t{-1};
  EXPECT_EQ(takeCounterNumber("iv", 244, 245, &failure), std::nullopt);
  EXPECT_EQ(failure, isam::BadArgument);
  EXPECT_EQ(isam::commitUnit(), 0);
  EXPECT_EQ(datafiles::close(journal), 0);
  EXPECT_EQ(counter("iv")->CounterValue, 41);
  openOther();
  EXPECT_EQ(VmxLock(other, "iv"), 0);
}

TEST_F(Counters, AfterThirtySecondsOfWaitingTheOperatorChooses) {
  setCounter("iv", 41);
  openOther();
  ASSERT_EQ(VmxLock(other, "iv"), 0);
  using namespace std::chrono;
  steady_clock::time_point fake{};
  std::vector<milliseconds> pauses;
  std::function<void()> duringPause;
  setLockWaitClockForTests({[&] { return fake; },
                            [&](milliseconds length) {
                              pauses.push_back(length);
                              fake += length;
                              if (duringPause) duringPause();
                            }});

  // Wait once more, then give up.
  messages.answerNext(AnswerYes); messages.answerNext(AnswerNo);
  isam::Status failure = int16_t{-1};
  EXPECT_EQ(takeCounterNumber("iv", 244, 245, &failure), std::nullopt);
  EXPECT_EQ(failure, isam::Locked);
  const ShownMessage question{"Il progressivo iv è in uso su un'altra postazione. Riprovare?", 36, "Attenzione"};
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{question, question}));
  EXPECT_GE(fake - steady_clock::time_point{}, seconds(60));
  EXPECT_LT(fake - steady_clock::time_point{}, seconds(61));
  EXPECT_TRUE(std::ranges::all_of(pauses, [](milliseconds p) { return p > 0ms && p <= 50ms; }));
  EXPECT_EQ(counter("iv")->CounterValue, 41);

  // The other workstation takes a number and lets go after ten seconds: the counter is read
  // again once the lock is granted, and nobody is asked anything.
  messages.clear();
  fake = {};
  duringPause = [&] {
    if (fake - steady_clock::time_point{} < seconds(10) || !other) return;
    setCounter("iv", 50);
    EXPECT_EQ(VmxUnlock(other, "iv"), 0);
    duringPause = nullptr;
  };
  EXPECT_EQ(takeCounterNumber("iv", 244, 245), 51);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(counter("iv")->CounterValue, 51);
}

TEST_F(Counters, ALockHeldOverARegistrationOutlivesTheTakesWithinIt) {
  openOther();
  ASSERT_TRUE(lockCounter("iv"));
  EXPECT_EQ(takeCounterNumber("iv", 1, 2), 1);
  EXPECT_EQ(takeCounterNumber("iv", 1, 2), 2);
  EXPECT_EQ(VmxLock(other, "iv"), isam::Locked);
  unlockCounter("iv");
  EXPECT_EQ(VmxLock(other, "iv"), 0);
}

TEST_F(Counters, TwoProcessesNeverShareANumber) {
  constexpr int PerProcess = 500;
  setCounter("mcc", 0);
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0); // each process opens "pr" for itself

  int fds[2][2];
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(::pipe(fds[i]), 0);
    children[i] = ::fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      ::close(fds[i][0]);
      if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
      for (int n = 0; n < PerProcess; ++n) {
        const std::optional<int32_t> number = takeCounterNumber("mcc", 1137, 1138);
        if (!number) ::_exit(3);
        if (::write(fds[i][1], &*number, sizeof(int32_t)) != sizeof(int32_t)) ::_exit(4);
      }
      ::_exit(0);
    }
    ::close(fds[i][1]);
  }

  std::vector<int32_t> numbers;
  for (auto& fd : fds) {
    int32_t number;
    while (::read(fd[0], &number, sizeof number) == sizeof number) numbers.push_back(number);
    ::close(fd[0]);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::ranges::sort(numbers);
  std::vector<int32_t> expected(2 * PerProcess);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(counter("mcc")->CounterValue, 2 * PerProcess);
}

// The longest run of turns one process had while the other was waiting for its next one. Each
// process writes its letter in capitals once the lock has refused it (it then stands in line) and
// in small letters once it holds it: a turn counts against the other's wait only once the other
// has been refused, so that a process the machine's load has not yet let reach the lock is not
// taken for one kept waiting, and one refused from its very first request is.
int longestRunWhileBothWant(const std::string& events) {
  bool asked[2] = {false, false};
  int since[2] = {0, 0}; // each one's turns since the other asked
  int longest = 0;
  for (const char event : events) {
    const int who = (event == 'a' || event == 'A') ? 0 : 1;
    if (event == 'A' || event == 'B') {
      asked[who] = true;
      since[1 - who] = 0;
      continue;
    }
    asked[who] = false;
    if (asked[1 - who]) longest = std::max(longest, ++since[who]);
  }
  return longest;
}

TEST_F(Counters, TwoProcessesLockingAsFastAsTheyCanTakeTurns) {
  constexpr int TurnsEach = 300;
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0); // each process opens "pr" for itself

  // Each process goes on locking until both have had their turns, so the quicker one keeps asking
  // for as long as the other takes its own: the two are sure to meet at the lock however the
  // machine runs them. A lock that starves one process still ends, after ten times the turns.
  void* shared = ::mmap(nullptr, 2 * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  std::atomic<int>* had = new (shared) std::atomic<int>[2]{0, 0};
  // Each turn is written to one pipe while the lock is held, so the pipe holds the turns in order;
  // the first refusal of each request is written there from the wait's first pause.
  int turns[2], go[2];
  ASSERT_EQ(::pipe(turns), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      ::close(turns[0]);
      ::close(go[1]);
      if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
      char start;
      if (::read(go[0], &start, 1) != 0) ::_exit(3); // both start when the parent lets go
      const char me = i == 0 ? 'a' : 'b', asks = i == 0 ? 'A' : 'B';
      bool refused = false;
      setLockWaitClockForTests({{}, [&](std::chrono::milliseconds length) {
                                  if (!std::exchange(refused, true) && ::write(turns[1], &asks, 1) != 1) ::_exit(5);
                                  std::this_thread::sleep_for(length);
                                }});
      for (int n = 0; n < 10 * TurnsEach && (had[i] < TurnsEach || had[1 - i] < TurnsEach); ++n) {
        refused = false;
        if (!lockCounter("iv")) ::_exit(4);
        if (::write(turns[1], &me, 1) != 1) ::_exit(5);
        ++had[i];
        ::usleep(100); // held a moment, as a take reads and writes the counter, so the other meets it held
        unlockCounter("iv");
      }
      ::_exit(0);
    }
  }
  ::close(turns[1]);
  ::close(go[0]);
  ::close(go[1]);

  std::string order;
  char turn;
  while (::read(turns[0], &turn, 1) == 1) order += turn;
  ::close(turns[0]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ::munmap(shared, 2 * sizeof(std::atomic<int>));
  EXPECT_GE(std::ranges::count(order, 'a'), TurnsEach);
  EXPECT_GE(std::ranges::count(order, 'b'), TurnsEach);
  EXPECT_LE(longestRunWhileBothWant(order), 3) << order;
}

} // namespace
} // namespace zenfo::test
