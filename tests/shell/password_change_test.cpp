// The password change PASSW: the current password proved first, the new one typed twice, the
// company's record rewritten with the hash, and nothing changed when the write fails.
#include "shell/ui/PASSW.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "isam/isam.h"
#include "shell/ui/dispatch.h"
#include "shell/ui/shell_windows.h"
#include "shell_test.h"
#include "startup/company_password.h"
#include "support/archive_failures.h"
#include "support/data_seeding.h"
#include "support/working_context.h"

#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>

namespace zenfo::test {
namespace {

const QString MismatchText = QStringLiteral("La nuova password e la conferma password non sono uguali");

CompanyRecord company(const char* name, const char* city) {
  CompanyRecord record;
  record.CompanyName = QString::fromUtf8(name);
  record.CompanyAddress = QStringLiteral("Via Roma 1");
  record.CompanyCity = QString::fromUtf8(city);
  record.CompanyVatNumber = QStringLiteral("01234567890");
  record.SlotUsed = 1;
  record.SlotActive = 1;
  return record;
}

// "dataz" with three companies, open in the working context, AB in use as the company choice
// leaves it.
class PasswordChangeTest : public ShellTest {
 protected:
  PasswordChangeTest() {
    useCompany(QStringLiteral("AB"));
    std::vector<SeedRecord> seeds;
    for (const auto& [code, record] : {std::pair{"AA", company("Azienda modello", "Milano")},
                                       std::pair{"AB", company("ROSSI SRL", "Torino")},
                                       std::pair{"AC", company("BIANCHI SNC", "Roma")}})
      seeds.push_back({code, record.toRecord(), isam::InsertOnly});
    EXPECT_TRUE(createFileSet(DataPath, WorkYear, CompanyCode, {{findDataFile("dataz"), seeds}}));
    openInUse<CompanyRecord>();
    EXPECT_TRUE(workingContext().isOpen<CompanyRecord>());
    workingContext().editCompany() = stored("AB");
    registerShellWindows();
    main->refreshCommandStates();
  }
  // The record `code` as the file holds it, read through a handle of its own.
  static CompanyRecord stored(const QString& code) {
    const std::optional<CompanyRecord> record = readRecord<CompanyRecord>("dataz", code);
    EXPECT_TRUE(record.has_value()) << code.toStdString();
    return record.value_or(CompanyRecord{});
  }

  static void setStoredPassword(const QString& password) {
    CompanyRecord record = stored("AB");
    record.CompanyPassword = EncodeCompanyPassword(password).value_or(QString());
    ASSERT_EQ(workingContext().table<CompanyRecord>().put("AB", record, isam::Rewrite), 0);
    workingContext().editCompany() = record;
  }

  // Opens the window from its menu command and runs `steps` on it; a window the steps leave
  // open is cancelled.
  void withPasswordChange(const std::function<void(Form&)>& steps) {
    modals.expect("PASSW", [steps](Form& window) {
      const QPointer<Form> guard = &window;  // a closed window is gone at the next turn of the loop
      steps(window);
      if (!isClosed(guard)) click(window, "Command2");
    });
    DispatchMenuCommand("v2");
    EXPECT_TRUE(modals.allUsed());
    EXPECT_EQ(findWindow("PASSW"), nullptr);
  }

  static bool unlocked(Form& window) {
    for (const char* name : {"Label2", "text2", "Label3", "text3", "command1"})
      if (!window.control(name)->isEnabled()) return false;
    return true;
  }

  // Types the current password and leaves the field; whether the window is unlocked then.
  static bool enterCurrent(Form& window, const QString& typed) {
    typeText(window, "text1", typed);
    leaveField(window, "text1");
    return unlocked(window);
  }

