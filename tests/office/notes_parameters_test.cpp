// The notes parameters windows over a real "parnot": what "OK" stores, what it leaves alone,
// and the notes window it updates or opens.
#include "archives/ui/parameter_dialogs.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "office/notes_settings.h"
#include "office/ui/office_windows.h"
#include "office/ui/NOTES.h"
#include "office/ui/NOTES2.h"
#include "office/ui/notebook_strip.h"
#include "office/ui/notes_tab_strip.h"
#include "shell/shell_hooks.h"
#include "support/gui_test.h"
#include "support/window_driver.h"
#include "support/stored_record.h"

namespace zenfo::test {
namespace {

// Opens the two parameter windows as modal dialogs and compares the record in "parnot" before and
// after. PARNOTE1 edits the notebook's fields and PARNOTE2 the notecards' fields of the same
// record, kept under key "1", so each must leave the other's fields alone. The fixture keeps the
// record it first stored in original, and reads or changes the file through its own handle. A test
// calls makeFiles() first, then run() with the steps to perform inside the dialog, and checks the
// record and the notes windows afterwards.
class NotesParametersTest : public GuiTest {
 protected:
  NotesParametersTest() {
    ShellHooks hooks;
    hooks.liveParameters = [this]() -> const ParamRecord& { return params; };
    setShellHooks(hooks);
    // Stands in for the colour dialog: an empty colourAnswer means the operator cancelled, a
    // colour means it was chosen. The handler holds this fixture, so the destructor puts the
    // previous one back.
    previousColour = setColourDialogHandler([this](const QColor&) { return colourAnswer; });
    registerOfficeWindows();
    workingContext().editNotesParameters() = {};
  }
  ~NotesParametersTest() override {
    closeWindows();
    setColourDialogHandler(previousColour);
    EXPECT_EQ(datafiles::close(other), 0);
  }

  // "parnot" with every caption, colour and ink set, and "nn" for the notes windows.
  void makeFiles() {
    ASSERT_EQ(datafiles::create(*findDataFile("parnot"), dataFileName("parnot")), 0);
    ASSERT_EQ(datafiles::create(*findDataFile("nn"), dataFileName("nn")), 0);
    ASSERT_EQ(datafiles::open(dataFileName("parnot"), other), 0);
    for (int i = 1; i <= 8; ++i) {
      const auto at = std::size_t(i);
      if (i <= 5) {
        original.NotebookTabLabel[at] = QStringLiteral("Libro %1").arg(i);
        // The notebook's colours differ from row to row and from the notecards' colours, so a
        // value stored in the wrong row or field shows up in a comparison.
        original.NotebookTabColor[at] = 0x000010 * i;
        original.NotebookLabelInk[at] = int16_t(i % 3);  // 1, 2, 0, 1, 2
      }
      original.NotecardTabLabel[at] = QStringLiteral("Scheda %1").arg(i);
      original.NotecardTabColor[at] = 0x001000 * i;
      original.NotecardLabelInk[at] = 1;
    }
    original.NotebookCoverColor = 0x123456;
    put(original);
  }
  void put(const NotesParamRecord& record) {
    ASSERT_EQ(Table<NotesParamRecord>("parnot", other).put("1", record, isam::InsertOrReplace), 0);
  }
  NotesParamRecord stored() { return storedRecord(Table<NotesParamRecord>("parnot", other).find("1")); }

  // The steps are registered before the window opens, because the modal opening carries them out
  // before it returns. Whatever is checked after run() therefore sees their result.
  void run(const char* window, std::function<void(Form&)> action) {
    modals.expect(window, std::move(action));
    EXPECT_TRUE(openRegisteredWindow(QString::fromLatin1(window), OpenMode::Modal));
  }

