// Registering customers and suppliers: the numbers from "conto", the groups they hang under,
// the fields of each kind, the refusals and warnings of the windows RCLIENTE and regforn, and
// the copy into a next year already opened.
#include "common/data_file_dump.h"
#include "common/fiscal_checks.h"
#include "common/file_set.h"
#include "common/records/file_table.h"
#include "masterdata/party_registration.h"
#include "party_fixture.h"
#include "support/long_text.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace zenfo::test {
namespace {

class PartyRegistrationTest : public PartyTest {
 protected:
  static PartyEntry named(const QString& name, const QString& city = {}) {
    PartyEntry entry;
    entry.name = name;
    entry.city = city;
    return entry;
  }
};

TEST_F(PartyRegistrationTest, ACustomerHangsUnderItsGroupWithTheNextNumberAndTheWindowEmptiesItself) {
  Form* w = openByKey("g2", "RCLIENTE");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->text("combo1"), "Rimessa diretta a vista");
  typeAndLeave(*w, "text1", "  Rossi Mario ");
  typeText(*w, "text3", "Via Roma 1");
  typeText(*w, "Text5", "Milano");
  typeAndLeave(*w, "Text6", "mi");
  typeText(*w, "Text4", "20a100");  // the letter is dropped with a beep
  typeText(*w, "text30", "rossi@example.it");
  w->control<QComboBox>("combo1")->setCurrentText("Ri.Ba. 30/60 gg f.m.");
  click(*w, "command1");

  const auto c = account("00051");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->AccountName, "Rossi Mario");
  EXPECT_EQ(c->AccountType, "c");
  EXPECT_EQ(c->MastroNumber, "00001");
  EXPECT_EQ(c->FullAccountCode, "0000100051");
  EXPECT_EQ(c->AccountSide, "");
  EXPECT_EQ(c->Province, "MI");
  EXPECT_EQ(c->PostCode, "20100");
  EXPECT_EQ(c->City, "Milano");
  EXPECT_EQ(c->Email, "rossi@example.it");
  EXPECT_EQ(c->PaymentTerms, "Ri.Ba. 30/60 gg f.m.");
  // A customer carries no payee data.
  EXPECT_EQ(c->ForeignPayeeData, "");
  EXPECT_EQ(c->Sex, "");
  EXPECT_EQ(c->NaturalPersonFlag, 0);
  EXPECT_EQ(counter("conto"), 51);
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());

  for (const char* field : {"text1", "text3", "Text5", "Text6", "Text4", "text30"}) EXPECT_EQ(w->text(field), "") << field;
  EXPECT_EQ(w->text("combo1"), "Ri.Ba. 30/60 gg f.m.");  // the choice is kept for the next
  EXPECT_EQ(w->focusedControl(), "text1");

  // The next one without a choice of terms: the default.
  w->control<QComboBox>("combo1")->setCurrentIndex(-1);
  typeText(*w, "text1", "Neri Luca");
  click(*w, "command1");
  EXPECT_EQ(partyNamed("Neri Luca")->PaymentTerms, "Rimessa diretta a vista");
  EXPECT_EQ(partyNamed("Neri Luca")->FullAccountCode, "0000100052");
}

