// The management parameters window: what it shows of the parameter record and of "rr", what
// its "OK" writes and puts in force at once, and what it refuses.
#include "archive_fixture.h"
#include "archives/ui/Parges.h"
#include "archives/ui/parameter_dialogs.h"
#include "archives/ui/parameter_windows.h"
#include "common/data_file_images.h"
#include "common/ui/forms/window_commands.h"
#include "common/param_file.h"
#include "common/records/file_table.h"
#include "isam/isam.h"
#include "common/report/report_pager.h"
#include "common/ui/report/report_printer.h"
#include "common/report/report_settings.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/window_parameters.h"
#include "support/data_seeding.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace zenfo::test {
namespace {

// Drives the parameters window the way an operator would and compares three places afterwards:
// record "1" of "param", the bytes of "rr", and the settings the running program holds. A test
// stores a record first, because the window reads it while opening, then calls openParameters,
// changes controls by name, presses OK and reads back with stored() and rr(). The main window is
// built and shown for each test, since some settings are visible on it. Colour and file dialogs
// never appear: handlers set in the constructor answer with chosenColour and chosenFile, so a test
// sets these before the click that asks.
class ParametersTest : public ArchiveTest {
 protected:
  ParametersTest() {
    main = std::make_unique<MDIForm1>();
    main->show();
    processEvents();
    setColourDialogHandler([this](const QColor&) { return chosenColour; });
    setProgramFileDialogHandler([this](const QString& folder, const QString&) {
      askedFolders << folder;
      return chosenFile;
    });
  }
  // The dialog stand-ins answer from this fixture: its windows close while it is still whole.
  ~ParametersTest() override {
    closeWindows();
    // Reset by hand because members are destroyed in reverse order of declaration: left to itself,
    // main would go last, after the colour, file and folder list that the handlers read through
    // the captured fixture.
    main.reset();
  }

  // Record "1" of "param" as the file holds it.
  static ParamRecord stored() {
    // A missing record fails the test through EXPECT and the caller still gets a default record,
    // because ASSERT cannot be used in a function that returns a value.
    const std::optional<ParamRecord> record = readRecord<ParamRecord>({DataPath + "param", "param"}, "1");
    EXPECT_TRUE(record.has_value());
    return record.value_or(ParamRecord{});
  }
  static void store(const ParamRecord& record) { putRecord({DataPath + "param", "param"}, "1", record); }

  // A record whose fields differ from the defaults, so that a field the window drops or overwrites
  // shows up when whole records are compared. ParamsSaved is not set here, which lets the save
  // test see the window set it.
  static ParamRecord everyFieldSet() {
    ParamRecord r;
    // The bound is inclusive: each array has 51 elements in use. Element 0 is filled too, so that
    // its loss in the record copy can be seen.
    for (int i = 0; i <= 50; ++i) {
      r.SpareTextArray1[i] = QString("a%1").arg(i);
      r.SpareTextArray2[i] = QString("b%1").arg(i);
      r.SpareTextArray3[i] = QString("c%1").arg(i);
    }
    // Red is the low byte: 0x123456 is red 0x56, green 0x34, blue 0x12.
    r.BackgroundColor = 0x123456;
    r.PrintFontParam = "Courier New";
    r.SpareTexts = {"s1", "s2", "s3", "s4"};
    r.SpareNumbers.fill(7);
    r.MinimumVatDebit = 25.82;
    r.MailClient = 2;
    r.ShowToolbar = 1;
    r.ShowStatusBar = 1;
    r.SpareFlags.fill(3);
    r.SpareFlags2.fill(4);
    r.CreditNoteDueDatesParam = 1;
    r.PrintFontSizeParam = 9;
    r.LinesPerPageParam = 72;
    r.ShowAgendaAtStart = 1;
    r.SpareFlags3.fill(5);
    r.ReminderSkipLines = 6;
    r.BackupReminderDays = 7;
    r.SpareFlag4 = 8;
    r.ShowBackgroundPicture = 1;
    r.AutoCompleteParam = 1;
    r.TopMarginMm = 12;
    r.LeftMarginMm = 15;
    r.PrintOrientation = 1;
    r.NonDeductibleVatParam = 1;
    r.ThemeIndex = 2;
    r.ParamsInitialized = 1;
    r.SpareNumbers2.fill(9);
    // The value is a sum: Check17 counts 1, Check18 counts 2 and Check19 adds 10. So 12 shows
    // Check18 and Check19 ticked and Check17 clear.
    r.ImageCaptureParam = 12;
    r.ImageFormat = 3;
    r.AlternativeSettlementWindow = 1;
    r.SpareNumbers3.fill(2);
    r.PreviewZoom = "120";
    for (int i = 0; i <= 20; ++i) r.ReminderLetterLines[i] = QString("riga %1").arg(i);
    r.SpareText = "spare";
    r.NotesEditorKind = "2";
    r.ImageFolder = "/home/ufficio/immagini";
    r.MailProgramPath = "/usr/bin/thunderbird";
    r.SpareTexts2.fill("x");
    return r;
  }

