// Correcting or cancelling a purchase invoice, with accounts and without: what opening shows,
// what "&Registra" and "&Elimina" write, the protocol's look-ups and the Tab order.
#include "journals/purchase_fixture.h"
#include "support/full_disk_window.h"

#include "journals/journal_revision.h"
#include "journals/purchase_protocol.h"
#include "journals/ui/MCFA2.h"
#include "journals/ui/MCFAW.h"

#include <QPointer>

#include <functional>

namespace zenfo::test {
namespace {

class PurchaseRevision : public PurchaseTest {
 protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    // Typed in lines 0 and 3: registration 42, lines 43 and 44.
    JournalEntry entry = purchase();
    entry.lines[3] = entry.lines[1];
    entry.lines[1] = {};
    JournalRegistration done;
    ASSERT_TRUE(registerPurchaseInvoice(entry, done).done());
    ASSERT_EQ(done.registrationNumber, "00000042");
    // Its non-deductible VAT posted as a cost: a registration of its own.
    putRecord("ia", " 45", nonDeductibleCostLine("10/05/2016", "42", 4.4, "00018", "Iva indetraibile", "00000045")
                              .toRecord());
    setCounter("iv", 45);
    // Gialli Srl's due dates of another invoice, and of an earlier year's "A/17".
    putDue("00000090", "A/18", "20160505", "");
    putDue("00000091", "A/17", "20150505", "");
  }
  static void putDue(const std::string& key, const QString& number, const QString& date, const QString& paid,
                     double amount = 10) {
    DueDateRecord due;
    due.InvoiceNumber = number;
    due.InvoiceDate = date;
    due.PartyKey = "00063";
    due.DueAmount = amount;
    due.DueDate = "20160630";
    due.PartyDueKey = "0006320160630";
    due.PaymentKind = "rb";
    due.PaymentDate = paid;
    putRecord("sf", key, due.toRecord(DueBook::Suppliers));
  }
  static QStringList lineTexts(Form& w, int line) {
    QStringList texts;
    for (const QString& pattern : {LineAccount, LineTaxable, LineVatCode, LineVatAmount})
      if (w.has(pattern.arg(line))) texts << w.text(pattern.arg(line));
    return texts;
  }
};

TEST_F(PurchaseRevision, OpensOnTheInvoiceWhileTheBooksStillHoldIt) {
  const std::vector<std::string> before = purchaseBooks();
  bool shown = false;
  revise<MCFA2>("00000042", [&](Form& w) {
    shown = true;
    EXPECT_EQ(w.windowTitle(), "Revisione fattura acquisto");
    EXPECT_EQ(w.text("text1"), "10/05/2016");
    EXPECT_EQ(w.text("text7"), "42");
    EXPECT_EQ(w.text("Text2"), "A/17");
    EXPECT_EQ(w.text("text3"), "05/05/2016");
    EXPECT_EQ(w.text("Text5"), "Gialli Srl");
    EXPECT_EQ(lineTexts(w, 0), (QStringList{"Merci c/acquisti", "100,00", "22", "22,00"}));
    EXPECT_EQ(lineTexts(w, 1), (QStringList{"Consulenze", "50,00", "10", "5,00"}));
    EXPECT_EQ(lineTexts(w, 2), (QStringList{"", "", "", ""}));
    EXPECT_EQ(w.text("Text6"), "177,00");
    EXPECT_EQ(w.text("xxTotIva"), "27,00");
    EXPECT_EQ(w.text("Command2"), "&Elimina");
    EXPECT_FALSE(w.has("text50"));
    // Passing through the dates and the protocol changes nothing; the supplier proposes no line.
    for (const char* field : {"text1", "text7", "text3", "Text5"}) {
      focusControl(w, field);
      leaveField(w, field);
    }
    EXPECT_EQ(w.text("text1"), "10/05/2016");
    EXPECT_EQ(w.text("text7"), "42");
    EXPECT_EQ(w.text("text3"), "05/05/2016");
    EXPECT_EQ(lineTexts(w, 0), (QStringList{"Merci c/acquisti", "100,00", "22", "22,00"}));
    EXPECT_EQ(purchaseBooks(), before);
    w.unload();
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(purchaseBooks(), before);
}

TEST_F(PurchaseRevision, RegistraWritesItAgainUnderANewNumberLeavingOtherRecordsAlone) {
  revise<MCFA2>("00000042", [&](Form& w) {
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(purchaseBooks(), expectedBooks("revised_purchase_invoice.txt"));
}

TEST_F(PurchaseRevision, AWriteFailingAnywhereInRegistraKeepsTheWindowAndWritesNothing) {
  revise<MCFA2>("00000042", [&](Form& w) {
    EXPECT_TRUE(expectFullDiskKeepsTheWindow(w, "command1", messages, [] { return purchaseBooks(); }));
  });
  EXPECT_EQ(purchaseBooks(), expectedBooks("revised_purchase_invoice.txt"));
}

TEST_F(PurchaseRevision, AWriteFailingAnywhereInEliminaKeepsTheWindowAndWritesNothing) {
  revise<MCFA2>("00000042", [&](Form& w) {
    EXPECT_TRUE(expectFullDiskKeepsTheWindow(w, "Command2", messages, [] { return purchaseBooks(); }));
  });
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(purchaseBooks(), expectedBooks("deleted_purchase_invoice.txt"));
}

TEST_F(PurchaseRevision, EliminaRemovesOnlyTheInvoicesLinesAndOpenDueDates) {
  revise<MCFA2>("00000042", [&](Form& w) {
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "Command2");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(purchaseBooks(), expectedBooks("deleted_purchase_invoice.txt"));
}

TEST_F(PurchaseRevision, ItsOwnProtocolPassesAnothersIsRefusedAndAHigherOneRaisesTheCounter) {
  const std::vector<std::string> before = purchaseBooks();
  const QString takenMessage = "Protocollo già registrato\nPrimo protocollo libero: 43";
  revise<MCFA2>("00000042", [&](Form& w) {
    messages.clear();
    type(w, "text7", "42");
    EXPECT_TRUE(messages.shown().empty());
    for (const char* taken : {"7", "0007"}) {
      SCOPED_TRACE(taken);
      messages.clear();
      type(w, "text7", taken);
      processEvents();
      // Named, and left to the operator: a revision keeps the protocol it is given.
      EXPECT_EQ(messages.prompts(), QStringList{takenMessage});
      EXPECT_EQ(w.text("text7"), taken);
      // Taken meanwhile elsewhere, past the field's own look-up: "&Registra" looks again.
      w.setText("text7", "42");
      focusControl(w, "Text2");
      w.setText("text7", taken);
      messages.clear();
      click(w, "command1");
      processEvents();
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{takenMessage, 48, "Errore"}}));
      EXPECT_EQ(w.text("text7"), taken);
      EXPECT_EQ(focusedControl(w), "text7");
      EXPECT_FALSE(w.isClosed());
      EXPECT_EQ(purchaseBooks(), before);
    }
    w.setText("text7", "60");
    focusControl(w, "Text2");
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_EQ(counter("prot1"), 60);
}

TEST_F(PurchaseRevision, APaidDueDateBlocksTheRevision) {
  putDue("00000092", "A/17", "20160505", "20160630");
  const std::vector<std::string> before = purchaseBooks();
  LookupText = "00000042";
  Form* w = openWindow(MCFA2::WindowName, [] { return new MCFA2; }, OpenMode::Modal);
  EXPECT_TRUE(w == nullptr || w->isClosed());
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{PaidDueDatesMessage, 48, "Errore"}}));
  EXPECT_EQ(purchaseBooks(), before);
}

TEST_F(PurchaseRevision, TheTabOrderRunsToTheButtonsAfterLineEightThenThroughTheLastLines) {
  revise<MCFA2>("00000042", [](Form& w) {
    QStringList expected{"text1", "text7", "Text2", "text3", "Text5"};
    for (int i = 0; i <= 8; ++i) expected << LineAccount.arg(i) << LineTaxable.arg(i) << LineVatCode.arg(i);
    expected << "command1" << "Command2";
    for (int i = 9; i <= 13; ++i) expected << LineAccount.arg(i) << LineTaxable.arg(i) << LineVatCode.arg(i);
    EXPECT_EQ(tabStops(w, "text1"), expected);
    w.unload();
  });
}

// An invoice of MCFAW reopened without accounts.
class PurchaseRevisionWithoutAccounts : public PurchaseRevision {
 protected:
  void SetUp() override {
    PurchaseRevision::SetUp();
    JournalEntry entry = purchase();
    entry.protocol = "43";
    entry.documentNumber = "B/5";
    entry.lines[0] = {"", "100,00", "22", "22,00"};
    entry.lines[1] = {"", "", "", ""};
    entry.lines[4] = {"", "50,00", "10", "5,00"};
    JournalRegistration done;
    ASSERT_TRUE(registerJournalDocument(purchaseWithoutAccountsProfile(), entry, done).done());
    ASSERT_EQ(done.registrationNumber, "00000046");
  }
};

TEST_F(PurchaseRevisionWithoutAccounts, ReopensWithTheAmountAndIsWrittenAgainWithoutAccounts) {
  const std::vector<std::string> before = purchaseBooks();
  revise<MCFAW2>("00000046", [&](Form& w) {
    EXPECT_EQ(w.text("Label6"), "Importo fattura:");
    EXPECT_EQ(w.text("Text6"), "177,00");
    EXPECT_EQ(w.text("text7"), "43");
    EXPECT_EQ(lineTexts(w, 0), (QStringList{"100,00", "22", "22,00"}));
    EXPECT_EQ(lineTexts(w, 1), (QStringList{"50,00", "10", "5,00"}));
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  std::vector<std::string> added = addedSince(before);
  EXPECT_EQ(added, expectedBooks("revised_without_accounts.txt"));
}

TEST_F(PurchaseRevisionWithoutAccounts, EmptiedLinesOrAnEmptiedProtocolAreRefused) {
  using Change = std::function<void(Form&)>;
  const struct {
    const char* what;
    Change change;
    ShownMessage shown;
    QString focus;
  } cases[] = {
      {"lines emptied",
       [](Form& w) {
         for (int i = 0; i < 9; ++i)
           for (const QString& pattern : {LineTaxable, LineVatCode, LineVatAmount}) w.setText(pattern.arg(i), "");
         w.setText("Text6", "");
       },
       {"Non è stato inserito nessun imponibile", 48, "Errore"}, "command1"},
      {"protocol emptied", [](Form& w) { w.setText("text7", ""); },
       {"NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", 48, "Errore"}, "text7"},
      {"only a code on a line", [](Form& w) { w.setText(LineVatCode.arg(6), "22"); },
       {"NON E' STATO INSERITO L'IMPONIBILE", 48, "Errore"}, "command1"},
  };
  const std::vector<std::string> before = purchaseBooks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    revise<MCFAW2>("00000046", [&](Form& w) {
      c.change(w);
      messages.clear();
      click(w, "command1");
      processEvents();
      EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{c.shown});
      EXPECT_EQ(focusedControl(w), c.focus);
      EXPECT_FALSE(w.isClosed());
      w.unload();
    });
    EXPECT_EQ(purchaseBooks(), before);
  }
}

} // namespace
} // namespace zenfo::test