TEST_F(PartyRegistrationTest, ASupplierHangsUnderItsGroupWithItsPayeeData) {
  Form* w = openByKey("h2", "regforn");
  ASSERT_TRUE(w);
  ASSERT_EQ(w->control<QTabWidget>("TabPro1")->count(), 3);
  typeText(*w, "text1", "Verdi Giuseppe");
  w->control<QTabWidget>("TabPro1")->setCurrentIndex(2);
  click(*w, "Check1");
  typeText(*w, "Text204", "Verdi");
  typeText(*w, "Text205", "Giuseppe");
  typeAndLeave(*w, "text201", "01021970");
  typeText(*w, "Text719", "D");
  click(*w, "command1");

  const auto f = partyNamed("Verdi Giuseppe");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->AccountType, "f");
  EXPECT_EQ(f->MastroNumber, "00002");
  EXPECT_EQ(f->FullAccountCode, "0000200051");
  EXPECT_EQ(f->NaturalPersonFlag, 1);
  EXPECT_EQ(f->Surname, "Verdi");
  EXPECT_EQ(f->BirthDate, "01/02/1970");
  EXPECT_EQ(f->Sex, "");  // neither option chosen
  EXPECT_EQ(f->ForeignPayeeData, QString(76, ' ') + "D  ");
  EXPECT_TRUE(messages.shown().empty());
  // Everything of the three tabs is emptied, the first tab shown again.
  EXPECT_FALSE(w->isChecked("Check1"));
  EXPECT_EQ(w->text("Text719"), "");
  EXPECT_EQ(w->control<QTabWidget>("TabPro1")->currentIndex(), 0);

  typeText(*w, "text1", "Gialli Srl");
  w->control<QTabWidget>("TabPro1")->setCurrentIndex(2);
  click(*w, "Option2");
  click(*w, "command1");
  EXPECT_EQ(partyNamed("Gialli Srl")->Sex, "F");
  EXPECT_EQ(partyNamed("Gialli Srl")->ForeignPayeeData, QString(79, ' '));
  EXPECT_FALSE(w->isChecked("Option2"));
}

TEST_F(PartyRegistrationTest, ANameInTheChartIsRefusedWhenLeftAndAgainOnConfirming) {
  putSmallChart();
  const auto before = dump("pc");
  Form* w = openByKey("h2", "regforn");
  ASSERT_TRUE(w);
  // Any kind of record: a customer's name, and a conto's; in other letters or with blanks
  // around, the same name.
  // Blanks of another kind or doubled show as one blank: the same name.
  for (const char* name : {"Bianchi Srl", "Fitti attivi", "bianchi srl", "BIANCHI SRL", " Bianchi Srl ", "FITTI ATTIVI",
                           "Bianchi\u00a0Srl", "Bianchi\u202fSrl", "Bianchi  Srl"}) {
    messages.clear();
    w->setText("text1", QString());
    typeAndLeave(*w, "text1", name);
    EXPECT_EQ(messages.prompts(), QStringList{"Già registrato"}) << name;
    EXPECT_EQ(messages.shown()[0].title, "Errore");
    EXPECT_EQ(messages.shown()[0].style, 48);
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(w->focusedControl(), "text1");
  }
  // Put in by another workstation after the field was left: confirming checks again.
  messages.clear();
  const auto counterBefore = counter("conto");
  for (const char* name : {" Verdi Spa ", "VERDI SPA", "verdi spa\n"}) {
    const Outcome outcome = registerParty(named(name), PartyKind::Supplier);
    EXPECT_EQ(outcome.kind, Outcome::Refused) << name;
    EXPECT_EQ(outcome.message, "Già registrato");
  }
  EXPECT_EQ(counter("conto"), counterBefore);
  EXPECT_EQ(dump("pc"), before);
  // The two apostrophes are one.
  ASSERT_TRUE(registerParty(named("Bar D'Oro"), PartyKind::Supplier).done());
  EXPECT_EQ(registerParty(named(QString::fromUtf8("Bar D’Oro")), PartyKind::Customer).message, "Già registrato");
}

TEST_F(PartyRegistrationTest, AnEmptyNameWritesNothingAndTakesNoNumber) {
  Form* w = openByKey("g2", "RCLIENTE");
  ASSERT_TRUE(w);
  for (const char* name : {"", "    "}) {
    messages.clear();
    w->setText("text1", name);
    typeText(*w, "text3", "Via Roma 1");
    click(*w, "command1");
    EXPECT_EQ(messages.prompts(), QStringList{"Non è stata inserita la ragione sociale"});
    EXPECT_EQ(messages.shown()[0].title, "");
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(w->text("text3"), "Via Roma 1");  // what was typed stays
    w->setText("text3", QString());
  }
  EXPECT_TRUE(dump("pc").empty());
  EXPECT_EQ(counter("conto"), 50);
}

