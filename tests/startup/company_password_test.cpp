// The stored company password and its matching rule, and the prompt PASS as the company choice
// shows it.
#include "startup_test.h"

#include "common/data_file_images.h"
#include "common/forms/twips.h"
#include "startup/company_password.h"

#include <QLineEdit>

#include <map>

namespace zenfo::test {
namespace {

QString encode(const QString& password) {
  const std::optional<QString> stored = EncodeCompanyPassword(password);
  EXPECT_TRUE(stored.has_value());
  return stored.value_or(QString());
}

TEST(CompanyPassword, TheStoredFormIsAHashThatRevealsNothing) {
  const QString stored = encode("abc");
  EXPECT_TRUE(stored.startsWith("$argon2id$"));
  EXPECT_FALSE(stored.contains("abc"));
  // Salted: the same password never gives the same text twice.
  EXPECT_NE(encode("abc"), stored);
  EXPECT_TRUE(DecodeCompanyPassword(stored).isEmpty());
  EXPECT_FALSE(passwordNeedsRestoring(stored));
  // No password: the empty text, and no prompt.
  EXPECT_EQ(encode(""), "");
  EXPECT_EQ(encode("     "), "");
}

TEST(CompanyPassword, MatchingIgnoresOuterBlanksOnly) {
  struct Case {
    const char* password;
    const char* typed;
    bool matches;
  };
  const Case cases[] = {
      {"abc", "abc", true},
      {"abc", " abc ", true},
      {"  abc", "abc", true},  // set with leading blanks
      {"abc", "ABC", false},
      {"abc", "Abc", false},
      {"abc", "ab", false},
      {"abc", "a bc", false},
      {"a bc", "a bc", true},
      {"a bc", "abc", false},
      {"abc", "", false},
      {"abc", "   ", false},
      {"123456789012345", "123456789012345", true},
      {"123456789012345", "12345678901234", false},
      {"àèì", "àèì", true},
  };
  std::map<QString, QString> stored;  // one hash per password: each costs a tenth of a second
  for (const Case& c : cases) {
    const QString password = QString::fromUtf8(c.password);
    if (!stored.contains(password)) stored[password] = encode(password);
    EXPECT_EQ(PasswordMatches(QString::fromUtf8(c.typed), stored[password]), c.matches)
        << c.password << " / '" << c.typed << "'";
  }
}

TEST(CompanyPassword, TheEarlierScrambledFormIsStillAcceptedAndMarkedForRestoring) {
  // "abc" filled with blanks to 15 characters, every character shifted up by 10.
  const QString legacy = QStringLiteral("klm************");
  EXPECT_EQ(DecodeCompanyPassword(legacy), QStringLiteral("abc            "));
  EXPECT_TRUE(PasswordMatches(" abc ", legacy));
  EXPECT_TRUE(PasswordMatches("abc", legacy));
  EXPECT_FALSE(PasswordMatches("abd", legacy));
  EXPECT_FALSE(PasswordMatches("", legacy));
  EXPECT_TRUE(passwordNeedsRestoring(legacy));
  // Values of no known form open nothing.
  for (const QString& stored : {QStringLiteral("abc"), QStringLiteral("***************"),
                                QStringLiteral("$argon2id$v=19$garbled"), QStringLiteral("klm*************")}) {
    EXPECT_FALSE(PasswordMatches("abc", stored)) << stored.toStdString();
    EXPECT_FALSE(PasswordMatches("", stored)) << stored.toStdString();
    EXPECT_FALSE(passwordNeedsRestoring(stored)) << stored.toStdString();
  }
}

class PasswordPromptTest : public StartupTest {
 protected:
  PasswordPromptTest() { suppressInfoBoxes(); }

  // Chooses the model company; the prompt, when it comes, is answered by `prompt`.
  void chooseModelCompany(ModalScript::Action prompt) {
    Form* choice = openChoice();
    pickCompany(*choice, ModelCompany);
    modals.expect("PASS", std::move(prompt));
    click(*choice, "command1");
  }

