// The notebook driven as the operator drives it: turning its pages, typing on them, over a real
// "nn".
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "office/ui/office_windows.h"
#include "office/ui/NOTES.h"
#include "office/ui/notebook_strip.h"
#include "office/ui/notes_tab_strip.h"
#include "shell/shell_hooks.h"
#include "support/gui_test.h"
#include "support/long_text.h"
#include "support/window_driver.h"

#include <QMenu>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace zenfo::test {
namespace {

class NotebookTest : public GuiTest {
 protected:
  NotebookTest() {
    params.NotesEditorKind = QStringLiteral("1");
    ShellHooks hooks;
    hooks.liveParameters = [this]() -> const ParamRecord& { return params; };
    setShellHooks(hooks);
    registerOfficeWindows();
    workingContext().editNotesParameters() = {};
    workingContext().editNotesParameters().NotebookTabLabel[1] = QStringLiteral("Clienti");
    workingContext().editNotesParameters().NotebookCoverColor = 0x00FF00;
  }
  ~NotebookTest() override {
    closeWindows();
    EXPECT_EQ(datafiles::close(other), 0);
  }

  void makePages() {
    ASSERT_EQ(datafiles::create(*findDataFile("nn"), dataFileName("nn")), 0);
    ASSERT_EQ(datafiles::open(dataFileName("nn"), other), 0);
  }
  void put(const QString& key, const QString& text) {
    NotePageRecord page;
    page.PageRtf = "<p>" + text + "</p>";
    ASSERT_EQ(Table<NotePageRecord>("nn", other).put(key, page, isam::InsertOrReplace), 0);
  }
  QString stored(const QString& key) {
    const Read<NotePageRecord> page = Table<NotePageRecord>("nn", other).find(key);
    return page.ok() ? QTextDocumentFragment::fromHtml(page.record().PageRtf).toPlainText() : QStringLiteral("(none)");
  }

  Form& open() {
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("NOTES"), OpenMode::Child));
    window = findWindow("NOTES");
    EXPECT_TRUE(window);
    return *window;
  }
  NotebookStrip& strip() { return *window->control<NotebookStrip>("vaTabPro1"); }
  QTextEdit& left() { return *window->control<QTextEdit>("RichTextBox1"); }
  QTextEdit& right() { return *window->control<QTextEdit>("RichTextBox2"); }

  ParamRecord params;
  int32_t other = 0;
  QPointer<Form> window;
};

TEST_F(NotebookTest, TurningShowsTheSpreadsAndEachEditStoresThePageItsEditorShows) {
  makePages();
  put("1001", "uno");
  put("1003", "tre");
  Form& w = open();
  EXPECT_TRUE(strip().atCover());
  EXPECT_FALSE(left().isVisible());
  EXPECT_EQ(strip().tabs().tabText(0), "Clienti");

  // Each step: the turn, then what the two pages show and whether they take typing.
  const struct {
    int tab, page;
    const char* left;
    const char* right;
    bool leftEdits, rightEdits;
  } turns[] = {
      {0, 0, "", "", false, false},
      {0, 1, "", "uno", false, true},
      {0, 2, "", "tre", true, true},
      {0, 4, "", "", true, true},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(std::to_string(t.tab) + "/" + std::to_string(t.page));
    click(w, "vaTabPro1");  // focus away from the editors
    strip().turnForward();
    processEvents();
    EXPECT_EQ(strip().currentPage(), t.page);
    EXPECT_EQ(left().toPlainText(), t.left);
    EXPECT_EQ(right().toPlainText(), t.right);
    EXPECT_EQ(!left().isReadOnly(), t.leftEdits);
    EXPECT_EQ(!right().isReadOnly(), t.rightEdits);
  }
  typeText(w, "RichTextBox1", "quattro");
  typeText(w, "RichTextBox2", "cinque");
  EXPECT_EQ(stored("1004"), "quattro");
  EXPECT_EQ(stored("1005"), "cinque");

  // The strip turned to page 5 of the same spread: the editors keep their own pages.
  strip().showPage(0, 5);
  left().moveCursor(QTextCursor::End);
  typeText(w, "RichTextBox1", "!");
  EXPECT_EQ(stored("1004"), "quattro!");

  // Page 10 alone on the left; the next tab's opening shows it, read only, on the left.
  strip().showPage(0, 10);
  typeText(w, "RichTextBox1", "dieci");
  EXPECT_EQ(stored("1010"), "dieci");
  EXPECT_TRUE(right().isReadOnly());
  strip().turnForward();
  EXPECT_EQ(strip().currentTab(), 1);
  EXPECT_EQ(strip().currentPage(), 0);
  EXPECT_EQ(left().toPlainText(), "dieci");
  EXPECT_TRUE(left().isReadOnly());
  typeText(w, "RichTextBox1", "perso");
  EXPECT_EQ(stored("1010"), "dieci");
  EXPECT_EQ(stored("1100"), "(none)");

  // A page stored by another process shows the next time it is shown.
  put("1002", "dall'altra postazione");
  strip().showPage(0, 2);
  EXPECT_EQ(left().toPlainText(), "dall'altra postazione");
  EXPECT_EQ(stored("1003"), "tre");  // showing wrote nothing back

  // Back from the first tab's opening to the cover.
  strip().showPage(0, 0);
  strip().turnBackward();
  EXPECT_TRUE(strip().atCover());
  EXPECT_FALSE(left().isVisible());
}