TEST_F(PartyRegistrationTest, ANumberTakenMeanwhileMovesOnToTheNextFreeOne) {
  putAccount("00051", "Conto altrui", "cc", "00017", "c");
  putAccount("00052", "Altro conto", "cc", "00017", "c");
  const Outcome outcome = registerParty(named("Rossi Mario"), PartyKind::Customer);
  ASSERT_TRUE(outcome.done());
  EXPECT_EQ(outcome.key, "00053");
  EXPECT_EQ(account("00053")->FullAccountCode, "0000100053");
  EXPECT_EQ(account("00051")->AccountName, "Conto altrui");
  EXPECT_EQ(counter("conto"), 53);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PartyRegistrationTest, AVeryLongNameIsCutToTheFieldsLength) {
  const QString longName = QString(40, 'A') + "Z";
  Form* w = openByKey("g2", "RCLIENTE");
  ASSERT_TRUE(w);
  typeText(*w, "text1", longName);
  EXPECT_EQ(w->text("text1"), QString(30, 'A'));
  // Whatever calls the registration, the stored name fits the name index.
  ASSERT_TRUE(registerParty(named(QString(35, 'B')), PartyKind::Customer).done());
  EXPECT_TRUE(partyNamed(QString(30, 'B')));
}

TEST_F(PartyRegistrationTest, ANameIsStoredOnOneLineTrimmedAndCutAtAWholeCharacter) {
  const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
  const struct {
    QString typed;
    QString stored;
  } cases[] = {
      {QStringLiteral("Rossi\nMario Srl"), QStringLiteral("Rossi Mario Srl")},  // a cell typed with Alt+Enter
      {QStringLiteral("Neri\r\nSnc"), QStringLiteral("Neri Snc")},
      {QStringLiteral("Gialli\tSas"), QStringLiteral("Gialli Sas")},
      {QStringLiteral("  Blu Srl  "), QStringLiteral("Blu Srl")},
      {QString::fromUtf8("Citta\xcc\x80 Srl"), QString::fromUtf8("Città Srl")},
      {QString(29, u'E') + emoji, QString(29, u'E')},  // the emoji would be cut in half
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const Outcome outcome = registerParty(named(c.typed, QStringLiteral("Forlì\nFC")), PartyKind::Customer);
    ASSERT_TRUE(outcome.done());
    const std::optional<AccountRecord> stored = account(outcome.key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->AccountName, c.stored);
    EXPECT_EQ(stored->City, "Forlì FC");
  }
}

TEST_F(PartyRegistrationTest, FiscalCodeAndVatNumberAreUpperCasedAndWarnedOnly) {
  QString body = "RSSMRA80A01H501";
  const QString valid = body + fiscalCodeCheckCharacter(body);
  const QChar wrong = valid.back() == 'A' ? QChar('B') : QChar('A');
  struct Case {
    const char* field;
    QString typed;
    QString kept;
    const char* message;  // empty: no warning
    int style;
  } cases[] = {
      {"text9", valid.toLower(), valid, "", 0},
      {"text9", body + wrong, body + wrong, "Il codice fiscale non è corretto", 48},
      {"text9", "abc", "ABC", "Il codice fiscale è errato", 48},
      {"text9", "01234567897", "01234567897", "", 0},                              // a valid VAT number
      {"text9", "01234567890", "01234567890", "Il codice fiscale non è corretto", 64},  // wrong check digit
      {"text9", "", "", "", 0},
      // "Partita iva" names itself: a foreign or old number may be meant, so it is kept.
      {"text7", "01234567897", "01234567897", "", 0},
      {"text7", "12345678901", "12345678901", "Partita iva: la cifra di controllo è errata", 48},
      {"text7", "1234567", "1234567", "Partita iva: deve avere 11 cifre", 48},
      {"text7", "00000000000", "00000000000", "Partita iva: non può essere tutta di zeri", 48},
      {"text7", "", "", "", 0},
  };
  Form* w = openByKey("g2", "RCLIENTE");
  ASSERT_TRUE(w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    messages.clear();
    w->setText(c.field, QString());
    typeAndLeave(*w, c.field, c.typed);
    EXPECT_EQ(w->text(c.field), c.kept) << c.typed.toStdString();
    EXPECT_NE(w->focusedControl(), c.field) << c.typed.toStdString();  // a warning keeps nobody
    if (*c.message) {
      ASSERT_EQ(messages.prompts(), QStringList{c.message}) << c.typed.toStdString();
      EXPECT_EQ(messages.shown()[0].style, c.style);
    } else {
      EXPECT_TRUE(messages.shown().empty()) << c.typed.toStdString();
    }
  }
  // The code stays as typed in the record.
  typeText(*w, "text1", "Rossi Mario");
  w->setText("text9", body + wrong);
  w->setText("text7", "12345678901");
  click(*w, "command1");
  EXPECT_EQ(partyNamed("Rossi Mario")->FiscalCode, body + wrong);
  EXPECT_EQ(partyNamed("Rossi Mario")->VatNumber, "12345678901");
}

