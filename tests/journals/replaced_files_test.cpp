// A workstation whose open books another process replaced (a restore elsewhere: a rename over
// them) saves nothing through the old files, says so, and goes on from the books now in place:
// the next protocol follows them and the purchase register keeps no gap.
#include "journals/purchase_fixture.h"

#include "journals/journal_registration.h"
#include "journals/purchase_protocol.h"
#include "support/other_process.h"

#include <QDir>

#include <cstdio>

namespace zenfo::test {
namespace {

using ReplacedFiles = PurchaseTest;

QStringList protocolsOf(const std::vector<std::string>& journal) {
  QStringList protocols;
  for (const std::string& line : journal) {
    const QString protocol = QString::fromStdString(line).split(u'|').value(2);
    if (!protocol.isEmpty() && !protocols.contains(protocol)) protocols << protocol;
  }
  protocols.sort();
  return protocols;
}

TEST_F(ReplacedFiles, ASaveThroughReplacedBooksIsRefusedAndTheNextProtocolFollowsTheBooksInPlace) {
  // The books as a backup holds them: protocol counter at 41.
  const QString saved = DataPath + "salvati/";
  ASSERT_TRUE(QDir().mkpath(saved));
  QStringList files;
  for (const QString& name : QDir(DataPath).entryList({"*.IS?"}, QDir::Files)) {
    ASSERT_TRUE(QFile::copy(DataPath + name, saved + name)) << name.toStdString();
    files << name;
  }
  const std::vector<std::string> journalSaved = dumpDataFile(dataFileName("ia"));

  JournalEntry first = purchase();
  first.protocol = ProposeProtocolNumber();
  ASSERT_EQ(first.protocol, "42");
  JournalRegistration done;
  ASSERT_TRUE(registerPurchaseInvoice(first, done).done());
  const QString stale = ProposeProtocolNumber();
  ASSERT_EQ(stale, "43");

  // Another workstation restores the backup: its files are renamed over the ones open here.
  const pid_t other = runElsewhere([&] {
    for (const QString& name : files)
      if (std::rename(QFile::encodeName(saved + name).constData(), QFile::encodeName(DataPath + name).constData()) != 0)
        return 1;
    return 0;
  });
  ASSERT_EQ(exitCodeOf(other), 0);

  messages.clear();
  JournalEntry second = purchase();
  second.protocol = stale;
  second.documentNumber = "A/18";
  EXPECT_TRUE(registerPurchaseInvoice(second, done).failed());
  ASSERT_FALSE(messages.prompts().isEmpty());
  EXPECT_TRUE(messages.prompts().first().endsWith(
      "Gli archivi dell'azienda sono stati sostituiti su un'altra postazione (ripristino o ricostruzione degli "
      "indici): l'operazione non è stata eseguita. Gli archivi sono stati riaperti: ripetere l'operazione."))
      << messages.prompts().first().toStdString();
  EXPECT_EQ(dumpDataFile(dataFileName("ia")), journalSaved);

  // Opened again: the proposal comes from the restored counter, and the register has no gap.
  second.protocol = ProposeProtocolNumber();
  EXPECT_EQ(second.protocol, "42");
  EXPECT_TRUE(registerPurchaseInvoice(second, done).done());
  EXPECT_EQ(protocolsOf(dumpDataFile(dataFileName("ia"))), (QStringList{"00007", "00042"}));
  EXPECT_EQ(ProposeProtocolNumber(), "43");
}

} // namespace
} // namespace zenfo::test
