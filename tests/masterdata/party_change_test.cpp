// Changing customers and suppliers in VARCLI and varforn: the party named below the tabs is
// loaded, edited and rewritten under its own key; renames are checked against the whole chart;
// only the party whose data the window shows is ever written.
#include "common/own_changes.h"
#include "masterdata/accounts_file.h"
#include "masterdata/party_change.h"
#include "masterdata/party_registration.h"
#include "party_fixture.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"
#include "support/other_process.h"
#include "support/stored_record.h"

#include <QTabWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>

#include <tuple>

namespace zenfo::test {
namespace {

// The customer and the supplier change windows, each with the party of the small chart it changes.
const struct PartyWindowCase {
  const char* menuKey;
  const char* window;
  const char* name;
  const char* key;
} PartyChangeWindows[] = {{"g3", "VARCLI", "Bianchi Srl", "00060"}, {"h3", "varforn", "Verdi Spa", "00061"}};

class PartyChangeTest : public PartyTest {
 protected:
  void SetUp() override {
    PartyTest::SetUp();
    putSmallChart();  // customer "Bianchi Srl" 60, supplier "Verdi Spa" 61
  }
  Form* loadInto(const QString& key, const QString& window, const QString& name) {
    QPointer<Form> w = openByKey(key, window);
    if (!w) return nullptr;
    typeAndLeave(*w, "text17", name);
    return w;
  }
};

TEST_F(PartyChangeTest, ACustomersNewNameAndAddressAreWrittenUnderItsKeyAndShownWhenLoadedAgain) {
  AccountRecord before = *account("00060");
  QPointer<Form> w = loadInto("g3", "VARCLI", "Bianchi Srl");
  ASSERT_TRUE(w);
  ASSERT_EQ(w->text("text1"), "Bianchi Srl");
  w->setText("text1", "Bianchi & Figli Srl ");
  w->setText("text3", "Corso Italia 5");
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());

  const auto after = account("00060");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->AccountName, "Bianchi & Figli Srl");  // the blank typed after it dropped
  EXPECT_EQ(after->Address, "Corso Italia 5");
  EXPECT_EQ(after->AccountType, before.AccountType);
  EXPECT_EQ(after->MastroNumber, before.MastroNumber);
  EXPECT_EQ(after->FullAccountCode, before.FullAccountCode);
  EXPECT_FALSE(findAccountByName("Bianchi Srl"));
  // The window is ready for the next party.
  EXPECT_EQ(w->text("text17"), "");
  EXPECT_EQ(w->text("text1"), "");
  EXPECT_EQ(w->focusedControl(), "text17");

  typeAndLeave(*w, "text17", "Bianchi & Figli Srl");
  EXPECT_EQ(w->text("text3"), "Corso Italia 5");
}

// A VAT number with a wrong check digit is told as its field is left, by the field's name, and
// kept: the party is written with it.
TEST_F(PartyChangeTest, AVatNumberWithAWrongCheckDigitIsToldAndKept) {
  for (const auto& c : PartyChangeWindows) {
    SCOPED_TRACE(c.window);
    QPointer<Form> w = loadInto(c.menuKey, c.window, c.name);
    ASSERT_TRUE(w);
    messages.clear();
    w->setText("text7", QString());
    typeAndLeave(*w, "text7", "12345678901");
    EXPECT_EQ(messages.prompts(), QStringList{"Partita iva: la cifra di controllo è errata"});
    EXPECT_NE(w->focusedControl(), "text7");
    click(*w, "command1");
    EXPECT_EQ(account(c.key)->VatNumber, "12345678901");
    w->unload();
    processEvents();
  }
}

TEST_F(PartyChangeTest, RenamesAreCheckedAgainstEveryRecordAndLetterCaseCountsAsAChange) {
  QPointer<Form> w = loadInto("h3", "varforn", "Verdi Spa");
  ASSERT_TRUE(w);
  for (const char* taken : {"Bianchi Srl", "Fitti attivi", "Acquisti", "BIANCHI SRL", " bianchi srl "}) {
    messages.clear();
    w->setText("text1", taken);
    click(*w, "command1");
    ASSERT_EQ(messages.prompts().size(), 1) << taken;
    EXPECT_TRUE(messages.prompts()[0].startsWith("Descrizione già registrata: è il nome della scheda "))
        << messages.prompts()[0].toStdString();
    EXPECT_EQ(messages.shown()[0].title, "Errore");
    EXPECT_EQ(w->focusedControl(), "text1");
  }
  EXPECT_EQ(account("00061")->AccountName, "Verdi Spa");

  messages.clear();
  w->setText("text1", "VERDI SPA");
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(account("00061")->AccountName, "VERDI SPA");

  // Stored without the blanks typed around it, and found again by the name typed without them.
  messages.clear();
  typeAndLeave(*w, "text17", "VERDI SPA");
  w->setText("text1", " Verdi Spa ");
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(account("00061")->AccountName, "Verdi Spa");

  // Blanks only: empty.
  typeAndLeave(*w, "text17", "Verdi Spa");
  w->setText("text1", "   ");
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stata inserita la ragione sociale"});
  EXPECT_EQ(account("00061")->AccountName, "Verdi Spa");
}

