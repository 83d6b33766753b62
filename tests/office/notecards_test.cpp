// The notecards driven as the operator drives them, over real "nn" and "parnot" files.
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "office/notes_pages.h"
#include "office/notes_settings.h"
#include "office/ui/office_windows.h"
#include "office/ui/NOTES2.h"
#include "office/ui/notes_tab_strip.h"
#include "shell/shell_hooks.h"
#include "support/gui_test.h"
#include "support/window_driver.h"
#include "support/stored_record.h"

#include <QTextDocumentFragment>
#include <QTextEdit>

namespace zenfo::test {
namespace {

// Runs the notecards window against real data files and checks both what it shows and what it
// stores. The fixture holds its own handle on the page file, so a test can read a card just stored
// or write one as another process would. The window takes its captions, colours and inks from
// "parnot", and its general settings from the fixture's params through a shell hook. The files and
// params must be ready before open() is called, since the checks look at the window as it stands
// right after opening.
class NotecardsTest : public GuiTest {
 protected:
  NotecardsTest() {
    params.NotesEditorKind = QStringLiteral("2");
    params.ShowBackgroundPicture = 1;
    ShellHooks hooks;
    hooks.liveParameters = [this]() -> const ParamRecord& { return params; };
    setShellHooks(hooks);
    // The last card is a global that outlives the window, so it is reset here. Otherwise a test
    // could open on the card an earlier one left.
    LastNotecardTab = 0;
    registerOfficeWindows();
  }
  // WithoutThePageFileTheCardTakesNoKeys has already closed this handle, so a second close must
  // also give 0.
  ~NotecardsTest() override {
    closeWindows();
    EXPECT_EQ(datafiles::close(other), 0);
  }

  // The parameter arrays are filled from slot 1, so strip tab t shows slot t + 1: tab 0 reads
  // "Scheda 1". With withParameters false, "parnot" is not created at all.
  void makeFiles(bool withParameters = true) {
    ASSERT_EQ(datafiles::create(*findDataFile("nn"), dataFileName("nn")), 0);
    ASSERT_EQ(datafiles::open(dataFileName("nn"), other), 0);
    if (!withParameters) return;
    ASSERT_EQ(datafiles::create(*findDataFile("parnot"), dataFileName("parnot")), 0);
    int32_t handle = 0;
    ASSERT_EQ(datafiles::open(dataFileName("parnot"), handle), 0);
    NotesParamRecord record;
    for (int i = 1; i <= 8; ++i) {
      record.NotecardTabLabel[std::size_t(i)] = QStringLiteral("Scheda %1").arg(i);
      record.NotecardTabColor[std::size_t(i)] = 0x0000FF;  // red
      record.NotecardLabelInk[std::size_t(i)] = int16_t(i % 3);  // 1 white, 2 black, 0 neither
    }
    // One empty caption proves that the strip shows it empty and puts no default in its place.
    record.NotecardTabLabel[8].clear();
    EXPECT_EQ(Table<NotesParamRecord>("parnot", handle).put("1", record, isam::InsertOrReplace), 0);
    EXPECT_EQ(datafiles::close(handle), 0);
  }

  Form& open() {
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("NOTES2"), OpenMode::Child));
    window = findWindow("NOTES2");
    EXPECT_TRUE(window);
    return *window;
  }
  NotesTabStrip& strip() { return *window->control<NotesTabStrip>("vaTabPro1"); }
  QTextEdit& editor() { return *window->control<QTextEdit>("RichTextBox1"); }
  // Reads through the fixture's handle, so it sees what reached the file and not what the window
  // holds. Tab 3 is looked up as "2300".
  Read<NotePageRecord> stored(int tab) { return Table<NotePageRecord>("nn", other).find(notecardKey(tab)); }

  ParamRecord params;
  int32_t other = 0;
  QPointer<Form> window;
};

