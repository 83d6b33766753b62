// The pop-up menus' commands as the main window runs them: the edit commands on the focused
// field, and the notes commands on the editor that was right-clicked.
#include "shell/ui/popup_commands.h"

#include "common/data_file_images.h"
#include "common/ui/forms/edit_popup.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"
#include "shell/ui/CommonDialog1.h"
#include "shell_test.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace zenfo::test {
namespace {

class PopupCommandsTest : public ShellTest {
 protected:
  PopupCommandsTest() {
    registerStandIns();
    window = openByCommand("b1", "mcfv");
  }
  QLineEdit* field(const char* name) { return window->lineEdit(QLatin1String(name)); }
  void choose(const char* field, const QString& caption) {
    rightClick(*window, QLatin1String(field));
    choosePopupItem(caption);
  }
  Form* window = nullptr;
};

// The steps form one chain: each relies on the text, selection and clipboard left by the step
// before it, so they can't be reordered or split without setting those up again.
TEST_F(PopupCommandsTest, EditCommandsActOnTheFocusedField) {
  ASSERT_NE(window, nullptr);
  typeText(*window, "text1", "Fattura 12/A");
  typeText(*window, "text2", "Rossi");

  choose("text1", "Seleziona tutto");
  EXPECT_EQ(field("text1")->selectionStart(), 0);
  EXPECT_EQ(field("text1")->selectionLength(), 12);

  // Cuts the selection left by "Seleziona tutto", so this also needs the right click to keep the
  // selection. The cut text then feeds the paste below.
  choose("text1", "Taglia");
  EXPECT_EQ(QApplication::clipboard()->text(), "Fattura 12/A");
  EXPECT_EQ(field("text1")->text(), "");

  focusControl(*window, "text2");
  // With the cursor at 0 the paste lands before "Rossi" and gives "Fattura 12/ARossi"; at the end
  // it would give "RossiFattura 12/A".
  field("text2")->setCursorPosition(0);
  choose("text2", "Incolla");
  EXPECT_EQ(field("text2")->text(), "Fattura 12/ARossi");

  // Copying an empty selection empties the clipboard.
  field("text2")->deselect();
  choose("text2", "Copia");
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(field("text2")->text(), "Fattura 12/ARossi");

  // Pasting nothing over a selection removes it.
  field("text2")->setSelection(0, 8);
  // The clipboard is still empty from the copy above. The eight selected characters are "Fattura "
  // with its space, so "12/ARossi" is left.
  choose("text2", "Incolla");
  EXPECT_EQ(field("text2")->text(), "12/ARossi");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PopupCommandsTest, KeysOfNoCommandRunNothing) {
  typeText(*window, "text1", "abc");
  QApplication::clipboard()->setText("tenuto");
  // The keys tried are an empty one, one in capitals, and two that only begin like real ones, such
  // as pop7e. The field, the clipboard and the count of open windows must all stay as they were.
  for (const char* key : {"", "POPA", "pop7z", "popx"}) RunPopupCommand(QLatin1String(key));
  EXPECT_EQ(window->text("text1"), "abc");
  EXPECT_EQ(QApplication::clipboard()->text(), "tenuto");
  EXPECT_TRUE(openForms().size() == 1);
}

class NotesPopupTest : public PopupCommandsTest {
 protected:
  NotesPopupTest() {
    notes = openByCommand("v6", "NOTES");
    editor = notes ? notes->control<QTextEdit>("RichTextBox2") : nullptr;
  }
  Form* notes = nullptr;
  QTextEdit* editor = nullptr;
};

TEST_F(NotesPopupTest, ParametersFollowTheNotesKindNotTheWindow) {
  struct Case {
    const char* kind;
    // Null means that no dialog may open for this kind.
    const char* window;
  };
  // The same NOTES window stays open through all five cases, so only NotesEditorKind can change
  // the outcome. An empty kind acts like "1", while "0" and "x" open nothing, which is why five
  // runs leave three names in modals.seen().
  for (const Case& c : {Case{"2", "PARNOTE2"}, Case{"", "PARNOTE1"}, Case{"1", "PARNOTE1"}, Case{"0", nullptr},
                        Case{"x", nullptr}}) {
    SCOPED_TRACE(c.kind);
    workingContext().editParameters().NotesEditorKind = c.kind;
    // The answer is queued before the command, because a modal window has to be answered while the
    // command is still running.
    if (c.window) modals.expect(c.window, [](Form& f) { f.unload(); });
    RunPopupCommand("pop7g");
  }
  EXPECT_EQ(modals.seen(), (QStringList{"PARNOTE2", "PARNOTE1", "PARNOTE1"}));
}

class NotesFontTest : public NotesPopupTest {
 protected:
  // Leaves the state the font command starts from: a selection of mixed weight in RichTextBox2,
  // and ActiveNotesEditor set by hand in place of a right click.
  NotesFontTest() {
    editor->setHtml("<p>uno <b>due</b> tre</p>");
    QTextCursor cursor(editor->document());
    cursor.setPosition(0);
    cursor.setPosition(11, QTextCursor::KeepAnchor);  // "uno due tre", only "due" bold
    editor->setTextCursor(cursor);
    ActiveNotesEditor = 2;
  }
  // The weight of each character of the selection.
  QList<bool> boldness() {
    QList<bool> bold;
    // Without a selection, charFormat() describes the character before the cursor, so positions 1
    // to 11 cover characters 0 to 10. Position 5, for example, reads the "d" of "due".
    for (int at = 1; at <= 11; ++at) {
      QTextCursor probe(editor->document());
      probe.setPosition(at);
      bold << (probe.charFormat().fontWeight() == QFont::Bold);
    }
    return bold;
  }
};

TEST_F(NotesFontTest, WhatVariesKeepsTheDialogsValueWhatIsUniformIsPresetAndOkSetsTheWholeSelection) {
  // The held values are chosen to differ from the text where it is uniform: italic must be preset
  // to off and the size to the document's own, in place of 30. Only bold, which varies, may show
  // the held value.
  CommonDialog1::held().bold = true;    // left from an earlier use
  CommonDialog1::held().italic = true;
  CommonDialog1::held().size = 30;
  QString size;
  modals.expect("CommonDialog1", [&](Form& dialog) {
    EXPECT_TRUE(dialog.isChecked("Check1"));   // the bold varies: the dialog's own value
    EXPECT_FALSE(dialog.isChecked("Check2"));  // nothing is italic
    size = dialog.text("Combo2");
    click(dialog, "command1");
  });
  RunPopupCommand("pop7e");
  EXPECT_EQ(size, QString::number(editor->document()->defaultFont().pointSizeF()));
  // "uno" and "tre" turn bold along with "due", since the checked box is applied to all eleven
  // characters.
  EXPECT_EQ(boldness(), QList<bool>(11, true));
  EXPECT_EQ(editor->toPlainText(), "uno due tre");
}

TEST_F(NotesFontTest, ACancelledDialogChangesNothing) {
  // With bold held as false, the box opens unchecked and an accepted dialog would take the bold
  // off "due". Finding the mix intact therefore shows that cancelling wrote nothing.
  CommonDialog1::held().bold = false;
  const QList<bool> before = boldness();
  modals.expect("CommonDialog1", [](Form& dialog) { click(dialog, "Command2"); });
  RunPopupCommand("pop7e");
  EXPECT_EQ(boldness(), before);

  // With no notes editor right-clicked there is nothing to act on.
  ActiveNotesEditor = 3;  // the notecards are not open
  RunPopupCommand("pop7e");
  // Still one entry: the second run opened no dialog.
  EXPECT_EQ(modals.seen(), QStringList{"CommonDialog1"});
}

TEST_F(NotesPopupTest, PrintSendsOnlyTheRightClickedPage) {
  // Both pages get text, so that printing the wrong one, or both, would show in the lines
  // collected from the report.
  notes->control<QTextEdit>("RichTextBox1")->setPlainText("Pagina uno");
  editor->setPlainText("Pagina due");
  ActiveNotesEditor = 2;
  RunPopupCommand("pop7f");
  const auto document = lastReportDocument();
  ASSERT_TRUE(document);
  QStringList lines;
  for (const auto& page : document->pages) lines << page.richTextLines();
  EXPECT_EQ(lines, QStringList{"Pagina due"});
}

} // namespace
} // namespace zenfo::test