  static void enter(Form& prompt, const QString& password) {
    typeText(prompt, "text1", password);
    click(prompt, "command1");
  }
};

TEST_F(PasswordPromptTest, TheRightPasswordAfterFiveWrongOnesOpensTheCompany) {
  setModelPassword(encode("abc"));
  chooseModelCompany([this](Form& prompt) {
    EXPECT_EQ(prompt.windowTitle(), "Password");
    EXPECT_EQ(prompt.size(), QSize(twipsToPixels(2430), twipsToPixels(1410)));
    auto* field = prompt.control<QLineEdit>("text1");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->maxLength(), 15);
    // The main window shows the new company already while the prompt asks.
    EXPECT_EQ(labels, (std::vector<std::pair<QString, QString>>{{ModelYear, ModelCompany}}));
    for (const char* wrong : {"ABC", "", "ab", "abcd", "x"}) {
      enter(prompt, wrong);
      EXPECT_EQ(prompt.text("text1"), "");
      EXPECT_EQ(focusedControl(prompt), "text1");
      EXPECT_FALSE(prompt.isClosed());
    }
    EXPECT_EQ(messages.beeps(), 5);
    // Enter in the field confirms as "OK" does.
    typeText(prompt, "text1", " abc ");
    pressKey(prompt, "text1", Qt::Key_Return);
  });
  EXPECT_EQ(programEnds, 0);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
  EXPECT_EQ(storedVersion(), "9.0.12");
}

TEST_F(PasswordPromptTest, TheSixthWrongEntryEndsTheProgramBeforeTheYearOpens) {
  setModelPassword(encode("abc"));
  chooseModelCompany([](Form& prompt) {
    for (int i = 0; i < 6; ++i) enter(prompt, "abd");
  });
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(messages.beeps(), 6);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(workingContext().isOpen<YearStatusRecord>());
  EXPECT_FALSE(workingContext().isOpen<AccountRecord>());
  EXPECT_EQ(storedVersion(), "9.0.0");
  EXPECT_EQ(modelCompanyRecord().CompanyPassword.left(10), "$argon2id$");
}

TEST_F(PasswordPromptTest, ClosingThePromptEndsTheProgram) {
  setModelPassword(encode("abc"));
  chooseModelCompany([](Form& prompt) {
    enter(prompt, "wrong");
    prompt.close();
  });
  EXPECT_EQ(programEnds, 1);
  EXPECT_FALSE(workingContext().isOpen<AccountRecord>());
}

TEST_F(PasswordPromptTest, EachPromptCountsFromZero) {
  setModelPassword(encode("abc"));
  for (int round = 0; round < 2; ++round) {
    chooseModelCompany([](Form& prompt) {
      for (int i = 0; i < 5; ++i) enter(prompt, "wrong");
      enter(prompt, "abc");
    });
    EXPECT_EQ(programEnds, 0) << round;
  }
}

TEST_F(PasswordPromptTest, AnEarlierScrambledPasswordIsStoredAgainAsAHash) {
  setModelPassword(QStringLiteral("klm************"));
  chooseModelCompany([](Form& prompt) { enter(prompt, "abc"); });
  const CompanyRecord record = modelCompanyRecord();
  EXPECT_TRUE(record.CompanyPassword.startsWith("$argon2id$"));
  EXPECT_TRUE(PasswordMatches("abc", record.CompanyPassword));
  EXPECT_EQ(CompanyReadRecord.CompanyPassword, record.CompanyPassword);
  // Nothing else of the record changed.
  EXPECT_EQ(record.CompanyName, ModelCompany);
  EXPECT_EQ(record.SlotUsed, 1);
  EXPECT_EQ(record.SlotActive, 1);
  EXPECT_TRUE(messages.shown().empty());

  // From now on the hash is what the prompt checks.
  chooseModelCompany([](Form& prompt) { enter(prompt, " abc"); });
  EXPECT_EQ(modelCompanyRecord().CompanyPassword, record.CompanyPassword);
  EXPECT_EQ(programEnds, 0);
}

TEST_F(PasswordPromptTest, ACompanyWithoutPasswordIsNotAsked) {
  Form* choice = openChoice();
  pickCompany(*choice, ModelCompany);
  click(*choice, "command1");
  EXPECT_TRUE(modals.seen().isEmpty());
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
}

} // namespace
} // namespace zenfo::test
