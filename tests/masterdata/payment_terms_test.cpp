// Payment terms: the first free key, the fields each choice stores, the refusals, the deletion
// guard, and the window REGPAG with its enabling rules.
#include "masterdata/ui/REGPAG.h"
#include "masterdata/payment_terms.h"
#include "masterdata_fixture.h"
#include "common/archive_errors.h"
#include "support/scoped_handler.h"

#include <QListWidget>

namespace zenfo::test {
namespace {

class PaymentTermsTest : public MasterdataTest {
 protected:
  static PaymentTermsEntry entry(const QString& description) {
    PaymentTermsEntry e;
    e.description = description;
    return e;
  }
  // Reads the terms back from the archive, so a check sees what was written and not the entry
  // passed in. Missing terms give "(none)", which no stored record can produce since it has no
  // separators.
  static QString stored(const QString& description) {
    const auto r = findPaymentTerms(description, 1149);
    if (!r) return QStringLiteral("(none)");
    return QStringList{r->PaymentKind, QString::number(r->InstalmentCount), QString::number(r->MonthsToFirstDue),
                       QString::number(r->DueDay), QString::number(r->AugustRule), QString::number(r->SkipAugust)}
        .join(u'|');
  }
};

TEST_F(PaymentTermsTest, NewTermsTakeTheLowestFreeKeyAndReadBack) {
  PaymentTermsEntry riba = entry("Ri.Ba. 60/90/120 gg f.m.");
  riba.bankReceipt = true;
  riba.instalments = 3;
  riba.monthsToFirstDue = 2;
  riba.dueDay = 30;
  // This choice is stored as 2 in the August rule; the month-end choice is stored as 1.
  riba.augustDecemberOn15 = true;
  const Outcome first = registerPaymentTerms(riba);
  ASSERT_TRUE(first.done());
  // The fixture's two terms hold 0001 and 0002, so the lowest free key is 0003.
  EXPECT_EQ(first.key, "0003");
  EXPECT_EQ(stored("Ri.Ba. 60/90/120 gg f.m."), "rb|3|2|30|2|0");

  // A key freed by a deletion is given again.
  ASSERT_TRUE(deletePaymentTerms("Ri.Ba. 30/60 gg f.m.").done());
  // The deletion freed 0002, which is given first; 0003 is still in use, so the next terms get
  // 0004.
  EXPECT_EQ(registerPaymentTerms(entry("Bonifico 30 gg")).key, "0002");
  EXPECT_EQ(registerPaymentTerms(entry("Bonifico 60 gg")).key, "0004");
  // The descriptions come in alphabetical order: by key "Rimessa diretta a vista", under 0001,
  // would be first.
  EXPECT_EQ(paymentTermsDescriptions(), (QStringList{"Bonifico 30 gg", "Bonifico 60 gg",
                                                     "Ri.Ba. 60/90/120 gg f.m.", "Rimessa diretta a vista"}));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(workingContext().isOpen<PaymentTermsRecord>());  // opened and closed around every operation
}

// A terms file that does not open, or whose walk fails part-way (kept busy by another
// workstation or damaged), gives no list at all: the descriptions read before the failure are
// not offered as the whole list, and the failed read is said with its file and status.
TEST_F(PaymentTermsTest, AListThatCannotBeReadWhollyIsNoneAndSaysWhy) {
  ASSERT_TRUE(registerPaymentTerms(entry("Bonifico 30 gg")).done());
  // At least two terms are needed, or a failure after the first record would not fall part-way
  // through the walk.
  ASSERT_GE(paymentTermsDescriptions().size(), 2);
  // Two places of failure with two statuses each make four runs, and each of them must end with an
  // empty list and a message.
  for (const bool opens : {false, true}) {
    for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
      SCOPED_TRACE(testing::Message() << (opens ? "open " : "part-way ") << status);
      messages.clear();
      QStringList listed;
      {
        // The first fault strikes when the named file is opened, the second after one record has
        // been read.
        const records::ReadFault fault = opens ? records::ReadFault{.status = status, .file = "cpag", .opens = true}
                                               : records::ReadFault{.status = status, .after = 1};
        // The fault lasts only to the end of this block, so the checks below run without it.
        const ScopedHandler installed{records::setReadFault, fault};
        listed = paymentTermsDescriptions();
      }
      EXPECT_TRUE(listed.isEmpty());
      // Asserted rather than expected, because the lines below take the first prompt, which an
      // empty list does not have.
      ASSERT_FALSE(messages.shown().empty());
      EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
      EXPECT_TRUE(messages.prompts().front().contains(archiveName(PaymentTermsArchive)));
    }
  }
  // With the fault gone the same call lists the terms again: a failed read must not hinder the
  // next one.
  EXPECT_FALSE(paymentTermsDescriptions().isEmpty());
}

TEST_F(PaymentTermsTest, EachChoiceStoresWhatTheDueDatesWillRead) {
  struct Case {
    const char* description;
    // Each case changes only the choices it names. "Uno" changes nothing and so shows the
    // defaults: direct remittance, one instalment, one month to the first due date, no fixed day.
    std::function<void(PaymentTermsEntry&)> choose;
    const char* stored;  // kind|instalments|months|day|august|skip
  } cases[] = {
      {"Uno", [](PaymentTermsEntry&) {}, "rd|1|1|0|0|0"},
      // "a vista" stores no months, whatever the month options show.
      {"Due", [](PaymentTermsEntry& e) { e.instalments = 0; e.monthsToFirstDue = 3; }, "rd|0|0|0|0|0"},
      {"Tre", [](PaymentTermsEntry& e) { e.instalments = 4; e.monthsToFirstDue = 5; e.dueDay = 15; }, "rd|4|5|15|0|0"},
      {"Quattro", [](PaymentTermsEntry& e) { e.augustAtMonthEnd = true; }, "rd|1|1|0|1|0"},
      {"Cinque", [](PaymentTermsEntry& e) { e.skipAugust = true; }, "rd|1|1|0|0|1"},
      // Description only: no kind and zeros, whatever the other choices.
      {"Sei", [](PaymentTermsEntry& e) { e.descriptionOnly = true; e.bankReceipt = true; e.instalments = 7;
                                          e.augustAtMonthEnd = true; }, "|0|0|0|0|0"},
  };
  // The descriptions all differ because a repeated one would be refused as already registered.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    PaymentTermsEntry e = entry(c.description);
    c.choose(e);
    ASSERT_TRUE(registerPaymentTerms(e).done());
    EXPECT_EQ(stored(c.description), c.stored);
  }
}