  ParamRecord params;
  NotesParamRecord original;
  int32_t other = 0;
  std::optional<QColor> colourAnswer;
  ColourDialogHandler previousColour;
};

TEST_F(NotesParametersTest, RowsOpenAsStoredWithInksOneTwoAndAnyOther) {
  makeFiles();
  run("PARNOTE1", [](Form& w) {
    EXPECT_EQ(w.windowTitle(), "Parametri Notebook");
    EXPECT_EQ(w.text("text1(1)"), "Libro 1");
    // Follows from the stored inks 1, 2, 0, 1, 2: only ink 1 checks Option1, and both 2 and 0
    // check Option2.
    const bool white[] = {true, false, false, true, false};
    for (int row = 1; row <= 5; ++row) {
      EXPECT_EQ(w.isChecked(ctl::arrayName("Option1", row)), white[row - 1]) << row;
      EXPECT_EQ(w.isChecked(ctl::arrayName("Option2", row)), !white[row - 1]) << row;
    }
    click(w, "command5");
  });
  // "OK" stores the ink each row shows: the third row's 0 becomes black.
  const NotesParamRecord saved = stored();
  EXPECT_EQ(saved.NotebookLabelInk[3], 2);
  EXPECT_EQ(saved.NotebookLabelInk[1], 1);
  // Compares the whole array, so a colour changed in any row by an "OK" without edits would fail
  // here.
  EXPECT_EQ(saved.NotebookTabColor, original.NotebookTabColor);
}

TEST_F(NotesParametersTest, OkKeepsTheOtherWindowsFieldsAsStoredMeanwhile) {
  makeFiles();
  run("PARNOTE1", [this](Form& w) {
    // Typing adds to the caption already there, so "Libro 2" becomes "Libro 2X".
    typeText(w, "text1(2)", "X");
    w.setText("text1(5)", "");  // an empty caption is stored as it is
    // Another workstation saves the notecards while this window is open.
    NotesParamRecord elsewhere = original;
    elsewhere.NotecardTabLabel[3] = QStringLiteral("Altrove");
    // The dialog read its values before this write. If "OK" put back the whole record as it was
    // read at opening, "Altrove" would be lost.
    put(elsewhere);
    click(w, "command5");
  });
  NotesParamRecord saved = stored();
  EXPECT_EQ(saved.NotebookTabLabel[2], "Libro 2X");
  EXPECT_EQ(saved.NotebookTabLabel[5], "");
  EXPECT_EQ(saved.NotecardTabLabel[3], "Altrove");
  EXPECT_EQ(saved.NotebookCoverColor, original.NotebookCoverColor);

  // The same rule the other way round: the notecards' "OK" must keep the notebook captions saved
  // just before, the emptied one included.
  run("PARNOTE2", [](Form& w) {
    EXPECT_EQ(w.windowTitle(), "Parametri Notecards");
    w.setText("Text2(8)", "Ultima");
    click(w, "command5");
  });
  saved = stored();
  EXPECT_EQ(saved.NotecardTabLabel[8], "Ultima");
  EXPECT_EQ(saved.NotecardTabLabel[3], "Altrove");
  EXPECT_EQ(saved.NotebookTabLabel[2], "Libro 2X");
  EXPECT_EQ(saved.NotebookTabLabel[5], "");
}

TEST_F(NotesParametersTest, ColourDialogCancelKeepsTheSampleAndAChoiceIsStored) {
  makeFiles();
  run("PARNOTE1", [this](Form& w) {
    // The cancelled choice is made on row 1 and the accepted one on the cover, so one "OK" shows
    // both results.
    colourAnswer.reset();
    click(w, "command1(1)");
    colourAnswer = QColor(0x11, 0x22, 0x33);
    click(w, "command8");
    click(w, "command5");
  });
  const NotesParamRecord saved = stored();
  EXPECT_EQ(saved.NotebookTabColor[1], original.NotebookTabColor[1]);
  // Red goes in the lowest byte: 0x11, 0x22, 0x33 are stored as 0x332211.
  EXPECT_EQ(saved.NotebookCoverColor, 0x332211);
}

TEST_F(NotesParametersTest, OkOpensTheNotesWindowWithTheNewSettingsOrUpdatesTheOpenOne) {
  makeFiles();
  run("PARNOTE1", [](Form& w) {
    w.setText("text1(1)", "Fornitori");
    // Row 2 starts with ink 2, black, so white is a real change. It appears on the strip as tab 1,
    // which counts from 0.
    w.setChecked("Option1(2)", true);
    click(w, "command5");
  });
  Form* notes = findWindow("NOTES");
  ASSERT_TRUE(notes);
  NotesTabStrip& tabs = notes->control<NotebookStrip>("vaTabPro1")->tabs();
  EXPECT_EQ(tabs.tabText(0), "Fornitori");
  EXPECT_EQ(tabs.captionInk(1), QColor(Qt::white));

  run("PARNOTE1", [](Form& w) {
    w.setChecked("Option2(2)", true);
    click(w, "command5");
  });
  // The same pointer shows that "OK" updated the window already open and did not put another in
  // its place.
  EXPECT_EQ(findWindow("NOTES"), notes);
  EXPECT_EQ(tabs.captionInk(1), QColor(Qt::black));

  run("PARNOTE2", [](Form& w) {
    w.setText("Text2(1)", "Prima");
    click(w, "command5");
  });
  Form* cards = findWindow("NOTES2");
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->control<NotesTabStrip>("vaTabPro1")->tabText(0), "Prima");
}

TEST_F(NotesParametersTest, AnnullaStoresNothing) {
  makeFiles();
  run("PARNOTE2", [this](Form& w) {
    w.setText("Text2(1)", "Cambiata");
    colourAnswer = QColor(Qt::red);
    click(w, "command2(1)");
    click(w, "Command6");
  });
  // Compares the whole record, so neither the new caption nor the chosen colour may have reached
  // the file.
  EXPECT_EQ(stored(), original);
  EXPECT_FALSE(findWindow("NOTES2"));
}

TEST_F(NotesParametersTest, WithoutTheFileTheFailuresAreReportedAndTheImageShown) {
  workingContext().editNotesParameters().NotecardTabLabel[1] = QStringLiteral("Dall'immagine");
  run("PARNOTE2", [this](Form& w) {
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_EQ(w.text("Text2(1)"), "Dall'immagine");
    // Clears the messages of the failed read, so that the check after "OK" can be met only by a
    // message from the write.
    messages.clear();
    click(w, "command5");
    EXPECT_FALSE(messages.shown().empty());  // the write that failed is said
  });
}

} // namespace
} // namespace zenfo::test