  // Opens the window through its command, as the menu would. The command is registered only if no
  // earlier test has done so. The result is null when the window did not open, so callers assert
  // on it, and it must not be used once OK has closed the window.
  Form* openParameters() {
    if (!isCommandRegistered("v5")) registerParameterWindows();
    EXPECT_TRUE(runWindowCommand("v5"));
    processEvents();
    return findWindow("Parges");
  }
  void clickOk(Form& w) { click(w, "command1"); }
  // A click on a control of a tab, brought to the front first as the operator does.
  static void clickOnTab(Form& w, int tab, const QString& name) {
    // Tab indexes count from 0: the tests click command8 on tab 0, Command9 on tab 3 and Command11
    // on tab 4.
    w.control<QTabWidget>("TabPro1")->setCurrentIndex(tab);
    processEvents();
    click(w, name);
  }

  QByteArray rr() const {
    QFile file(ProgramPath + "rr");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  void writeRr(const QByteArray& bytes) {
    QFile file(ProgramPath + "rr");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // isVisible is true only if the parents are visible as well, which is why the constructor shows
  // the main window. The name must belong to an existing child of it.
  bool shown(const char* part) const { return main->findChild<QWidget*>(part)->isVisible(); }

  std::unique_ptr<MDIForm1> main;
  // Left unset, this is an invalid colour.
  QColor chosenColour;
  // Empty means that the operator cancelled the file dialog.
  QString chosenFile;
  QStringList askedFolders;
};

TEST_F(ParametersTest, TheWindowShowsEveryStoredSetting) {
  store(everyFieldSet());
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Parametri di gestione");
  EXPECT_EQ(ParamReadRecord, everyFieldSet());  // read as the window opened

  // Amounts are shown with a decimal comma: 25.82 in the record reads "25,82".
  EXPECT_EQ(w->text("text1"), "25,82");
  EXPECT_EQ(w->control<QLabel>("Label22")->palette().color(QPalette::Window), parameterColour(0x123456));
  EXPECT_EQ(w->text("text50"), "9");
  EXPECT_EQ(w->text("text51"), "72");
  EXPECT_EQ(w->text("text800"), "7");
  EXPECT_EQ(w->text("text801"), "12");
  EXPECT_EQ(w->text("text802"), "15");
  EXPECT_EQ(w->text("Combo5"), "120");
  EXPECT_EQ(w->text("TEXT700"), "/home/ufficio/immagini");
  EXPECT_EQ(w->text("Label38"), "/usr/bin/thunderbird");
  for (const char* box : {"Check55", "Check11", "Check21", "Check12", "Check4A", "check60", "Check28", "check7",
                          "Check18", "Check19"})
    EXPECT_TRUE(w->isChecked(box)) << box;
  EXPECT_FALSE(w->isChecked("Check17"));
  // One option per group: style 2 is Option19, notes editor "2" is Option4, orientation 1 is
  // Option11, image format 3 is Option9 and mail client 2 is Option243. Option1, single user, is
  // chosen because no "rr" exists yet.
  for (const char* option : {"Option19", "Option4", "Option11", "Option9", "Option243", "Option1"})
    EXPECT_TRUE(w->isChecked(option)) << option;
  EXPECT_EQ(w->text("Label29"), "");
  // The server program can be picked only under the network choice, so its button starts disabled
  // here.
  EXPECT_FALSE(w->control("Command9")->isEnabled());
  EXPECT_FALSE(w->control("Label28")->isEnabled());
}

TEST_F(ParametersTest, SavingUnchangedWritesTheRecordBackAndClearsTheWindowsSpares) {
  const ParamRecord before = everyFieldSet();
  store(before);
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  clickOk(*w);

  ParamRecord expected = before;
  // What the record copy leaves out, and the spare groups every save of the window clears.
  for (auto* array : {&expected.SpareTextArray1, &expected.SpareTextArray2, &expected.SpareTextArray3})
    (*array)[0].clear();
  expected.ReminderLetterLines[0].clear();
  // Not every spare group is cleared: SpareFlags2, SpareFlags3, SpareFlag4 and SpareNumbers2 must
  // come back with the values they had.
  expected.SpareNumbers3 = {};
  expected.SpareTexts2 = {};
  expected.SpareTexts = {};
  expected.SpareNumbers = {};
  expected.SpareFlags = {};
  expected.SpareText.clear();
  expected.ParamsSaved = 1;
  // The font list holds "Courier New" where it resolves to a font of the same measures;
  // without it nothing is selected and the save stores it all the same.
  const ParamRecord written = stored();
  EXPECT_EQ(written, expected);
  // The copy in memory has to match the file, or the running program would go on with the old
  // settings.
  EXPECT_EQ(ParamReadRecord, written);
  EXPECT_EQ(findWindow("Parges"), nullptr);
  EXPECT_TRUE(messages.shown().empty());
  // Saving creates "rr" even when it was absent, with the single-user mark.
  EXPECT_EQ(rr(), "mono\r\n");
}

// Another workstation saves the parameters while the window is open: "OK" asks, and "SI" lays
// only what the window changed over the other's save, which stays.
TEST_F(ParametersTest, ASaveOverParametersSavedElsewhereAsksAndKeepsTheOtherChanges) {
  store(everyFieldSet());
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  // Read again after the window has opened, so that the change made below is one the window has
  // not seen.
  ParamRecord elsewhere = stored();
  elsewhere.MinimumVatDebit = 99;
  store(elsewhere);
  w->setText("text800", "7");
  // The answer is queued before the click, because the question is asked and answered while OK is
  // being handled.
  messages.answerNext(AnswerYes);
  clickOk(*w);
  // value(0) gives an empty string if nothing was asked, so the comparison fails instead of
  // reading past the end of the list.
  EXPECT_EQ(messages.prompts().value(0),
            "La tabella dei parametri di gestione è stata variata su un'altra postazione dopo che questa finestra l'ha "
            "letta.\nRegistrare comunque le variazioni fatte qui? Le altre variazioni restano.");
  const ParamRecord written = stored();
  // The window still showed 25,82 when OK was pressed. Writing its whole record would have put
  // that back over the 99.
  EXPECT_EQ(written.MinimumVatDebit, 99);
  EXPECT_EQ(written.BackupReminderDays, 7);
  EXPECT_EQ(ParamReadRecord, written);
}

TEST_F(ParametersTest, EveryFieldTypedOrChosenReachesTheRecord) {
  // Starting from an empty record means that the values expected below must have come from the
  // controls.
  store(ParamRecord{});
  chosenColour = QColor(0x10, 0x20, 0x30);
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);

  clickOnTab(*w, 0, "command8");
  w->setText("text1", "12,5");
  for (const char* box : {"Check55", "Check11", "Check21", "Check12", "Check4A", "check60", "Check28", "check7",
                          "Check17", "Check18"})
    w->setChecked(box, true);
  for (const char* option : {"Option20", "Option4", "Option11", "Option8", "Option242"}) w->setChecked(option, true);
  auto* fonts = w->control<QComboBox>("Combo77");
  ASSERT_GT(fonts->count(), 0);
  // The first font of the list is taken, not a named one, because the fonts installed differ
  // between machines. Its name is kept now, as OK closes the window.
  fonts->setCurrentIndex(0);
  const QString font = fonts->currentText();
  w->setText("Combo5", "85");
  // The first pair spells out its type so that the type of the whole list can be deduced.
  for (auto [field, value] : {std::pair{"text800", "5"}, {"text50", "11"}, {"text51", "58"}, {"text801", "20"},
                              {"text802", "25"}})
    w->setText(field, value);
  w->setText("TEXT700", "/srv/scansioni");
  clickOk(*w);

  const ParamRecord r = stored();
  // The colour chosen is red 0x10, green 0x20, blue 0x30. With red in the low byte it is stored as
  // 0x302010.
  EXPECT_EQ(r.BackgroundColor, 0x302010);
  EXPECT_EQ(r.MinimumVatDebit, 12.5);
  EXPECT_EQ(r.ShowToolbar, 1);
  EXPECT_EQ(r.ShowStatusBar, 1);
  EXPECT_EQ(r.ShowBackgroundPicture, 1);
  EXPECT_EQ(r.ShowAgendaAtStart, 1);
  EXPECT_EQ(r.AutoCompleteParam, 1);
  EXPECT_EQ(r.AlternativeSettlementWindow, 1.0);
  EXPECT_EQ(r.NonDeductibleVatParam, 1);
  EXPECT_EQ(r.CreditNoteDueDatesParam, 1);
  EXPECT_EQ(r.ThemeIndex, 3);
  EXPECT_EQ(r.NotesEditorKind, "2");
  EXPECT_EQ(r.PrintOrientation, 1);
  EXPECT_EQ(r.ImageFormat, 2.0);
  EXPECT_EQ(r.MailClient, 1);
  // Check17 and Check18 give 1 + 2 = 3; without Check19 nothing is added.
  EXPECT_EQ(r.ImageCaptureParam, 3.0);
  EXPECT_EQ(r.PrintFontParam, font);
  EXPECT_EQ(r.PreviewZoom, "85");
  EXPECT_EQ(r.BackupReminderDays, 5);
  EXPECT_EQ(r.PrintFontSizeParam, 11);
  EXPECT_EQ(r.LinesPerPageParam, 58);
  EXPECT_EQ(r.TopMarginMm, 20);
  EXPECT_EQ(r.LeftMarginMm, 25);
  EXPECT_EQ(r.ImageFolder, "/srv/scansioni");
  EXPECT_EQ(r.ParamsSaved, 1);
  EXPECT_EQ(r.MailProgramPath, "");  // Outlook needs no program path
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ParametersTest, EmptySettingsAreSavedWithTheirDefaults) {
  ParamRecord record;
  record.ThemeIndex = 7;  // no style of the window
  store(record);
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  // Index -1 leaves no font selected, which is the case that falls back to "Courier New".
  w->control<QComboBox>("Combo77")->setCurrentIndex(-1);
  for (const char* field : {"text50", "text51", "text800"}) w->setText(field, "");
  w->setChecked("Check19", true);  // asking first, with no invoice box
  clickOk(*w);

  const ParamRecord r = stored();
  EXPECT_EQ(r.PrintFontParam, "Courier New");
  EXPECT_EQ(r.PrintFontSizeParam, 10);
  EXPECT_EQ(r.LinesPerPageParam, 65);
  EXPECT_EQ(r.BackupReminderDays, 1);
  // Check19 adds its 10 only to a chosen invoice box: alone it is saved as 0, not as 10.
  EXPECT_EQ(r.ImageCaptureParam, 0.0);
  EXPECT_EQ(r.NotesEditorKind, "1");
  EXPECT_EQ(r.ThemeIndex, 1);  // "Stile 1" stands chosen before the record is shown
  EXPECT_EQ(r.MailClient, 0);
  EXPECT_EQ(r.ImageFormat, 1.0);
}

TEST_F(ParametersTest, AFontSizeBelowTwoIsRefusedAsTheFieldIsLeft) {
  store(everyFieldSet());
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  w->control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  processEvents();
  // The field is emptied first so that the typed "1" is its whole content and not a digit added to
  // the stored 9.
  w->setText("text50", "");
  typeText(*w, "text50", "1");
  // The check runs on leaving the field, not while typing, since "1" may be the start of "12".
  // Refusal means one beep and the focus back in the field.
  leaveField(*w, "text50");
  EXPECT_EQ(focusedControl(*w), "text50");
  EXPECT_EQ(messages.beeps(), 1);
}

TEST_F(ParametersTest, TheSavedLookAndPrintSettingsAreInForceAtOnce) {
  ParamRecord before = everyFieldSet();
  store(before);
  // The main window was built before this record was stored, so the record is applied to it by
  // hand. Otherwise the toolbar and status bar might not be showing, and their disappearance later
  // would prove nothing.
  applyToolbarAndPictures(*main, before);
  applyStatusBarAndBackgroundColour(*main, before);
  ASSERT_TRUE(shown("Picture5"));
  ASSERT_TRUE(shown("XPPanel3"));

  chosenColour = QColor(0xAA, 0xBB, 0xCC);
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  for (const char* box : {"Check55", "Check11", "Check21", "Check4A"}) w->setChecked(box, false);
  clickOnTab(*w, 0, "command8");
  w->setText("text50", "12");
  w->setText("text51", "30");
  w->setText("text801", "8");
  w->setText("text802", "6");
  w->setChecked("Option10", true);
  // Saves style 3 over style 2; the window reopened below must still be drawn with picture 2.
  w->setChecked("Option20", true);  // "Stile 3"
  clickOk(*w);

  EXPECT_FALSE(shown("Picture5"));
  EXPECT_FALSE(shown("XPPanel3"));
  EXPECT_FALSE(mainWindowShowsBackgroundPicture(*main));
  EXPECT_EQ(mainWindowBackgroundColour(*main), QColor(0xAA, 0xBB, 0xCC));
  EXPECT_FALSE(AutoCompleteParam);
  EXPECT_EQ(EuroMode, 1);
  EXPECT_EQ(PrintFontName, "Courier New");
  EXPECT_EQ(PrintFontSize, 12);
  EXPECT_EQ(LinesPerPage, 30);
  // Margins are held as text with their unit, while the report document below gives them as
  // numbers in millimetres.
  EXPECT_EQ(TopMargin, "8mm");
  EXPECT_EQ(LeftMargin, "6mm");
  EXPECT_EQ(PrintOrientation, 0);

  // The next report takes them: its font, and a page break after 30 lines.
  ReportPrinter printer;
  printer.StartReport(false);
  ReportPager pager(printer, [](int page) { return QStringList{QString("Pagina %1").arg(page)}; }, QString());
  pager.begin();
  // 40 lines pass the limit of 30 once and stay under twice that, so the report ends on page 2
  // even with a heading line counted on each page.
  for (int i = 0; i < 40; ++i) pager.printLine(QString("riga %1").arg(i));
  EXPECT_EQ(pager.pageNumber(), 2);
  const ReportTextLine& first = printer.document()->pages.first().lines.first();
  EXPECT_EQ(first.font.name, "Courier New");
  EXPECT_EQ(first.font.pointSize, 12);
  EXPECT_EQ(printer.document()->marginsMm.top(), 8);
  EXPECT_EQ(printer.document()->marginsMm.left(), 6);

  // Turned on again, they come back at once.
  w = openParameters();
  ASSERT_NE(w, nullptr);
  // The style saved is the next start's: windows opened now keep the one chosen at start-up.
  EXPECT_EQ(w->palette().brush(QPalette::Window).texture().toImage(), themePicture(2).toImage());
  // Check4A stays clear, as only the three settings visible on the main window are checked from
  // here on.
  for (const char* box : {"Check55", "Check11", "Check21"}) w->setChecked(box, true);
  clickOk(*w);
  EXPECT_TRUE(shown("Picture5"));
  EXPECT_TRUE(shown("XPPanel3"));
  EXPECT_TRUE(mainWindowShowsBackgroundPicture(*main));
}

TEST_F(ParametersTest, TheNetworkChoiceWritesTheServerFolderForTheNextStart) {
  store(everyFieldSet());
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  w->setChecked("Option2", true);
  EXPECT_TRUE(w->control("Command9")->isEnabled());
  EXPECT_TRUE(w->control("Label29")->isEnabled());
  // Set before the click on Command9, which asks the file dialog and gets this path back.
  chosenFile = "/mnt/server/zenfo/ZENFO9-Redidaduzodi.EXE";
  clickOnTab(*w, 3, "Command9");
  EXPECT_EQ(w->text("Label29"), "/mnt/server/zenfo/ZENFO9-Redidaduzodi.EXE");
  const QString dataPathNow = DataPath;
  clickOk(*w);
  // Only the folder is written, with its final slash: the program name is dropped from the path.
  EXPECT_EQ(rr(), "/mnt/server/zenfo/\r\n");
  EXPECT_EQ(DataPath, dataPathNow);  // in force at the next start only

  // Shown again as the server's program, and saved unchanged to the same folder.
  w = openParameters();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isChecked("Option2"));
  // "rr" holds just the folder, so the label is put together again from it and a fixed program
  // name. That is why it differs in case and lacks the ".EXE" picked earlier, yet it must still
  // pass the check when saved.
  EXPECT_EQ(w->text("Label29"), "/mnt/server/zenfo/Zenfo9-Redidaduzodi");
  EXPECT_TRUE(w->control("Command9")->isEnabled());
  clickOk(*w);
  EXPECT_EQ(rr(), "/mnt/server/zenfo/\r\n");