TEST_F(PartyChangeTest, ANameStoredWithBlanksAroundItIsFoundByTheNameAlone) {
  // As the change window of an earlier version stored what was typed.
  putAccount("00062", " Gialli Srl ", "c", "00001", "");
  putAccount("00063", "Neri Snc ", "f", "00002", "");
  for (const auto& [typed, kind, key] : {std::tuple{"Gialli Srl", PartyKind::Customer, "00062"},
                                         std::tuple{"neri snc", PartyKind::Supplier, "00063"}}) {
    LoadedParty found;
    EXPECT_EQ(findParty(QString::fromUtf8(typed), kind, found), Lookup::Found) << typed;
    EXPECT_EQ(found.key, key);
  }
}

// Cards an earlier version or another workstation stored beside "Bianchi Srl" under the same
// name but for blanks, a line break or capitals: each, loaded by its own name and changed in one
// field, keeps its own name and stays reachable by it, and the other card is untouched; a recase
// onto another card's exact name is refused, naming that card.
TEST_F(PartyChangeTest, ACardOfAnEarlierVersionChangedInOneFieldKeepsItsOwnName) {
  const std::optional<LoadedParty> base = loadParty("Bianchi Srl", PartyKind::Customer);
  ASSERT_TRUE(base);
  const AccountRecord baseBefore = *account(base->key);
  const struct {
    const char* key;
    const char* stored;
  } variants[] = {{"00071", "Bianchi Srl "}, {"00072", " Bianchi Srl"}, {"00073", "Bianchi\nSrl"},
                  {"00074", "Bianchi Srl\u00a0"}};
  for (const auto& v : variants) putAccount(v.key, QString::fromUtf8(v.stored), "c", "00001", "");
  for (const auto& v : variants) {
    SCOPED_TRACE(v.key);
    const QString stored = QString::fromUtf8(v.stored);
    LoadedParty loaded;
    ASSERT_EQ(findParty(stored, PartyKind::Customer, loaded), Lookup::Found);
    ASSERT_EQ(loaded.key, QString::fromLatin1(v.key));
    PartyEntry entry = partyEntryFor(loaded.record);
    entry.phone = QStringLiteral("06 555 1234");
    const Outcome changed = changeParty(loaded, entry, PartyKind::Customer);
    EXPECT_TRUE(changed.done()) << changed.message.toStdString();
    EXPECT_EQ(account(v.key)->Phone, "06 555 1234");
    EXPECT_EQ(account(v.key)->AccountName, stored);
    LoadedParty again;
    ASSERT_EQ(findParty(stored, PartyKind::Customer, again), Lookup::Found);
    EXPECT_EQ(again.key, QString::fromLatin1(v.key));
  }
  EXPECT_TRUE(sameRecordValues(*account(base->key), baseBefore));

  putAccount("00075", "rossi", "c", "00001", "");
  putAccount("00076", "ROSSI", "c", "00001", "");
  LoadedParty lower;
  ASSERT_EQ(findParty("rossi", PartyKind::Customer, lower), Lookup::Found);
  ASSERT_EQ(lower.key, "00075");
  PartyEntry recased = partyEntryFor(lower.record);
  recased.name = "ROSSI";
  const Outcome refused = changeParty(lower, recased, PartyKind::Customer);
  EXPECT_FALSE(refused.done());
  EXPECT_EQ(refused.message, "Descrizione già registrata: è il nome della scheda 00076 ROSSI");
  EXPECT_EQ(account("00075")->AccountName, "rossi");
}