TEST_F(NotecardsTest, EditsStoreTheCardShownAndTheWindowReopensOnTheLastCardOfTheRun) {
  makeFiles();
  Form& w = open();
  EXPECT_EQ(strip().currentIndex(), 0);  // the first card after a new start
  EXPECT_EQ(editor().toPlainText(), "");
  typeText(w, "RichTextBox1", "Prima");
  EXPECT_EQ(QTextDocumentFragment::fromHtml(storedRecord(stored(0)).PageRtf).toPlainText(), "Prima");
  // Typing on one card must not create records for the others.
  EXPECT_EQ(stored(1).status(), isam::NotFound);

  NotePageRecord card;
  card.PageRtf = QStringLiteral("<p>Scritta altrove</p>");
  ASSERT_EQ(Table<NotePageRecord>("nn", other).put("2300", card, isam::InsertOrReplace), 0);
  strip().setCurrentIndex(3);
  EXPECT_EQ(editor().toPlainText(), "Scritta altrove");
  EXPECT_EQ(storedRecord(stored(3)).PageRtf, card.PageRtf);  // showing a card writes nothing back
  pressKey(w, "RichTextBox1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(window));
  EXPECT_EQ(LastNotecardTab, 3);

  // A new window has only LastNotecardTab to tell it which card to show, here 3.
  open();
  EXPECT_EQ(strip().currentIndex(), 3);
  EXPECT_EQ(editor().toPlainText(), "Scritta altrove");
}

TEST_F(NotecardsTest, TheTabsTakeTheParametersCaptionsColoursAndInks) {
  makeFiles();
  open();
  for (int tab = 0; tab < 8; ++tab) {
    SCOPED_TRACE(tab);
    EXPECT_EQ(strip().tabText(tab), tab == 7 ? QString() : QStringLiteral("Scheda %1").arg(tab + 1));
    EXPECT_EQ(strip().tabColour(tab), QColor(255, 0, 0));
    // Tab 0 has slot 1 and ink 1, white; tab 1 has ink 2, black; tab 2 has ink 0.
    const int ink = (tab + 1) % 3;
    // Ink 0 leaves the caption as it was: black on a new strip.
    EXPECT_EQ(strip().captionInk(tab), ink == 1 ? QColor(Qt::white) : QColor(Qt::black));
  }
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(NotecardsTest, WithoutParametersTheFailureIsReportedAndTheWindowOpens) {
  makeFiles(false);
  // The context is emptied first, so the caption found below can only be the one set here: without
  // "parnot" the window falls back on the parameters in memory.
  workingContext().editNotesParameters() = {};
  workingContext().editNotesParameters().NotecardTabLabel[1] = QStringLiteral("Dall'immagine");
  Form& w = open();
  EXPECT_FALSE(messages.shown().empty());
  EXPECT_EQ(strip().tabText(0), "Dall'immagine");
  typeText(w, "RichTextBox1", "ok");
  EXPECT_TRUE(stored(0).ok());
}

TEST_F(NotecardsTest, WithoutTheBackgroundPictureTheWindowTakesTheBackgroundColour) {
  makeFiles();
  params.ShowBackgroundPicture = 0;
  params.BackgroundColor = 0x102030;
  Form& w = open();
  // The colour number keeps red in its lowest byte, so 0x102030 is red 0x30, green 0x20, blue
  // 0x10.
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x30, 0x20, 0x10));
  rightClick(w, "RichTextBox1");
  EXPECT_EQ(ActiveNotesEditor, 3);
}

TEST_F(NotecardsTest, DraggingTheStripMovesTheWindowNeverPastTheTopLeftEdge) {
  makeFiles();
  Form& w = open();
  w.move(40, 30);
  // The strip reports positions in units of 15 to the pixel: 150 units each way move the window by
  // 10, from (40, 30) to (50, 40).
  emit strip().mousePressed(Qt::LeftButton, QPoint(3000, 300));
  emit strip().mouseReleased(Qt::LeftButton, QPoint(3150, 450));
  EXPECT_EQ(w.pos(), QPoint(50, 40));
  emit strip().mousePressed(Qt::RightButton, QPoint(0, 0));
  emit strip().mouseReleased(Qt::RightButton, QPoint(3000, 3000));
  EXPECT_EQ(w.pos(), QPoint(50, 40));
  emit strip().mousePressed(Qt::LeftButton, QPoint(3000, 3000));
  // 3000 units back are 200 pixels, which would put the window at (-150, -160); each coordinate
  // stops at 0.
  emit strip().mouseReleased(Qt::LeftButton, QPoint(0, 0));
  EXPECT_EQ(w.pos(), QPoint(0, 0));
}

TEST_F(NotecardsTest, WithoutThePageFileTheCardTakesNoKeys) {
  makeFiles();
  EXPECT_EQ(datafiles::close(other), 0);
  EXPECT_EQ(datafiles::kill(dataFileName("nn")), 0);
  Form& w = open();
  // The "\r" ends the number, so a longer position that begins with 1291 does not match.
  EXPECT_TRUE(messages.shown().back().prompt.contains("Posizione:  1291\r"));
  typeText(w, "RichTextBox1", "perso");
  EXPECT_EQ(editor().toPlainText(), "");
}

} // namespace
} // namespace zenfo::test
