// The cover tab of ELENCO: what it shows at opening, its three switches, the date and digit
// checks as the fields are left or typed into, and the label naming the telematic file.
#include "common/globals.h"
#include "spesometro_fixture.h"
#include "common/working_context.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace zenfo::test {
namespace {

const QString CoverDateMessage = QString::fromUtf8("La data inserita non è valida");

class CoverTest : public SpesometroTest {
 protected:
  // The company must be filled in before openSpesometro(), because the cover takes its codes and
  // name from it at opening.
  void SetUp() override {
    SpesometroTest::SetUp();
    workingContext().editCompany().CompanyVatNumber = QStringLiteral("01234567890");
    workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
    installVatCodes({"22"});
    window = openSpesometro();
    ASSERT_NE(window, nullptr);
    window->control<QTabWidget>("TabPro1")->setCurrentIndex(0);
  }
  QColor ground(const char* name) const { return window->control(name)->palette().color(QPalette::Base); }
  // Checks the enabled state and the background together: white for a field in use, grey 224 for
  // one that is switched off.
  void expectState(const QStringList& names, bool enabled) const {
    for (const QString& name : names) {
      EXPECT_EQ(window->control(name)->isEnabled(), enabled) << name.toStdString();
      EXPECT_EQ(ground(name.toLatin1().constData()), enabled ? QColor(255, 255, 255) : QColor(224, 224, 224))
          << name.toStdString();
    }
  }
  QLabel* fileLabel() const { return window->control<QLabel>("Label5"); }
  ELENCO* window = nullptr;
};

TEST_F(CoverTest, OpensPrefilledFromTheCompanyInItsDefaultState) {
  const SpesometroCoverValues cover = window->coverValues();
  EXPECT_EQ(cover.fiscalCode, "01234567890");
  EXPECT_EQ(cover.vatNumber, "01234567890");
  EXPECT_EQ(cover.companyName, "ROSSI SRL");
  EXPECT_EQ(cover.year, "2014");
  EXPECT_TRUE(cover.legalPerson);
  EXPECT_TRUE(cover.ordinary);
  EXPECT_FALSE(cover.declarantPresent);
  EXPECT_EQ(cover.sexPosition, 0);
  EXPECT_EQ(cover.declarantSexPosition, 0);
  // -1 is Qt's index for a combo box with nothing chosen, unlike the two sex boxes, which start on
  // their first entry.
  EXPECT_EQ(cover.commitmentPosition, -1);
  EXPECT_EQ(cover.chargeText, "");
  EXPECT_EQ(window->control<QComboBox>("Combo601")->count(), 13);
  EXPECT_FALSE(window->control("text10")->isVisible());
  // The file name is built from the fiscal code and the year: "01234567890" and "2014" give
  // "01234567890-2014.spe".
  EXPECT_EQ(fileLabel()->text(),
            QString::fromUtf8("Il file sarà salvato nella cartella: ") + DataPath + "Spesometro/01234567890-2014.spe");
  expectState({"text1", "text2", "text3", "text1xx", "Text9a", "Text9b", "text7", "text8", "combo2", "text9"}, true);
  // Each group is off because of one default: the personal fields because a legal person is
  // chosen, Text650 and Text651 because the communication is ordinary, and the rest because no
  // declarant is present.
  expectState({"text500", "text501", "text502", "text503", "text504", "Combo500", "Text650", "Text651", "Text601",
               "Text609", "Combo601", "Combo602"},
              false);
}

TEST_F(CoverTest, TheThreeSwitches) {
  // The taxpayer kind empties nothing.
  click(*window, "Option2");
  expectState({"text500", "text501", "text502", "text503", "text504", "Combo500"}, true);
  // The company name is switched off while the personal fields are on, and the other way round.
  // What was typed stays in the disabled fields, as the checks after Option1 show.
  expectState({"text3"}, false);
  typeText(*window, "text500", "ROSSI");
  click(*window, "Option1");
  expectState({"text500", "Combo500"}, false);
  EXPECT_EQ(window->text("text500"), "ROSSI");
  EXPECT_EQ(window->text("text3"), "ROSSI SRL");

  // The ordinary communication empties the protocols.
  click(*window, "Option11");
  expectState({"Text650", "Text651"}, true);
  typeText(*window, "Text650", "123");
  typeText(*window, "Text651", "45");
  click(*window, "Option10");
  expectState({"Text650", "Text651"}, false);
  // Option11 is chosen again before reading, to show that the protocols come back empty and that
  // the old values are not restored.
  click(*window, "Option11");
  EXPECT_EQ(window->text("Text650"), "");
  EXPECT_EQ(window->text("Text651"), "");

  // Clearing the declarant empties its nine fields and the charge, not the sex.
  click(*window, "Check1");
  expectState({"Text601", "Text604", "Text609", "Combo601", "Combo602"}, true);
  typeText(*window, "Text601", "RSSMRA70A01H501U");
  typeText(*window, "Text605", "ROSSI");
  // The tooltip follows the chosen entry: position 2 gives the text that starts with "02".
  window->control<QComboBox>("Combo601")->setCurrentIndex(2);
  EXPECT_TRUE(window->control("Combo601")->toolTip().startsWith("02 Rappresentante di minore"));
  window->control<QComboBox>("Combo602")->setCurrentIndex(1);
  // The second click unchecks the box, which empties the fields and puts Combo601 back to position
  // 0. Combo602 keeps position 1.
  click(*window, "Check1");
  expectState({"Text601", "Text605", "Combo601", "Combo602"}, false);
  EXPECT_EQ(window->text("Text601"), "");
  EXPECT_EQ(window->text("Text605"), "");
  EXPECT_EQ(window->control<QComboBox>("Combo601")->currentIndex(), 0);
  EXPECT_EQ(window->control<QComboBox>("Combo602")->currentIndex(), 1);
}

TEST_F(CoverTest, DatesAreCheckedAsTheyAreLeft) {
  // text502 is disabled for a legal person, so it could not take the focus without this.
  click(*window, "Option2");
  const struct {
    const char* typed;
    // Real calendar dates are required: April has 30 days, and 29 February passes in 1972, a leap
    // year, but not in 1971. 1899 and 2100 are refused although the dates exist. An empty field
    // passes, a half-filled one does not.
    bool accepted;
  } cases[] = {{"31/04/1970", false}, {"29/02/1972", true}, {"29/02/1971", false}, {"01/01/1899", false},
               {"01/01/2100", false}, {"", true},           {"01/01/____", false}, {"30/04/1970", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Messages are cleared for each case so that prompts() holds only what this date caused.
    messages.clear();
    window->setText("text502", c.typed);
    focusControl(*window, "text502");
    leaveField(*window, "text502");
    // A refused date keeps the focus in the field and shows one message; an accepted one lets it
    // move on to text503 in silence.
    EXPECT_EQ(focusedControl(*window), c.accepted ? "text503" : "text502");
    EXPECT_EQ(messages.prompts(), c.accepted ? QStringList{} : QStringList{CoverDateMessage});
  }
  // "Data dell'impegno:" shows no mask until it first has the focus; left untouched it passes.
  EXPECT_EQ(window->lineEdit("text9")->inputMask(), "");
  focusControl(*window, "text9");
  EXPECT_FALSE(window->lineEdit("text9")->inputMask().isEmpty());
  messages.clear();
  leaveField(*window, "text9");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CoverTest, DigitsFieldsTakeDigitsOnly) {
  for (const char* field : {"text2", "text8", "Text9a"}) {
    SCOPED_TRACE(field);
    // Empties any value the cover was opened with, such as the VAT number in text2, so that only
    // the typed characters count.
    window->setText(field, QString());
    messages.clear();
    typeText(*window, field, "1a 2");
    pressKey(*window, field, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(window->text(field), "12");
    // One beep each for the "a", the space and the carriage return. Backspace must still work, and
    // turns "12" into "1".
    EXPECT_EQ(messages.beeps(), 3);
    pressKey(*window, field, Qt::Key_Backspace);
    EXPECT_EQ(window->text(field), "1");
  }
  typeText(*window, "text1xx", "AB12");  // no filter there
  EXPECT_EQ(window->text("text1xx"), "AB12");
}

TEST_F(CoverTest, TheFileLabelFollowsTheFiscalCode) {
  const QString prefix = QString::fromUtf8("Il file sarà salvato nella cartella: ") + DataPath + "Spesometro/";
  const struct {
    const char* code;
    const char* file;  // nullptr: hidden
  } cases[] = {{"", nullptr}, {"   ", "-2014.spe"}, {" ABC ", "ABC-2014.spe"}};
  // Only a truly empty code hides the label. Three blanks count as a code, are trimmed to nothing
  // and give "-2014.spe", and " ABC " gives "ABC-2014.spe". The second case also shows that a
  // hidden label comes back.
  for (const auto& c : cases) {
    window->setText("text1", c.code);
    // The label is checked after the field has been entered and left, since setText alone does not
    // stand for a user finishing the entry.
    focusControl(*window, "text1");
    leaveField(*window, "text1");
    if (c.file) {
      EXPECT_FALSE(fileLabel()->isHidden());
      EXPECT_EQ(fileLabel()->text(), prefix + c.file);
    } else {
      EXPECT_TRUE(fileLabel()->isHidden());
    }
  }
}

TEST_F(CoverTest, ACharacterOutsideTheCodePageIsRefusedAsItIsTyped) {
  window->setText("text3", QString());
  // The first character is kept and only the second is refused, with one beep.
  typeText(*window, "text3", QString::fromUtf8("Aω"));
  EXPECT_EQ(window->text("text3"), "A");
  EXPECT_EQ(messages.beeps(), 1);
  QApplication::clipboard()->setText(QString::fromUtf8("B ω"));  // nor pasted
  rightClick(*window, "text3");
  choosePopupItem("Incolla");
  // The paste is refused as a whole: even the "B", which could be typed, is not inserted. The
  // beeps are not cleared in between, so 2 means one more for the paste.
  EXPECT_EQ(window->text("text3"), "A");
  EXPECT_EQ(messages.beeps(), 2);
}

} // namespace
} // namespace zenfo::test
