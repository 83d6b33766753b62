// A purchase invoice's non-deductible VAT posted as a cost from the panel of its window: the
// amount proposed, the posting, its refusals, cancelling, and the causale kept in "des.dat".
#include "journals/purchase_fixture.h"

#include "common/ansi_text.h"
#include "common/numbers.h"
#include "common/records/coding_records.h"
#include "common/whole_file.h"
#include "journals/non_deductible_cost.h"
#include "journals/ui/MCFA.h"
#include "support/data_seeding.h"
#include "support/scoped_handler.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <functional>
#include <vector>

namespace zenfo::test {
namespace {

class NonDeductibleCost : public PurchaseTest {
 protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    workingContext().editParameters().NonDeductibleVatParam = 1;
    // Half of this code's VAT is non-deductible: the posting takes its whole VAT all the same.
    VatCodeRecord half;
    half.VatCode = "10P";
    half.VatRate = 10;
    half.NonDeductiblePercent = 50;
    ASSERT_EQ(vatCodeTable().put(vatCodeRowKey(20), half, isam::InsertOrReplace), 0);
    putAccount("00057", "Costi indeducibili", "cc", "00053", "c");
  }
  // Two non-deductible lines (VAT 10,00 and 4,40) between ordinary ones.
  static JournalEntry withNonDeductibleVat() {
    JournalEntry e = purchase();
    e.lines[1] = {"Consulenze", "45,45", "22I", "10,00"};
    e.lines[2] = {"Merci c/acquisti", "44,00", "10P", "4,40"};
    e.lines[3] = {"Consulenze", "50,00", "10", "5,00"};
    e.totalText = "280,85";
    return e;
  }
  Form& open() {
    Form* w = openWindow(MCFA::WindowName, [] { return new MCFA; }, OpenMode::Child);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // The invoice typed into the window and registered: the panel opens on it when it should.
  void registerTyped(Form& w, const JournalEntry& entry) {
    focusControl(w, "text1");
    processEvents();
    w.setText("text1", entry.registrationDate);
    w.setText("text7", entry.protocol);
    w.setText("Text2", entry.documentNumber);
    w.setText("text3", entry.documentDate);
    w.setText("Text5", entry.party);
    for (int i = 0; i < 14; ++i) {
      w.setText(LineAccount.arg(i), entry.lines[i].account);
      w.setText(LineTaxable.arg(i), entry.lines[i].taxableText);
      w.setText(LineVatCode.arg(i), entry.lines[i].vatCode);
      w.setText(LineVatAmount.arg(i), entry.lines[i].vatText);
    }
    w.setText("Text6", entry.totalText);
    click(w, "command1");
    processEvents();
  }
  static QString causaleFile() { return DataPath + "des.dat"; }
  static bool panelShown(Form& w) { return w.control("text50")->isVisibleTo(&w); }
};

TEST_F(NonDeductibleCost, TheAmountIsTheWholeVatOfTheNonDeductibleLinesAndTheFirstSuchAccount) {
  using Change = std::function<void(JournalEntry&)>;
  const struct {
    const char* what;
    Change change;
    const char* sum;
    QString account;
  } cases[] = {
      {"two non-deductible lines", [](JournalEntry&) {}, "14,40", "Consulenze"},
      {"the first without an account", [](JournalEntry& e) { e.lines[1].account.clear(); }, "14,40",
       "Merci c/acquisti"},
      {"their VAT 0",
       [](JournalEntry& e) {
         e.lines[1].vatText.clear();
         e.lines[2].vatText = "0,00";
       },
       "0,00", "Consulenze"},
      {"none", [](JournalEntry& e) { e.lines[1].vatCode = e.lines[2].vatCode = "22"; }, "0,00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JournalEntry entry = withNonDeductibleVat();
    c.change(entry);
    const NonDeductibleVat vat = nonDeductibleVatOf(entry, 14);
    EXPECT_EQ(formatAmount(vat.sum), c.sum);
    EXPECT_EQ(vat.account, c.account);
  }
  workingContext().editParameters().NonDeductibleVatParam = 0;
  EXPECT_TRUE(proposedCostPosting(withNonDeductibleVat(), 14).sum.isZero());
}

TEST_F(NonDeductibleCost, ThePanelOpensOnlyWithTheParameterAndANonZeroSum) {
  const struct {
    const char* what;
    int16_t param;
    bool zeroVat;
    bool panel;
  } cases[] = {
      {"parameter 0", 0, false, false},
      {"VAT of the lines 0", 1, true, false},
      {"parameter 1 and VAT", 1, false, true},
  };
  Form& w = open();
  int protocol = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    workingContext().editParameters().NonDeductibleVatParam = c.param;
    JournalEntry entry = withNonDeductibleVat();
    entry.protocol = QString::number(++protocol);
    if (c.zeroVat) {
      entry.lines[1].vatText = entry.lines[2].vatText = "";
      entry.totalText = "266,45";
    }
    registerTyped(w, entry);
    ASSERT_EQ(panelShown(w), c.panel);
    if (!c.panel) {
      EXPECT_EQ(w.text("Text2"), "");
      EXPECT_EQ(w.text("xxTotIva"), "0,00");
      EXPECT_EQ(focusedControl(w), "text1");
      continue;
    }
    EXPECT_EQ(w.text("text60"), "14,40");
    EXPECT_EQ(w.text("text50"), "Consulenze");
    EXPECT_EQ(focusedControl(w), "text50");
    // The invoice stays shown, out of reach while the panel is open.
    EXPECT_EQ(w.text("Text2"), "A/17");
    for (const char* field : {"text1", "Text5", "Label5", "controp(0)", "codiva(13)", "command1", "Command2"})
      EXPECT_FALSE(w.control(field)->isEnabled()) << field;
    const QWidget* supplier = w.control("Text5");
    EXPECT_NE(clickAt(w, supplier->geometry().center()), "Text5");
    focusControl(w, "controp(0)");
    EXPECT_EQ(focusedControl(w), "text50");
  }
}

TEST_F(NonDeductibleCost, APostingWritesTheCostLineClosesThePanelAndIsProposedAgain) {
  Form& w = open();
  registerTyped(w, withNonDeductibleVat());
  ASSERT_TRUE(panelShown(w));
  const std::vector<std::string> before = purchaseBooks();
  type(w, "text200", "Iva indetraibile, acquisti");
  messages.clear();
  click(w, "Command5");
  processEvents();
  EXPECT_TRUE(messages.shown().empty());
  // Only the cost line and the counter it took: the invoice's own lines stay as they were.
  EXPECT_EQ(addedSince(before), (std::vector<std::string>{
                                    "[ia]  47|05|||||0|||0|10/05/2016|14.4|00056|Iva indetraibile, acquisti|2016051000042|00000047|0|0||",
                                    "[pr] iv 47",
                                }));
  EXPECT_FALSE(panelShown(w));
  for (const char* field : {"text7", "Text2", "Text5", "Text6", "controp(1)", "imponibile(2)", "codiva(1)", "text60"})
    EXPECT_EQ(w.text(field), "") << field;
  EXPECT_EQ(w.text("xxTotImp"), "0,00");
  EXPECT_EQ(w.text("xxTotIva"), "0,00");
  EXPECT_EQ(w.text("text50"), "Consulenze");
  EXPECT_EQ(focusedControl(w), "text1");
  for (const char* field : {"Text5", "controp(0)", "command1"}) EXPECT_TRUE(w.control(field)->isEnabled()) << field;
  // Posted with the panel open, the invoice stored no supplier default.
  for (const std::string& line : purchaseBooks()) EXPECT_FALSE(line.starts_with("[nx]")) << line;

  QFile file(causaleFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Iva indetraibile, acquisti\r\n"));
  w.unload();
  processEvents();
  EXPECT_EQ(open().text("text200"), "Iva indetraibile");
}

TEST_F(NonDeductibleCost, AFailedWriteKeepsThePanelOpenWithItsValuesAndSaysSo) {
  Form& w = open();
  registerTyped(w, withNonDeductibleVat());
  ASSERT_TRUE(panelShown(w));
  type(w, "text200", "Iva indetraibile");
  const std::vector<std::string> before = purchaseBooks();
  messages.clear();
  isam::setDiskFullAfterWrites(0);
  click(w, "Command5");
  isam::setDiskFullFault(false);
  processEvents();
  EXPECT_FALSE(messages.shown().empty());
  EXPECT_EQ(purchaseBooks(), before);
  EXPECT_TRUE(panelShown(w));
  EXPECT_EQ(w.text("text60"), "14,40");
  EXPECT_EQ(w.text("text50"), "Consulenze");
  EXPECT_EQ(w.text("text200"), "Iva indetraibile");
  EXPECT_EQ(w.text("Text2"), "A/17");
  EXPECT_FALSE(QFile::exists(causaleFile()));
}

TEST_F(NonDeductibleCost, TheCausaleFileIsReadInTheAnsiCodePageAndAFaultyOneLeavesTheFieldEmpty) {
  const struct {
    const char* what;
    std::function<void()> prepare;
    QString shown;
  } cases[] = {
      {"cut at the comma", [] { QFile f(causaleFile()); f.open(QIODevice::WriteOnly); f.write("Spese, varie\r\n"); },
       "Spese"},
      {"an accented letter",
       [] { QFile f(causaleFile()); f.open(QIODevice::WriteOnly); f.write(toAnsi("Iva indetraibile è") + "\r\n"); },
       "Iva indetraibile è"},
      {"missing", [] { QFile::remove(causaleFile()); }, ""},
      {"unreadable", [] { QFile::remove(causaleFile()); QDir().mkdir(causaleFile()); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    messages.clear();
    Form& w = open();
    EXPECT_EQ(w.text("text200"), c.shown);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(messages.beeps(), 0);
    w.unload();
    processEvents();
  }
  QDir().rmdir(causaleFile());
}

// The causale is written as every small file is: synced before it takes its name and its folder
// after. A disk that refuses it leaves the causale before it whole.
TEST_F(NonDeductibleCost, TheCausaleIsWrittenWholeAndAFullDiskKeepsTheOneBefore) {
  std::vector<WholeFileStep> steps;
  {
    ScopedHandler watch{setWholeFileFault, [&](WholeFileStep step, const QString& at) {
                          if (at == causaleFile()) steps.push_back(step);
                          return 0;
                        }};
    rememberPostedCausale(QStringLiteral("Spese varie"));
  }
  EXPECT_EQ(steps, (std::vector{WholeFileStep::Create, WholeFileStep::Sync, WholeFileStep::FolderSync}));
  ScopedHandler full{setWholeFileFault, [](WholeFileStep step, const QString&) {
                       return step == WholeFileStep::Sync ? ENOSPC : 0;
                     }};
  rememberPostedCausale(QStringLiteral("Altro"));
  EXPECT_EQ(lastPostedCausale(), QStringLiteral("Spese varie"));
}

TEST_F(NonDeductibleCost, EveryRefusedPostingWritesNothing) {
  const struct {
    const char* what;
    CostPosting posting;
    QString message;
    QString focus;
  } cases[] = {
      {"no account", {"10/05/2016", "42", "", "14,40", "Iva"}, "NON E' STATO INSERITO IL CONTO", "text50"},
      {"no causale", {"10/05/2016", "42", "Consulenze", "14,40", ""}, "NON E' STATA INSERITA LA CAUSALE", "text200"},
      {"a supplier as account", {"10/05/2016", "42", "Gialli Srl", "14,40", "Iva"}, "", "text50"},
      {"an account gone", {"10/05/2016", "42", "Spese sparite", "14,40", "Iva"}, "", "text50"},
  };
  const std::vector<std::string> before = purchaseBooks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = postNonDeductibleCost(c.posting);
    ASSERT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.title, c.message.isEmpty() ? "" : "Errore");
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_TRUE(outcome.beep);
    EXPECT_EQ(purchaseBooks(), before);
  }
}

TEST_F(NonDeductibleCost, AKeyFoundTakenMovesTheKeyAndTheRegistrationNumberOnTogether) {
  putRecord("ia", " 42", PurchaseJournalRecord{}.toRecord());
  const Outcome outcome = postNonDeductibleCost({"10/05/2016", "42", "Consulenze", "", "Iva"});
  ASSERT_TRUE(outcome.done());
  EXPECT_EQ(outcome.key, "00000043");
  const std::vector<std::string> ia = dumpDataFile(dataFileName("ia"));
  EXPECT_NE(std::find(ia.begin(), ia.end(), " 43|05|||||0|||0|10/05/2016|0|00056|Iva|2016051000042|00000043|0|0||"), ia.end());
}

TEST_F(NonDeductibleCost, AnnullaClosesTheWindowWithTheInvoiceRegisteredAndNoCostLine) {
  QFile::remove(causaleFile());
  Form& w = open();
  const QPointer<Form> guard(&w);
  registerTyped(w, withNonDeductibleVat());
  ASSERT_TRUE(panelShown(w));
  const std::vector<std::string> registered = purchaseBooks();
  click(w, "Command6");
  processEvents();
  EXPECT_TRUE(isClosed(guard));
  EXPECT_EQ(purchaseBooks(), registered);
  size_t invoiceLines = 0;
  for (const std::string& line : registered) invoiceLines += line.find("|00000042|") != std::string::npos && line.starts_with("[ia]");
  EXPECT_EQ(invoiceLines, 4u);
  EXPECT_FALSE(QFile::exists(causaleFile()));
}

} // namespace
} // namespace zenfo::test
