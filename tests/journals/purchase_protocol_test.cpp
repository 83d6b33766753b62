// The protocol of the purchase windows: the proposal from "prot1", the look-up in "ia" with
// the registration under revision left out, the counter's raise, and the journal line's form.
#include "journals/purchase_protocol.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/work_session.h"
#include "journal_fixture.h"
#include "support/message_script.h"
#include "support/data_seeding.h"
#include "support/scoped_handler.h"

#include <gtest/gtest.h>

#include <tuple>

namespace zenfo::test {
namespace {

class PurchaseProtocol : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    PurchaseJournalRecord invoiceLine;
    invoiceLine.ProtocolNumber = "00007";
    invoiceLine.RegistrationNumber = "00000003";
    putRecord("ia", " 3", invoiceLine.toRecord());
    putRecord("ia", " 4", invoiceLine.toRecord());
    // A cost posting: no protocol of its own, so it never answers a look-up.
    putRecord("ia", " 5", nonDeductibleCostLine("10/05/2016", "7", 4.4, "00054", "Iva indetraibile", "00000005")
                              .toRecord());
  }
  static void setPrintedMonth(const QString& month) {
    CounterRecord c;
    c.CounterText = month;
    ASSERT_EQ(counterTable().put("regia1", c, isam::InsertOrReplace), 0);
  }
};

TEST_F(PurchaseProtocol, TheProposalIsTheNextNumberWhileItFitsInFiveDigits) {
  struct Case {
    int32_t counter;
    QString shown;
  };
  for (const Case& c : {Case{41, "42"}, Case{0, "1"}, Case{99998, "99999"}, Case{99999, ""}}) {
    setCounter("prot1", c.counter);
    CurrentRegisterKey.clear();
    EXPECT_EQ(ProposeProtocolNumber(), c.shown) << c.counter;
    EXPECT_EQ(CurrentRegisterKey, "prot1");
    EXPECT_EQ(LastProtocolNumber, c.counter);
    EXPECT_EQ(CurrentProtocolNumber, c.counter + 1);
  }
}

// A counter whose read fails (another workstation keeps it busy, or it is damaged) proposes
// nothing: 1 would be a number already given. The failed read is said with its file and status.
TEST_F(PurchaseProtocol, ACounterThatCannotBeReadProposesNothing) {
  setCounter("prot1", 41);
  for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
    SCOPED_TRACE(status);
    messages.clear();
    QString proposed = QStringLiteral("untouched");
    {
      const ScopedHandler fault{records::setReadFault, records::ReadFault{.status = status, .finds = true, .file = "pr"}};
      proposed = ProposeProtocolNumber();
    }
    EXPECT_EQ(proposed, QString());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
    EXPECT_TRUE(messages.prompts().front().contains(archiveName(4)));
  }
  EXPECT_EQ(ProposeProtocolNumber(), "42");
}

TEST_F(PurchaseProtocol, TheLookUpPadsToFiveDigitsAndSkipsTheOwnRegistration) {
  struct Case {
    QString typed;
    QString own;
    bool registered;
  };
  const Case cases[] = {
      {"7", "", true},        {"00007", "", true}, {"007", "", true},
      {"7", "00000003", false}, // the revision's own lines
      {"7", "00000009", true},  {"8", "", false},
      {"", "", false}, // "00000": the cost line's empty protocol is no match
  };
  for (const Case& c : cases) {
    EXPECT_EQ(protocolRegistered(c.typed, c.own) == NumberCheck::Taken, c.registered) << c.typed.toStdString() << "/" << c.own.toStdString();
    EXPECT_FALSE(workingContext().isOpen<PurchaseJournalRecord>()) << "the journal is closed again";
  }
}

TEST_F(PurchaseProtocol, LeavingTheFieldRefusesARegisteredProtocolElseWarnsOfAPrintedRegister) {
  struct Case {
    QString printedMonth; // "" never printed
    QString typed;
    std::optional<QString> refusal;
    std::vector<ShownMessage> shown;
  };
  const QString printed = "Il registro iva acquisti è stato stampato al mese di ";
  setCounter("prot1", 6);
  const Case cases[] = {
      {"", "8", std::nullopt, {}},
      {"04", "8", std::nullopt, {}},
      {"05", "8", std::nullopt, {{printed + "Maggio", 48, "ATTENZIONE"}}},
      {"06", "8", std::nullopt, {{printed + "Giugno", 48, "ATTENZIONE"}}},
      // Refused, naming the first free protocol above the counter: no warning then.
      {"06", "7", ProtocolRegisteredMessage + "\nPrimo protocollo libero: 8", {}},
  };
  for (const Case& c : cases) {
    setPrintedMonth(c.printedMonth);
    MessageScript messages;
    const std::optional<ProtocolRefusal> refusal = CheckProtocolNumber(c.typed, "10/05/2016");
    ASSERT_EQ(refusal.has_value(), c.refusal.has_value()) << c.printedMonth.toStdString();
    if (refusal) {
      EXPECT_EQ(refusal->outcome.message, *c.refusal);
      EXPECT_EQ(refusal->outcome.title, "Errore");
      EXPECT_EQ(refusal->outcome.focus, "text7");
      EXPECT_TRUE(refusal->outcome.beep);
      EXPECT_EQ(refusal->firstFree, "8");
    }
    EXPECT_EQ(messages.shown(), c.shown) << c.printedMonth.toStdString();
  }
}