TEST_F(PartyChangeTest, OnlyThePartyTheWindowShowsIsEverWritten) {
  const auto chart = dump("pc");
  QPointer<Form> w = openByKey("h3", "varforn");
  ASSERT_TRUE(w);
  // Nothing loaded yet: "&Registra" writes nothing.
  typeText(*w, "text1", "Nuovo nome");
  click(*w, "command1");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(dump("pc"), chart);

  // A customer's name in the supplier window beeps, keeps the focus and the supplier shown.
  typeAndLeave(*w, "text17", "Verdi Spa");
  messages.clear();
  w->setText("text17", QString());
  typeAndLeave(*w, "text17", "Bianchi Srl");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.prompts(), QStringList{"\"Bianchi Srl\" non è un fornitore del piano dei conti"});
  EXPECT_EQ(w->focusedControl(), "text17");
  EXPECT_EQ(w->text("text1"), "Verdi Spa");
  // The operator gives up on the name: "&Registra" still writes the supplier it shows.
  w->setText("text17", QString());
  w->setText("text3", "Via Nuova 2");
  click(*w, "command1");
  EXPECT_EQ(account("00061")->Address, "Via Nuova 2");
  EXPECT_EQ(account("00060")->Address, "");
  EXPECT_EQ(account("00060")->AccountName, "Bianchi Srl");
}

// The party field of the change windows and of the cards finds the party whatever letters its
// name is typed in, and then shows it as registered; a name no party of the window's kind bears
// is said, not only beeped.
TEST_F(PartyChangeTest, ThePartyFieldFindsANameTypedInOtherLettersAndSaysWhenThereIsNone) {
  const struct {
    const char* menuKey;
    const char* window;
    const char* field;
    const char* typed;
    const char* registered;
    const char* missing;
  } cases[] = {
      {"g3", "VARCLI", "text17", "bianchi SRL", "Bianchi Srl", "\"Rossi\" non è un cliente del piano dei conti"},
      {"h3", "varforn", "text17", "VERDI spa", "Verdi Spa", "\"Rossi\" non è un fornitore del piano dei conti"},
      {"g1", "VISCLI", "text1", "bianchi SRL", "Bianchi Srl", "\"Rossi\" non è un cliente del piano dei conti"},
      {"h1", "visforn", "text1", "VERDI spa", "Verdi Spa", "\"Rossi\" non è un fornitore del piano dei conti"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    messages.clear();
    QPointer<Form> w = openByKey(c.menuKey, c.window);
    ASSERT_TRUE(w);
    typeAndLeave(*w, c.field, c.typed);
    EXPECT_EQ(w->text(c.field), c.registered);
    EXPECT_NE(w->focusedControl(), c.field);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(messages.beeps(), 0);

    w->setText(c.field, QString());
    typeAndLeave(*w, c.field, "Rossi");
    EXPECT_EQ(messages.prompts(), QStringList{c.missing});
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(w->focusedControl(), c.field);
    w->close();
  }
}

TEST_F(PartyChangeTest, ACustomerKeepsItsPayeeFieldsAndASupplierItsSexWhenNoneIsChosen) {
  ASSERT_TRUE(readAccount("00060"));
  AccountRecord changed = storedRecord(readAccount("00060"));
  changed.Surname = "Bianchi";
  changed.Sex = "M";
  changed.NaturalPersonFlag = 1;
  ASSERT_EQ(chartTable().put("00060", changed, isam::Rewrite), 0);
  QPointer<Form> w = loadInto("g3", "VARCLI", "Bianchi Srl");
  ASSERT_TRUE(w);
  w->setText("Text5", "Roma");
  click(*w, "command1");
  const auto c = account("00060");
  EXPECT_EQ(c->City, "Roma");
  EXPECT_EQ(c->Surname, "Bianchi");
  EXPECT_EQ(c->Sex, "M");
  EXPECT_EQ(c->NaturalPersonFlag, 1);

  ASSERT_TRUE(readAccount("00061"));
  changed = storedRecord(readAccount("00061"));
  changed.Sex = "F";
  ASSERT_EQ(chartTable().put("00061", changed, isam::Rewrite), 0);
  const std::optional<LoadedParty> supplier = loadParty("Verdi Spa", PartyKind::Supplier);
  ASSERT_TRUE(supplier);
  PartyEntry entry;
  entry.name = "Verdi Spa";
  entry.foreign = {" ABC", "X", "", ""};
  ASSERT_TRUE(changeParty(*supplier, entry, PartyKind::Supplier).done());
  EXPECT_EQ(account("00061")->Sex, "F");
  EXPECT_EQ(account("00061")->ForeignPayeeData, "ABC" + QString(13, ' ') + "X" + QString(29, ' ') + QString(33, ' '));
}

// Two change windows over one customer: the other saves new payment terms and a phone number
// while this one is open, on another workstation; this one's address change then asks and, with
// "SI", keeps both. "NO" writes nothing and keeps what was typed.
TEST_F(PartyChangeTest, ASaveOverARecordSavedElsewhereAsksAndKeepsTheOtherChanges) {
  const QString question =
      "La scheda di Bianchi Srl è stata variata su un'altra postazione dopo che questa finestra l'ha letta.\n"
      "Registrare comunque le variazioni fatte qui? Le altre variazioni restano.";
  for (const int answer : {AnswerNo, AnswerYes}) {
    SCOPED_TRACE(answer);
    QPointer<Form> w = loadInto("g3", "VARCLI", "Bianchi Srl");
    ASSERT_TRUE(w);
    const AccountRecord before = *account("00060");
    const QString phone = "06 12345" + QString::number(answer);
    const pid_t other = runElsewhere([&] {
      if (workingContext().openQuietly<AccountRecord>() != 0) return 90;
      const std::optional<LoadedParty> loaded = loadParty("Bianchi Srl", PartyKind::Customer);
      if (!loaded) return 91;
      PartyEntry entry = partyEntryFor(loaded->record);
      entry.paymentTerms = "Ri.Ba. 30/60 gg f.m.";
      entry.phone = phone;
      return changeParty(*loaded, entry, PartyKind::Customer).done() ? 0 : 92;
    });
    ASSERT_EQ(exitCodeOf(other), 0);
    w->setText("text3", "Corso Italia 5");
    messages.clear();
    messages.answerNext(answer);
    click(*w, "command1");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{question, 308, "Attenzione"}}));
    const AccountRecord after = *account("00060");
    EXPECT_EQ(after.PaymentTerms, "Ri.Ba. 30/60 gg f.m.");
    EXPECT_EQ(after.Phone, phone);
    EXPECT_EQ(after.Address, answer == AnswerYes ? "Corso Italia 5" : before.Address);
    EXPECT_EQ(w->text("text3"), answer == AnswerYes ? "" : "Corso Italia 5");
    w->unload();
    processEvents();
  }
}