// A paste past what a page's record holds: refused with its limit before it is stored, the page
// kept as it was stored and the text on screen; once shortened to the limit told, it is stored.
TEST_F(NotebookTest, APageTooLongIsRefusedWithItsLimitAndStoredOnceShortenedToIt) {
  makePages();
  put("1002", "due");
  Form& w = open();
  messages.clear();  // the notes' parameters this fixture leaves out
  strip().showPage(0, 2);
  left().moveCursor(QTextCursor::End);
  left().insertPlainText(u'\n' + linesOfText(2'200'000));
  processEvents();
  EXPECT_EQ(stored("1002"), "due");
  const TooLongTold told = tooLongTold(messages);
  EXPECT_EQ(told.characters, left().toPlainText().size());
  EXPECT_GT(told.mostCharacters, 1'000'000);
  EXPECT_LT(told.mostCharacters, told.characters);
  // Typing on is not stored either, and not told again.
  typeText(w, "RichTextBox1", "x");
  EXPECT_EQ(stored("1002"), "due");
  EXPECT_EQ(messages.shown().size(), 1u);

  left().setPlainText(linesOfText(told.mostCharacters));
  processEvents();
  EXPECT_EQ(stored("1002").size(), told.mostCharacters);
  EXPECT_EQ(messages.shown().size(), 1u);
}

// An emoji is one character to the operator, though two units of the editor's text.
TEST_F(NotebookTest, TheTooLongBoxCountsAnEmojiAsOneCharacter) {
  makePages();
  open();
  messages.clear();
  strip().showPage(0, 2);
  left().setPlainText((QString::fromUtf8("\xF0\x9F\x98\x80").repeated(99) + u'\n').repeated(12'000));
  processEvents();
  const TooLongTold told = tooLongTold(messages);
  EXPECT_EQ(told.characters, 1'200'000);
  EXPECT_GT(told.mostCharacters, 500'000);
  EXPECT_LT(told.mostCharacters, told.characters);
}

TEST_F(NotebookTest, ARightClickNamesTheEditorAndShowsTheNotesPopup) {
  makePages();
  Form& w = open();
  strip().showPage(0, 2);
  for (int side : {1, 2}) {
    rightClick(w, side == 1 ? "RichTextBox1" : "RichTextBox2");
    EXPECT_EQ(ActiveNotesEditor, side);
    EXPECT_TRUE(popupCaptions().contains("Parametri"));
    openPopup()->close();
  }
}

TEST_F(NotebookTest, WithoutThePageFileThePagesTakeNoKeysAndEscCloses) {
  Form& w = open();
  EXPECT_FALSE(messages.shown().empty());
  strip().showPage(0, 2);
  EXPECT_TRUE(left().isReadOnly());
  EXPECT_TRUE(right().isReadOnly());
  pressKey(w, "RichTextBox2", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(window));
}

} // namespace
} // namespace zenfo::test