// A code pasted with blanks around it keeps every character: the blanks go before the field's
// length is measured. A code longer than its field is refused whole, never cut short in silence;
// a VAT number pasted with the "IT" invoices print before it loses the "IT".
TEST_F(PartyRegistrationTest, ACodePastedWithBlanksAroundKeepsEveryCharacter) {
  Form* w = openByKey("g2", "RCLIENTE");
  ASSERT_TRUE(w);
  const auto paste = [&](const QString& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    rightClick(*w, field);
    choosePopupItem("Incolla");
  };
  struct Case {
    const char* field;
    QString before, pasted, shown;
    int beeps;
  } cases[] = {
      {"Text4", "", " 00184", "00184", 0},
      {"Text4", "", "00184 \t", "00184", 0},
      {"Text4", "", "001845", "", 1},
      {"text7", "", " 01234567897 ", "01234567897", 0},
      {"text7", "", "IT01234567897", "01234567897", 0},  // as invoices print it: the "IT" goes
      {"text7", "0123456789", "7 ", "01234567897", 0},  // the rest of a code typed in part
      {"text9", "", " 00743110157", "00743110157", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + (" <" + c.pasted.toStdString() + ">"));
    messages.clear();
    w->setText(c.field, c.before);
    w->control<QLineEdit>(c.field)->end(false);
    paste(c.field, c.pasted);
    EXPECT_EQ(w->text(c.field), c.shown);
    EXPECT_EQ(messages.beeps(), c.beeps);
  }
  // Leaving the VAT number pasted with blanks finds nothing to warn about.
  messages.clear();
  w->setText("text7", QString());
  paste("text7", " 01234567897");
  leaveField(*w, "text7");
  EXPECT_TRUE(messages.shown().empty());
  // Typing stops at the field's length, as before.
  w->setText("Text4", QString());
  typeText(*w, "Text4", "001845");
  EXPECT_EQ(w->text("Text4"), "00184");
  // Whatever calls the registration, a code is trimmed before it is cut to its field.
  PartyEntry entry = named("Bianchi srl");
  entry.postCode = " 00184";
  entry.vatNumber = " 01234567897";
  entry.fiscalCode = " 00743110157 ";
  ASSERT_TRUE(registerParty(entry, PartyKind::Customer).done());
  const std::optional<AccountRecord> stored = partyNamed("Bianchi srl");
  ASSERT_TRUE(stored);
  EXPECT_EQ((QStringList{stored->PostCode, stored->VatNumber, stored->FiscalCode}),
            (QStringList{"00184", "01234567897", "00743110157"}));
}

TEST_F(PartyRegistrationTest, AHalfTypedBirthDateIsRefusedAndAnUntouchedOneStaysEmpty) {
  Form* w = openByKey("h2", "regforn");
  ASSERT_TRUE(w);
  w->control<QTabWidget>("TabPro1")->setCurrentIndex(2);
  focusControl(*w, "text201");
  leaveField(*w, "text201");
  EXPECT_EQ(w->text("text201"), "");
  EXPECT_TRUE(messages.shown().empty());
  typeAndLeave(*w, "text201", "12");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(w->focusedControl(), "text201");
}