TEST_F(PartyChangeTest, NotesTypedWithFormattingAreShownAgainAsTyped) {
  QPointer<Form> w = loadInto("g3", "VARCLI", "Bianchi Srl");
  ASSERT_TRUE(w);
  auto* notes = w->control<QTextEdit>("RichTextBox1");
  notes->setPlainText("Paga sempre");
  QTextCursor all(notes->document());
  all.select(QTextCursor::Document);
  notes->setTextCursor(all);
  QTextCharFormat italic;
  italic.setFontItalic(true);
  notes->mergeCurrentCharFormat(italic);
  click(*w, "XPButton204");
  const QString typed = notes->toHtml();
  click(*w, "command1");

  typeAndLeave(*w, "text17", "Bianchi Srl");
  EXPECT_EQ(notes->toPlainText(), "Paga sempre");
  EXPECT_EQ(notes->toHtml(), typed);
  QTextCursor first(notes->document());
  first.movePosition(QTextCursor::Right);
  EXPECT_TRUE(first.charFormat().fontItalic());
}

// What the main window's area does with Ctrl+Tab, wherever the focus is: it steps through the
// windows, and no control sees the key.
class AreaTakingCtrlTab : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ControlModifier);
  }
};

// Both windows: Tab goes from the fax through the e-mail and the payment terms to "Registra",
// and Shift+Tab comes back the same way; on the "Note" page Tab leaves the notes for "Registra"
// and "Annulla" without typing into them, and Ctrl+Tab types the tab.
TEST_F(PartyChangeTest, TabGoesThroughEveryFieldBothWaysAndLeavesTheNotes) {
  // The main window's area, there before any window opens, takes Ctrl+Tab for its windows before
  // the control with the focus sees it.
  AreaTakingCtrlTab area;
  qApp->installEventFilter(&area);
  for (const auto& [key, window, name] : {std::tuple{"g3", "VARCLI", "Bianchi Srl"}, {"h3", "varforn", "Verdi Spa"}}) {
    SCOPED_TRACE(window);
    QPointer<Form> w = loadInto(key, window, name);
    ASSERT_TRUE(w);
    focusControl(*w, "text14");
    QStringList forwards, backwards;
    for (int press = 0; press < 3; ++press) {
      leaveField(*w, w->focusedControl());
      forwards << w->focusedControl();
    }
    EXPECT_EQ(forwards, (QStringList{"text30", "combo1", "command1"}));
    for (int press = 0; press < 3; ++press) {
      backTabField(*w, w->focusedControl());
      backwards << w->focusedControl();
    }
    EXPECT_EQ(backwards, (QStringList{"combo1", "text30", "text14"}));

    w->control<QTabWidget>("TabPro1")->setCurrentIndex(1);
    auto* notes = w->control<QTextEdit>("RichTextBox1");
    notes->setPlainText("Paga");
    notes->moveCursor(QTextCursor::End);
    focusControl(*w, "RichTextBox1");
    pressKey(*w, "RichTextBox1", Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"));
    EXPECT_EQ(w->focusedControl(), "RichTextBox1");
    EXPECT_EQ(w->control<QTabWidget>("TabPro1")->currentIndex(), 1);
    leaveField(*w, "RichTextBox1");
    EXPECT_EQ(w->focusedControl(), "command1");
    leaveField(*w, "command1");
    EXPECT_EQ(w->focusedControl(), "Command2");
    EXPECT_EQ(notes->toPlainText(), "Paga\t");
    w->unload();
  }
}

// The party field is on the Tab round: going round either way passes through it and leaves the
// card as typed, and "Registra" stores what was typed.
TEST_F(PartyChangeTest, ChangesTypedOnTheCardSurviveTabRoundsThroughThePartyField) {
  for (const auto& c : PartyChangeWindows) {
    SCOPED_TRACE(c.window);
    QPointer<Form> w = loadInto(c.menuKey, c.window, c.name);
    ASSERT_TRUE(w);
    w->setText("text3", QString());
    typeText(*w, "text3", "Via Nuova 99");
    messages.clear();
    for (const bool forwards : {true, false}) {
      SCOPED_TRACE(forwards ? "Tab" : "Shift+Tab");
      QStringList walked;
      do {
        if (forwards)
          leaveField(*w, w->focusedControl());
        else
          backTabField(*w, w->focusedControl());
        walked << w->focusedControl();
      } while (walked.last() != "text3" && walked.size() < 40);
      EXPECT_EQ(walked.last(), "text3");
      EXPECT_TRUE(walked.contains("text17")) << walked.join(" ").toStdString();
      EXPECT_EQ(w->text("text3"), "Via Nuova 99");
    }
    EXPECT_TRUE(messages.shown().empty());
    click(*w, "command1");
    EXPECT_EQ(account(c.key)->Address, "Via Nuova 99");
    w->unload();
    processEvents();
  }
}

// Another party named with changes pending on the card: "NO" keeps the card and names its party
// again, "SI" shows the other party; with nothing typed the other is shown without a question.
TEST_F(PartyChangeTest, NamingAnotherPartyWithChangesPendingAsksFirst) {
  putAccount("00062", "Rossi Snc", "c", "00001", "");
  const QString question =
      "Le variazioni fatte alla scheda di Bianchi Srl non sono state registrate.\n"
      "Mostrare la scheda di Rossi Snc e perderle?";
  QPointer<Form> w = loadInto("g3", "VARCLI", "Bianchi Srl");
  ASSERT_TRUE(w);
  w->setText("text3", "Via Nuova 99");
  for (const int answer : {AnswerNo, AnswerYes}) {
    SCOPED_TRACE(answer);
    messages.clear();
    messages.answerNext(answer);
    w->setText("text17", QString());
    typeAndLeave(*w, "text17", "Rossi Snc");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{question, 292, "Attenzione"}}));
    EXPECT_EQ(w->text("text17"), answer == AnswerNo ? "Bianchi Srl" : "Rossi Snc");
    EXPECT_EQ(w->text("text1"), answer == AnswerNo ? "Bianchi Srl" : "Rossi Snc");
    EXPECT_EQ(w->text("text3"), answer == AnswerNo ? "Via Nuova 99" : "");
  }
  // "Registra" after "SI" writes the party shown, and the other kept its address.
  w->setText("text3", "Corso Italia 5");
  click(*w, "command1");
  EXPECT_EQ(account("00062")->Address, "Corso Italia 5");
  EXPECT_EQ(account("00060")->Address, "");

  messages.clear();
  typeAndLeave(*w, "text17", "Rossi Snc");
  w->setText("text17", QString());
  typeAndLeave(*w, "text17", "Bianchi Srl");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(w->text("text1"), "Bianchi Srl");
}

TEST_F(PartyChangeTest, EscInThePartyFieldClosesTheWindowWithoutWriting) {
  const auto chart = dump("pc");
  QPointer<Form> w = loadInto("h3", "varforn", "Verdi Spa");
  ASSERT_TRUE(w);
  w->setText("text3", "Via Nuova 2");
  pressKey(*w, "text17", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(dump("pc"), chart);
}

} // namespace
} // namespace zenfo::test