  static void typeNew(Form& window, const QString& password, const QString& confirmation) {
    window.lineEdit("text2")->clear();
    window.lineEdit("text3")->clear();
    typeText(window, "text2", password);
    typeText(window, "text3", confirmation);
  }
};

// From the opening, with a password stored or none, Tab goes one round through the fields and
// buttons, proving the current password on the way, and Shift+Tab goes the same round back: the
// button after the current password, "Verifica", is a stop both ways, wide and tall enough for its
// caption.
TEST_F(PasswordChangeTest, TabAndShiftTabGoTheSameRoundBothWaysFromTheOpening) {
  for (const QString& stored : {QString(), QStringLiteral("vecchia")}) {
    SCOPED_TRACE(stored.toStdString());
    setStoredPassword(stored);
    withPasswordChange([&](Form& window) {
      ASSERT_EQ(focusedControl(window), "text1");
      typeText(window, "text1", stored);
      QStringList forwards, backwards;
      for (int press = 0; press < 6; ++press) {
        leaveField(window, focusedControl(window));
        forwards << focusedControl(window);
      }
      EXPECT_EQ(forwards, (QStringList{"Command3", "text2", "text3", "command1", "Command2", "text1"}));
      EXPECT_TRUE(unlocked(window));
      for (int press = 0; press < 6; ++press) {
        backTabField(window, focusedControl(window));
        backwards << focusedControl(window);
      }
      EXPECT_EQ(backwards, (QStringList{"Command2", "command1", "text3", "text2", "Command3", "text1"}));

      const auto* verify = qobject_cast<QPushButton*>(window.control("Command3"));
      ASSERT_NE(verify, nullptr);
      EXPECT_EQ(verify->text(), "Verifica");
      EXPECT_EQ(verify->accessibleName(), "Verifica password attuale");
      const QFontMetrics metrics(verify->font());
      EXPECT_GE(verify->width(), metrics.horizontalAdvance(verify->text()) + 2 * metrics.averageCharWidth());
      EXPECT_GE(verify->height(), metrics.height() + 4);
    });
  }
}

// "Verifica" pressed goes on to the new password once the current one is proved, and back to it
// with a beep while it is not.
TEST_F(PasswordChangeTest, VerificaGoesOnToTheNewPasswordOnlyOnceTheCurrentOneIsProved) {
  setStoredPassword("vecchia");
  withPasswordChange([this](Form& window) {
    leaveField(window, "text1");  // left empty: not proved
    ASSERT_EQ(focusedControl(window), "Command3");
    click(window, "Command3");
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(focusedControl(window), "text1");
    EXPECT_FALSE(unlocked(window));

    typeText(window, "text1", "vecchia");
    leaveField(window, "text1");
    ASSERT_TRUE(unlocked(window));
    click(window, "Command3");
    EXPECT_EQ(focusedControl(window), "text2");
    EXPECT_EQ(messages.beeps(), 1);
  });
}

TEST_F(PasswordChangeTest, ACompanyWithoutAPasswordIsGivenOneByLeavingTheCurrentFieldEmpty) {
  const CompanyRecord before = stored("AB");
  withPasswordChange([](Form& window) {
    EXPECT_EQ(window.windowTitle(), "Cambio password");
    EXPECT_FALSE(unlocked(window));
    EXPECT_TRUE(window.control("text1")->isEnabled());
    EXPECT_EQ(window.lineEdit("text1")->echoMode(), QLineEdit::Password);

    // Anything typed when none is stored is refused.
    EXPECT_FALSE(enterCurrent(window, "abc"));
    EXPECT_EQ(window.text("text1"), "");
    EXPECT_EQ(focusedControl(window), "text1");

    leaveField(window, "text1");
    EXPECT_TRUE(unlocked(window));
    EXPECT_EQ(focusedControl(window), "Command3");

    // 15 characters are taken in full, a 16th is not.
    typeNew(window, "123456789012345X", "123456789012345");
    EXPECT_EQ(window.text("text2"), "123456789012345");
    const QPointer<Form> guard = &window;  // a closed window is gone at the next turn of the loop
    click(window, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());

  const CompanyRecord after = stored("AB");
  EXPECT_TRUE(after.CompanyPassword.startsWith("$argon2id$"));
  EXPECT_TRUE(PasswordMatches("123456789012345", after.CompanyPassword));
  EXPECT_FALSE(PasswordMatches("12345678901234", after.CompanyPassword));
  // Only the password changed, and memory holds what the file holds.
  CompanyRecord expected = before;
  expected.CompanyPassword = after.CompanyPassword;
  EXPECT_EQ(after, expected);
  EXPECT_EQ(CompanyReadRecord, after);
  EXPECT_EQ(stored("AA").CompanyPassword, "");
  EXPECT_EQ(stored("AC").CompanyPassword, "");
}

TEST_F(PasswordChangeTest, TheCurrentPasswordMustBeProvedAndTheConfirmationMustMatchExactly) {
  setStoredPassword("vecchia");
  withPasswordChange([this](Form& window) {
    // Left empty: nothing happens, the focus goes on.
    leaveField(window, "text1");
    EXPECT_FALSE(unlocked(window));
    EXPECT_NE(focusedControl(window), "text1");
    EXPECT_EQ(messages.beeps(), 0);

    // Wrong ones, any number of times: beep, emptied, focus kept.
    for (const char* wrong : {"Vecchia", "vecchi", "nuova"}) {
      focusControl(window, "text1");
      EXPECT_FALSE(enterCurrent(window, wrong));
      EXPECT_EQ(window.text("text1"), "");
      EXPECT_EQ(focusedControl(window), "text1");
    }
    EXPECT_EQ(messages.beeps(), 3);

    EXPECT_TRUE(enterCurrent(window, "  vecchia "));
    EXPECT_EQ(focusedControl(window), "Command3");

    // Differing only in case or by a trailing blank: the message, the fields kept, nothing written.
    for (const auto& [typed, confirmation] : {std::pair{"Nuova", "nuova"}, std::pair{"nuova", "nuova "}}) {
      messages.clear();
      typeNew(window, typed, confirmation);
      click(window, "command1");
      EXPECT_FALSE(window.isClosed());
      EXPECT_EQ(messages.beeps(), 1);
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_EQ(messages.shown()[0], (ShownMessage{MismatchText, 48, ""}));
      EXPECT_EQ(focusedControl(window), "text2");
      EXPECT_EQ(window.text("text2"), typed);
      EXPECT_EQ(window.text("text3"), confirmation);
      EXPECT_TRUE(PasswordMatches("vecchia", stored("AB").CompanyPassword));
    }
    typeNew(window, "nuova", "nuova");
    const QPointer<Form> guard = &window;  // a closed window is gone at the next turn of the loop
    click(window, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(PasswordMatches("nuova", stored("AB").CompanyPassword));
  EXPECT_EQ(CompanyReadRecord, stored("AB"));

  // A second change in the same run asks for the new password.
  messages.clear();
  withPasswordChange([](Form& window) {
    EXPECT_FALSE(enterCurrent(window, "vecchia"));
    EXPECT_TRUE(enterCurrent(window, "nuova"));
  });
  EXPECT_EQ(messages.beeps(), 1);
}

TEST_F(PasswordChangeTest, AnEmptyOrBlankNewPasswordRemovesThePassword) {
  for (const char* blank : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + blank + "'");
    setStoredPassword("segreto");
    withPasswordChange([blank](Form& window) {
      ASSERT_TRUE(enterCurrent(window, "segreto"));
      typeNew(window, blank, blank);
      const QPointer<Form> guard = &window;  // a closed window is gone at the next turn of the loop
      click(window, "command1");
      EXPECT_TRUE(isClosed(guard));
    });
    EXPECT_EQ(stored("AB").CompanyPassword, "");
    EXPECT_EQ(CompanyReadRecord.CompanyPassword, "");
  }
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PasswordChangeTest, AFailedWriteChangesNeitherTheFileNorMemoryAndSaysSo) {
  setStoredPassword("vecchia");
  const CompanyRecord before = stored("AB");
  withPasswordChange([&](Form& window) {
    ASSERT_TRUE(enterCurrent(window, "vecchia"));
    typeNew(window, "nuova", "nuova");
    isam::setDiskFullFault(true);
    click(window, "command1");
    isam::setDiskFullFault(false);

    EXPECT_EQ(messages.prompts(),
              QStringList{failureBox(" 11", "registrazione dati", "azienda", " 445").prompt});
    EXPECT_EQ(stored("AB"), before);
    EXPECT_EQ(CompanyReadRecord, before);
    // The window stays with what was typed, and the next try goes through.
    EXPECT_FALSE(window.isClosed());
    EXPECT_EQ(window.text("text2"), "nuova");
    const QPointer<Form> guard = &window;  // a closed window is gone at the next turn of the loop
    click(window, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(PasswordMatches("nuova", stored("AB").CompanyPassword));
  EXPECT_EQ(CompanyReadRecord, stored("AB"));
}

TEST_F(PasswordChangeTest, TheCompanyInUseIsCheckedAndRewrittenWhateverAnotherWindowLeftInMemory) {
  setStoredPassword("rossi");
  CompanyRecord other = stored("AC");
  other.CompanyPassword = EncodeCompanyPassword("bianchi").value();
  ASSERT_EQ(workingContext().table<CompanyRecord>().put("AC", other, isam::Rewrite), 0);
  workingContext().editCompany() = other;  // as a walk of the companies file leaves it

  withPasswordChange([](Form& window) {
    EXPECT_FALSE(enterCurrent(window, "bianchi"));
    ASSERT_TRUE(enterCurrent(window, "rossi"));
    typeNew(window, "nuova", "nuova");
    click(window, "command1");
  });
  const CompanyRecord inUse = stored("AB");
  EXPECT_EQ(inUse.CompanyName, "ROSSI SRL");
  EXPECT_EQ(inUse.CompanyCity, "Torino");
  EXPECT_TRUE(PasswordMatches("nuova", inUse.CompanyPassword));
  EXPECT_EQ(stored("AC"), other);
  EXPECT_EQ(CompanyReadRecord, inUse);
}

TEST_F(PasswordChangeTest, ChangesMadeElsewhereMeanwhileAreKeptAndAPasswordChangedElsewhereMustBeProvedAgain) {
  setStoredPassword("vecchia");
  withPasswordChange([this](Form& window) {
    ASSERT_TRUE(enterCurrent(window, "vecchia"));

    // Another workstation moves the company and changes its password.
    CompanyRecord elsewhere = stored("AB");
    elsewhere.CompanyCity = QStringLiteral("Napoli");
    elsewhere.CompanyPassword = EncodeCompanyPassword("altra").value();
    ASSERT_EQ(workingContext().table<CompanyRecord>().put("AB", elsewhere, isam::Rewrite), 0);

    messages.clear();
    typeNew(window, "nuova", "nuova");
    click(window, "command1");
    EXPECT_FALSE(window.isClosed());
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_FALSE(unlocked(window));
    EXPECT_EQ(focusedControl(window), "text1");
    EXPECT_EQ(stored("AB"), elsewhere);

    ASSERT_TRUE(enterCurrent(window, "altra"));
    const QPointer<Form> guard = &window;  // a closed window is gone at the next turn of the loop
    click(window, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  const CompanyRecord after = stored("AB");
  EXPECT_EQ(after.CompanyCity, "Napoli");
  EXPECT_TRUE(PasswordMatches("nuova", after.CompanyPassword));
}

TEST_F(PasswordChangeTest, CancellingAfterUnlockingWritesNothing) {
  setStoredPassword("vecchia");
  const CompanyRecord before = stored("AB");
  withPasswordChange([](Form& window) {
    ASSERT_TRUE(enterCurrent(window, "vecchia"));
    typeNew(window, "nuova", "nuova");
    const QPointer<Form> guard = &window;  // a closed window is gone at the next turn of the loop
    click(window, "Command2");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_EQ(stored("AB"), before);
  EXPECT_EQ(CompanyReadRecord, before);
}

TEST_F(PasswordChangeTest, WithoutTheRecordOfTheCompanyInUseTheWindowDoesNotOpen) {
  useCompany(QStringLiteral("AD"));  // no such record
  DispatchMenuCommand("v2");
  EXPECT_EQ(modals.seen(), QStringList());
  EXPECT_EQ(findWindow("PASSW"), nullptr);
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.prompts(),
            QStringList{failureBox(" 1", "lettura dati", "azienda", " 443").prompt});
}

} // namespace
} // namespace zenfo::test