TEST_F(PartyRegistrationTest, NotesKeepTheirFormatting) {
  Form* w = openByKey("g2", "RCLIENTE");
  ASSERT_TRUE(w);
  typeText(*w, "text1", "Rossi Mario");
  auto* notes = w->control<QTextEdit>("RichTextBox1");
  notes->setPlainText("Cliente puntuale");
  QTextCursor cursor(notes->document());
  cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
  notes->setTextCursor(cursor);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  notes->mergeCurrentCharFormat(bold);
  click(*w, "XPButton202");  // centred
  click(*w, "command1");
  EXPECT_TRUE(notes->toPlainText().isEmpty());

  QTextEdit shown;
  shown.setHtml(partyNamed("Rossi Mario")->Notes);
  EXPECT_EQ(shown.toPlainText(), "Cliente puntuale");
  QTextCursor first(shown.document());
  first.movePosition(QTextCursor::Right);
  EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
  QTextCursor last(shown.document());
  last.movePosition(QTextCursor::End);
  EXPECT_NE(last.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(shown.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Notes past what a party's record holds: refused with their limit before anything is written or
// a number taken, everything typed kept; shortened to the limit told, the party is registered.
TEST_F(PartyRegistrationTest, NotesTooLongAreRefusedWithTheirLimitAndRegisteredOnceShortenedToIt) {
  Form* w = openByKey("g2", "RCLIENTE");
  ASSERT_TRUE(w);
  typeText(*w, "text1", "Rossi Mario");
  auto* notes = w->control<QTextEdit>("RichTextBox1");
  notes->setPlainText(linesOfText(2'200'000));
  click(*w, "command1");
  const TooLongTold told = tooLongTold(messages);
  EXPECT_EQ(told.characters, notes->toPlainText().size());
  EXPECT_GT(told.mostCharacters, 1'000'000);
  EXPECT_LT(told.mostCharacters, told.characters);
  EXPECT_FALSE(partyNamed("Rossi Mario"));
  EXPECT_EQ(counter("conto"), 50);
  EXPECT_EQ(w->text("text1"), "Rossi Mario");

  notes->setPlainText(linesOfText(told.mostCharacters));
  click(*w, "command1");
  const std::optional<AccountRecord> party = partyNamed("Rossi Mario");
  ASSERT_TRUE(party);
  QTextEdit shown;
  shown.setHtml(party->Notes);
  EXPECT_EQ(shown.toPlainText().size(), told.mostCharacters);
  EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(PartyRegistrationTest, TheNextYearAlreadyOpenedGetsTheSamePartyUnderTheSameNumber) {
  const QString nextYear = dataFileNameFor(DataPath, "2017", CompanyCode, "pc");
  createFileWithRecords({nextYear, "pc"}, {});
  ASSERT_TRUE(registerParty(named("Rossi Mario", "Milano"), PartyKind::Customer).done());
  EXPECT_EQ(ExchangeCode, "2017");

  auto nextYearDump = [&] { return dumpDataFile(nextYear); };
  auto lines = nextYearDump();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], dump("pc")[0]);

  // A name already there, in any letter case, adds nothing; a number already taken there
  // neither. The party is registered all the same, and the operator told which and why.
  AccountRecord other;
  other.AccountName = "Altro";
  putRecord({nextYear, "pc"}, "00053", other, isam::InsertOnly);
  other.AccountName = "NERI LUCA ";
  putRecord({nextYear, "pc"}, "00060", other, isam::InsertOnly);
  const Outcome neri = registerParty(named("Neri Luca"), PartyKind::Customer);
  ASSERT_TRUE(neri.done());
  EXPECT_EQ(neri.message, "Il conto " + neri.key +
                              " Neri Luca non è stato copiato nell'anno 2017: quell'anno ha già il conto 00060 NERI "
                              "LUCA , con lo stesso nome.");
  const Outcome gialli = registerParty(named("Gialli Ugo"), PartyKind::Customer);
  ASSERT_TRUE(gialli.done());
  EXPECT_EQ(account("00053")->AccountName, "Gialli Ugo");
  EXPECT_EQ(gialli.message,
            "Il conto 00053 Gialli Ugo non è stato copiato nell'anno 2017: quell'anno usa già il numero 00053 per Altro.");
  lines = nextYearDump();
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