// Records are compared, not entries, because writing drops choices that do not count. Terms with 0
// instalments and 1 month are stored with 0 months, so the entry read back may differ from the
// first one, yet it must produce the same record.
TEST(PaymentTermsEntry, EveryRecordTheWindowWritesComesBackAsTheSameEntry) {
  // The last argument sets at most one of the three August flags. It is not the stored rule: 3
  // means skipping August, which the record keeps in a field of its own.
  const auto entryOf = [](bool descriptionOnly, bool bankReceipt, int instalments, int months, int day, int august) {
    PaymentTermsEntry e;
    e.description = "Termini";
    e.descriptionOnly = descriptionOnly;
    e.bankReceipt = bankReceipt;
    e.instalments = instalments;
    e.monthsToFirstDue = months;
    e.dueDay = day;
    e.augustAtMonthEnd = august == 1;
    e.augustDecemberOn15 = august == 2;
    e.skipAugust = august == 3;
    return e;
  };
  // The first two entries both store zeros in every number; only the kind, empty for a description
  // alone and "rd" for payment at sight, tells them apart when read back.
  for (const PaymentTermsEntry& e : {entryOf(true, false, 1, 1, 0, 0), entryOf(false, false, 0, 1, 0, 0),
                                     entryOf(false, true, 3, 2, MonthEndDueDay, 1), entryOf(false, false, 2, 5, 15, 2),
                                     entryOf(false, true, 4, 3, 10, 3)}) {
    const PaymentTermsRecord record = paymentTermsRecordFor(e);
    EXPECT_EQ(paymentTermsRecordFor(paymentTermsEntryFor(record)), record) << record.PaymentKind.toStdString();
  }
}

TEST_F(PaymentTermsTest, RefusalsWriteNothing) {
  // Taken before the attempts, to show at the end that none of them changed the archive.
  const auto before = dump("cpag");
  // The values lie just past their limits: 5 instalments where 4 are allowed, 6 months where 150
  // days make 5, and 31 characters where 30 fit.
  struct Case {
    std::function<void(PaymentTermsEntry&)> change;
    const char* message;
  } cases[] = {
      {[](PaymentTermsEntry& e) { e.description = ""; }, "Non è stata inserita la descrizione"},
      {[](PaymentTermsEntry& e) { e.description = "   "; }, "Non è stata inserita la descrizione"},
      {[](PaymentTermsEntry& e) { e.description = "Rimessa diretta a vista"; }, "Descrizione già registrata"},
      {[](PaymentTermsEntry& e) { e.instalments = 5; }, "Il numero delle rate deve essere compreso tra 0 e 4"},
      {[](PaymentTermsEntry& e) { e.monthsToFirstDue = 6; }, "La prima scadenza deve cadere tra 30 e 150 giorni"},
      {[](PaymentTermsEntry& e) { e.dueDay = 31; }, "Il giorno di scadenza non è valido"},
      {[](PaymentTermsEntry& e) { e.description = QString(31, u'x'); }, "La descrizione non può superare 30 caratteri"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Every case starts from an entry that would be accepted, so the message can only come from
    // the one field changed.
    PaymentTermsEntry e = entry("Nuove condizioni");
    c.change(e);
    const Outcome outcome = registerPaymentTerms(e);
    EXPECT_EQ(outcome.kind, Outcome::Refused);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.title, "Errore");
    // The focus goes to the description even when the refused value is a number of instalments,
    // months or a day.
    EXPECT_EQ(outcome.focus, "text1");
  }
  EXPECT_EQ(dump("cpag"), before);
  // A refusal too must leave the archive closed.
  EXPECT_FALSE(workingContext().isOpen<PaymentTermsRecord>());
}