  // Back to single user.
  w = openParameters();
  ASSERT_NE(w, nullptr);
  w->setChecked("Option1", true);
  EXPECT_FALSE(w->control("Command9")->isEnabled());
  clickOk(*w);
  EXPECT_EQ(rr(), "mono\r\n");
}

TEST_F(ParametersTest, MissingPathsAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    // Brings the window into the state to be refused. It is a std::function because some cases
    // capture the fixture to set chosenFile and others capture nothing.
    std::function<void(Form&)> choose;
    QString message;
  };
  const std::vector<Case> cases = {
      {"network without a path", [](Form& w) { w.setChecked("Option2", true); }, NoNetworkPathText},
      {"network with another program",
       [this](Form& w) {
         w.setChecked("Option2", true);
         // A file in the right folder is not enough: the name must be that of the program itself.
         chosenFile = "/mnt/server/zenfo/Importazione";
         clickOnTab(w, 3, "Command9");
       },
       NoNetworkPathText},
      {"network file dialog cancelled",
       [this](Form& w) {
         w.setChecked("Option2", true);
         chosenFile.clear();
         clickOnTab(w, 3, "Command9");
       },
       NoNetworkPathText},
      {"Thunderbird without its program",
       [](Form& w) {
         w.setChecked("Option243", true);
         w.setText("Label38", "");
       },
       NoThunderbirdPathText},
  };
  ParamRecord before = everyFieldSet();
  // Mail client 0 needs no program path, so the starting record can be saved as it stands and each
  // refusal is due to its own case alone.
  before.MailClient = 0;
  before.MailProgramPath.clear();
  store(before);
  writeRr("mono\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    Form* w = openParameters();
    ASSERT_NE(w, nullptr);
    // A harmless change in each case, so that a record written in spite of the refusal would
    // differ from the one stored.
    w->setChecked("Check55", false);
    c.choose(*w);
    clickOk(*w);
    // Asserted, not just expected, because the next line reads the first message.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0], (ShownMessage{c.message, 48, "Errore"}));
    EXPECT_EQ(findWindow("Parges"), w);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rr(), "mono\r\n");
    // A refusal leaves the window open, so it is closed here to let the next case start from a
    // newly read one.
    w->unload();
    processEvents();
  }
}

