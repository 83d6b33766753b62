// A purchase registered on another workstation while the protocols of the purchase journal are
// being moved up: it waits for the renumbering, then checks its protocol against the moved lines.
#include "journals/purchase_fixture.h"

#include "common/record_lock_wait.h"
#include "journals/journal_registration.h"
#include "journals/purchase_protocol.h"
#include "vat/protocol_renumbering.h"

#include <chrono>
#include <map>
#include <set>
#include <thread>

namespace zenfo::test {
namespace {

using ProtocolRenumberingWorkstations = PurchaseTest;

TEST_F(ProtocolRenumberingWorkstations, ARegistrationWaitsForTheRenumberingAndTakesNoMovedProtocol) {
  // Protocol 7 is held by the fixture's earlier invoice; the renumbering from 7 moves it to 8, the
  // number the other workstation typed while 8 was still free.
  int go[2];
  int waiting[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(waiting), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(go[1]);
    ::close(waiting[0]);
    reopenInChild();
    char c = 0;
    if (::read(go[0], &c, 1) != 1) ::_exit(91);
    bool told = false;
    setLockWaitClockForTests({[] { return std::chrono::steady_clock::now(); },
                              [&](std::chrono::milliseconds) {
                                if (!told && ::write(waiting[1], "w", 1) == 1) told = true;
                                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                              }});
    JournalEntry entry = purchase();
    entry.protocol = "8";
    entry.documentNumber = "B/1";
    JournalRegistration done;
    const Outcome outcome = registerPurchaseInvoice(entry, done);
    ::_exit(!told ? 92 : outcome.done() ? 0 : outcome.refused() && outcome.message.startsWith(ProtocolRegisteredMessage) ? 1 : 99);
  }
  ::close(go[0]);
  ::close(waiting[1]);

  bool otherWaited = false;
  bool started = false;
  const Outcome renumbered = FreeProtocolNumber("7", [&] {
    if (!started) {
      started = true;
      // The other workstation starts its registration now, while "iv" is held here, and the
      // lines move only once it is waiting for the lock.
      char c = 0;
      otherWaited = ::write(go[1], "g", 1) == 1 && ::read(waiting[0], &c, 1) == 1;
    }
    return true;
  });
  ::close(go[1]);
  ::close(waiting[0]);
  EXPECT_TRUE(renumbered.done());
  EXPECT_TRUE(otherWaited);
  EXPECT_EQ(exitCode(other), 1);

  // Every protocol belongs to one registration, and 7 is free for the next one.
  std::map<QString, std::set<QString>> registrations;
  for (const std::string& line : dumpDataFile(dataFileName("ia"))) {
    const QStringList fields = QString::fromStdString(line).split(u'|');
    if (!fields[2].isEmpty()) registrations[fields[2]].insert(fields[15]);
  }
  for (const auto& [protocol, numbers] : registrations) EXPECT_EQ(numbers.size(), 1u) << protocol.toStdString();
  EXPECT_TRUE(registrations.contains("00008"));
  EXPECT_FALSE(registrations.contains("00007"));

  JournalEntry freed = purchase();
  freed.protocol = "7";
  JournalRegistration done;
  EXPECT_TRUE(registerPurchaseInvoice(freed, done).done());
}

} // namespace
} // namespace zenfo::test