TEST_F(PaymentTermsTest, TheTermsEveryPartyIsOfferedAreNeverDeleted) {
  // Refused by its text, though the terms exist and could be found.
  const Outcome outcome = deletePaymentTerms("Rimessa diretta a vista");
  EXPECT_EQ(outcome.kind, Outcome::Refused);
  EXPECT_TRUE(outcome.message.isEmpty());  // a beep alone
  EXPECT_NE(stored("Rimessa diretta a vista"), "(none)");
  // The trailing blank counts: neither the check for a repeated description nor the guard takes
  // this text for the default terms. A description made only of blanks is refused all the same.
  ASSERT_TRUE(registerPaymentTerms(entry("Rimessa diretta a vista ")).done());  // any other text goes
  EXPECT_TRUE(deletePaymentTerms("Rimessa diretta a vista ").done());
}

// ---- The window ------------------------------------------------------------------------------

class RegpagWindowTest : public PaymentTermsTest {
 protected:
  // The window is opened anew for each test, after the base fixture has prepared the archive,
  // because the list is filled from it on opening.
  void SetUp() override {
    PaymentTermsTest::SetUp();
    window = openWindow("REGPAG", [] { return new REGPAG; }, OpenMode::Child);
    activateWindow(window);
    list = window->control<QListWidget>("List1");
  }
  QStringList listed() const { return listItems(list); }
  // Makes the line current instead of clicking it, then lets pending events run so the window has
  // shown the terms before the test looks. The text must match exactly, and a missing line ends
  // only this helper.
  void select(const QString& description) {
    const auto found = list->findItems(description, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    list->setCurrentItem(found.first());
    processEvents();
  }
  bool enabled(const char* name) const { return window->control(name)->isEnabled(); }
  // The fixture only points at the window and its list and deletes neither; a test that reopens
  // the window must set both again.
  Form* window = nullptr;
  QListWidget* list = nullptr;
};

TEST_F(RegpagWindowTest, OpensWithTheListAndTheUsualChoices) {
  EXPECT_EQ(listed(), (QStringList{"Ri.Ba. 30/60 gg f.m.", "Rimessa diretta a vista"}));
  // These are the same defaults a new entry has: direct remittance, one instalment, first due
  // after 30 days, no fixed day.
  for (const char* option : {"tipord", "rate1", "salto30", "giornodf"}) EXPECT_TRUE(window->isChecked(option));
  for (const char* box : {"Check1", "Check2", "Check3", "Check4"}) EXPECT_FALSE(window->isChecked(box));
  EXPECT_EQ(focusedControl(*window), "text1");
}

TEST_F(RegpagWindowTest, NewTermsAreWrittenAndAppendedToTheList) {
  typeText(*window, "text1", "Ri.Ba. 90 gg f.m.");
  click(*window, "tiporb");
  click(*window, "salto90");
  click(*window, "giornofm");
  click(*window, "Check4");
  click(*window, "Check2");  // unticks "Agosto e Dicembre al 15 successivo"
  EXPECT_FALSE(window->isChecked("Check4"));
  click(*window, "command1");
  EXPECT_TRUE(messages.shown().empty());
  // "tiporb" gives rb, the untouched "rate1" gives 1, "salto90" gives 3 months and "giornofm"
  // gives day 30. Check2 sets the skip to 1, and the unticked Check4 leaves the August rule at 0.
  EXPECT_EQ(stored("Ri.Ba. 90 gg f.m."), "rb|1|3|30|0|1");
  // The new line is added at the end, not in its alphabetical place, which would be before
  // "Rimessa diretta a vista".
  EXPECT_EQ(listed().last(), "Ri.Ba. 90 gg f.m.");
  EXPECT_EQ(window->text("text1"), "");
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_TRUE(window->isChecked("tiporb"));  // the choices stay for the next terms

  // The first confirmation emptied the field, so the same text is typed again to meet the refusal.
  typeText(*window, "text1", "Ri.Ba. 90 gg f.m.");
  click(*window, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Descrizione già registrata"});
  EXPECT_EQ(messages.beeps(), 1);
}

TEST_F(RegpagWindowTest, AtSightAndDescriptionOnlyDisableWhatTheyDoNotUse) {
  // Another day is chosen first; with "giornodf" still ticked from the opening, the check that the
  // window goes back to it would prove nothing.
  click(*window, "giorno15");
  // Payment at sight has no months and no month-end day, so those options are disabled and the day
  // falls back to "giornodf", which stays enabled.
  click(*window, "rate0");
  EXPECT_FALSE(enabled("salto60"));
  EXPECT_FALSE(enabled("giornofm"));
  EXPECT_TRUE(enabled("giornodf"));
  EXPECT_TRUE(window->isChecked("giornodf"));
  // Any number of instalments above zero needs the months again.
  click(*window, "rate2");
  EXPECT_TRUE(enabled("salto60"));

  click(*window, "Check3");
  // Check3 is not among the disabled controls, since unticking it is the way back.
  for (const char* name : {"tipord", "rate1", "salto30", "giornodf", "Check1", "Check2", "Check4"})
    EXPECT_FALSE(enabled(name)) << name;
  EXPECT_EQ(focusedControl(*window), "text1");
  typeText(*window, "text1", "Pagamento anticipato");
  click(*window, "command1");
  // The record holds no kind and only zeros, although the window still had two instalments chosen
  // before Check3 was ticked.
  EXPECT_EQ(stored("Pagamento anticipato"), "|0|0|0|0|0");
  click(*window, "Check3");
  EXPECT_TRUE(enabled("Check1"));
  EXPECT_TRUE(enabled("rate3"));
}

TEST_F(RegpagWindowTest, ALineClickedShowsItsTerms) {
  PaymentTermsEntry only = entry("Solo descrizione");
  only.descriptionOnly = true;
  ASSERT_TRUE(registerPaymentTerms(only).done());
  // The terms were registered without the window, so it is closed and opened again to have them in
  // its list.
  window->unload();
  window = openWindow("REGPAG", [] { return new REGPAG; }, OpenMode::Child);
  list = window->control<QListWidget>("List1");

  select("Ri.Ba. 30/60 gg f.m.");
  EXPECT_EQ(window->text("text1"), "Ri.Ba. 30/60 gg f.m.");
  // The options come from the stored record: two instalments, the first after one month, due at
  // month end.
  for (const char* option : {"tiporb", "rate2", "salto30", "giornofm"}) EXPECT_TRUE(window->isChecked(option)) << option;
  EXPECT_FALSE(window->isChecked("Check3"));

  select("Solo descrizione");
  EXPECT_TRUE(window->isChecked("Check3"));
  EXPECT_FALSE(enabled("tiporb"));
  EXPECT_FALSE(enabled("Check1"));

  // Chosen right after a line with a description alone, so the window must also untick Check3 and
  // undo what it had disabled.
  select("Rimessa diretta a vista");
  EXPECT_FALSE(window->isChecked("Check3"));
  EXPECT_TRUE(window->isChecked("tipord"));
  // Zero instalments tick "rate0", which in turn keeps the month options disabled, as when the
  // operator clicks it.
  EXPECT_TRUE(window->isChecked("rate0"));
  EXPECT_FALSE(enabled("salto30"));
  EXPECT_TRUE(window->isChecked("giornodf"));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RegpagWindowTest, DeletionNeedsALineAndSparesTheDefaultTerms) {
  // No line is selected when the window opens, so there is nothing to delete yet.
  click(*window, "Command2");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato selezionato nessun pagamento"});
  EXPECT_EQ(messages.shown()[0].title, "Errore");

  messages.clear();
  select("Rimessa diretta a vista");
  click(*window, "Command2");
  // The refusal for the default terms has no text, so the window beeps without showing a message,
  // and the line stays.
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(listed().size(), 2);

  select("Ri.Ba. 30/60 gg f.m.");
  click(*window, "Command2");
  EXPECT_EQ(listed(), QStringList{"Rimessa diretta a vista"});
  EXPECT_EQ(window->text("text1"), "");
  // The line must go from the archive as well as from the list.
  EXPECT_EQ(stored("Ri.Ba. 30/60 gg f.m."), "(none)");
}

} // namespace
} // namespace zenfo::test