TEST_F(ParametersTest, ARecordThatCannotBeWrittenKeepsTheWindowAndTheNetworkChoice) {
  const ParamRecord before = everyFieldSet();
  store(before);
  writeRr("mono\r\n");
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  w->setText("text800", "7");
  w->setChecked("Option2", true);
  chosenFile = "/mnt/server/zenfo/ZENFO9-Redidaduzodi.EXE";
  clickOnTab(*w, 3, "Command9");
  // Drops earlier messages, so that whatever is found after OK comes from the failed write.
  messages.clear();
  isam::setDiskFullFault(true);
  clickOk(*w);
  // The fault is not tied to this window and is switched off straight after the click, before the
  // record is read back and later tests write.
  isam::setDiskFullFault(false);
  EXPECT_FALSE(messages.shown().empty());  // the write failure, reported
  EXPECT_EQ(findWindow("Parges"), w);
  EXPECT_EQ(w->text("text800"), "7");
  EXPECT_EQ(stored(), before);
  // The network choice must not reach "rr" when the record fails, or the next start would use the
  // server folder with parameters that were never saved.
  EXPECT_EQ(rr(), "mono\r\n");
}

TEST_F(ParametersTest, OutlookOrOtherSaveWithoutAProgramPath) {
  store(everyFieldSet());
  // Outlook first, then the other choice, each with an empty path. The second pass opens on what
  // the first saved, and ends with client 0, which is read after the loop.
  for (const char* option : {"Option242", "Option244"}) {
    Form* w = openParameters();
    ASSERT_NE(w, nullptr);
    w->setChecked(option, true);
    w->setText("Label38", "");
    clickOk(*w);
    EXPECT_EQ(findWindow("Parges"), nullptr) << option;
    EXPECT_EQ(stored().MailProgramPath, "");
  }
  EXPECT_EQ(stored().MailClient, 0);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ParametersTest, AStoredImageCaptureShowsItsBoxesAndIsSavedAgain) {
  ParamRecord record = everyFieldSet();
  // 2 is Check18 alone: no 1 from Check17 and no 10 from Check19.
  record.ImageCaptureParam = 2;
  store(record);
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isChecked("Check17"));
  EXPECT_TRUE(w->isChecked("Check18"));
  EXPECT_FALSE(w->isChecked("Check19"));
  clickOk(*w);
  EXPECT_EQ(stored().ImageCaptureParam, 2.0);
}