TEST_F(PurchaseProtocol, TheFirstFreeProtocolIsTheFirstAboveTheCounterThatNoOtherRegistrationCarries) {
  // Protocols 7 (registration 3) and the cost posting's line hold already; 8 and 9 are added,
  // 9 twice (an invoice of two lines), then 11 past a gap.
  for (const auto& [key, protocol, registration] :
       {std::tuple{" 6", "00008", "00000006"}, {" 7", "00009", "00000007"}, {" 8", "00009", "00000007"},
        {" 9", "00011", "00000009"}}) {
    PurchaseJournalRecord line;
    line.ProtocolNumber = protocol;
    line.RegistrationNumber = registration;
    putRecord("ia", key, line.toRecord());
  }
  struct Case {
    int32_t counter;
    QString own;
    std::optional<int32_t> firstFree;
  };
  const Case cases[] = {
      {0, "", 1},           {6, "", 10},           {7, "", 10}, {10, "", 12}, {11, "", 12},
      {6, "00000007", 9},   // a revision's own lines leave their protocol free for it
      {MaxProtocolNumber - 1, "", MaxProtocolNumber},
      {MaxProtocolNumber, "", std::nullopt}, // nothing fits in five digits
  };
  WorkSession session;
  ASSERT_TRUE(session.useShared<PurchaseJournalRecord>());
  for (const Case& c : cases) {
    setCounter("prot1", c.counter);
    EXPECT_EQ(firstFreeProtocol(workingContext().tableAsOpen<PurchaseJournalRecord>(), c.own), c.firstFree)
        << c.counter << "/" << c.own.toStdString();
  }
}

TEST_F(PurchaseProtocol, TheCounterIsRaisedOnlyByAHigherProtocol) {
  struct Case {
    int32_t counter;
    int32_t registered;
    int32_t after;
  };
  for (const Case& c : {Case{41, 50, 50}, Case{41, 30, 41}, Case{41, 41, 41}}) {
    setCounter("prot1", c.counter);
    EXPECT_TRUE(raiseProtocolCounter(c.registered));
    EXPECT_EQ(counter("prot1"), c.after) << c.registered;
  }
  // The value entered with the field is old: another workstation has gone higher meanwhile.
  setCounter("prot1", 41);
  ProposeProtocolNumber();
  setCounter("prot1", 60);
  EXPECT_TRUE(raiseProtocolCounter(50));
  EXPECT_EQ(counter("prot1"), 60);
  EXPECT_EQ(ProposeProtocolNumber(), "61");
}

TEST_F(PurchaseProtocol, JournalLinesOfEachKindOfRegistration) {
  JournalEntry entry = invoice();
  entry.protocol = "7";
  entry.documentNumber = "A/17 bis";
  entry.registrationDate = "15/03/2016";
  entry.documentDate = "01/03/2016";

  PurchaseJournalRecord withAccounts;
  withAccounts.Month = "03";
  withAccounts.ProtocolNumber = "00007";
  withAccounts.DocumentNumber = "A/17 bis";
  withAccounts.DocumentDate = "01/03/2016";
  withAccounts.PartyKey = "00070";
  withAccounts.TaxableAmount = 50;
  withAccounts.VatCode = "10";
  withAccounts.VatRateText = " 10";
  withAccounts.VatAmount = 5;
  withAccounts.RegistrationDate = "15/03/2016";
  withAccounts.AccountKey = "00054";
  withAccounts.DateProtocolKey = "2016031500007";
  withAccounts.RegistrationNumber = "00000042";

  PurchaseJournalRecord withoutAccounts = withAccounts;
  withoutAccounts.AccountKey.clear();
  withoutAccounts.NoAccountFlag = 1;

  PurchaseJournalRecord creditNote = withAccounts;
  creditNote.TaxableAmount = -50;
  creditNote.VatAmount = -5;

  struct Case {
    PurchaseLineContext context;
    PurchaseJournalRecord expected;
  };
  const Case cases[] = {
      {{"00070", "00000042", true, false}, withAccounts},
      {{"00070", "00000042", false, false}, withoutAccounts},
      {{"00070", "00000042", true, true}, creditNote},
  };
  for (const Case& c : cases)
    EXPECT_EQ(purchaseJournalLine(c.context, entry, 1, "00054", " 10"), c.expected);

  PurchaseJournalRecord cost;
  cost.Month = "03";
  cost.RegistrationDate = "15/03/2016";
  cost.OtherAmount = 4.4;
  cost.AccountKey = "00055";
  cost.Causale = "Iva indetraibile";
  cost.DateProtocolKey = "2016031500007";
  cost.RegistrationNumber = "00000043";
  EXPECT_EQ(nonDeductibleCostLine("15/03/2016", "7", 4.4, "00055", "Iva indetraibile", "00000043"), cost);
}

} // namespace
} // namespace zenfo::test