TEST_F(ParametersTest, TheImageFolderComesFromTheDirectoryPicker) {
  store(everyFieldSet());
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  // What to do in the picker is given before the click, because a modal window holds up the click
  // until it is closed.
  modals.expect("SCANN2", [](Form& picker) { click(picker, "command1"); });
  clickOnTab(*w, 4, "Command11");
  // Accepted with nothing picked, the picker returns the program's current folder, where it
  // starts.
  EXPECT_EQ(w->text("TEXT700"), QDir::cleanPath(QDir::currentPath()));

  modals.expect("SCANN2", [](Form& picker) { click(picker, "Command2"); });
  clickOnTab(*w, 4, "Command11");
  // Command2 in the picker empties the field; the folder set just before is not kept.
  EXPECT_EQ(w->text("TEXT700"), "");
}

TEST_F(ParametersTest, CancelWritesNothing) {
  const ParamRecord before = everyFieldSet();
  store(before);
  Form* w = openParameters();
  ASSERT_NE(w, nullptr);
  w->setChecked("Check55", false);
  // One change would go to the record and this one to "rr", so both are covered.
  w->setChecked("Option2", true);
  click(*w, "Command2");
  EXPECT_EQ(findWindow("Parges"), nullptr);
  EXPECT_EQ(stored(), before);
  // "rr" is not even created, whereas OK would have written it.
  EXPECT_EQ(rr(), "<none>");
}

} // namespace
} // namespace zenfo::test
