// The diary window driven as the operator drives it, over a real "gg".
#include "common/file_set.h"
#include "common/ui/forms/edit_popup.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/ui/report/report_printer.h"
#include "office/diary.h"
#include "office/ui/office_windows.h"
#include "office/ui/diary_calendar.h"
#include "support/gui_test.h"
#include "support/long_text.h"
#include "support/window_driver.h"
#include "support/stored_record.h"

#include <QAbstractItemModel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QKeyEvent>
#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>

namespace zenfo::test {
namespace {

constexpr int32_t Today = 42505;  // 15/05/2016, the fixture's date

// Drives the diary window while looking at "gg" through a handle of its own, so what a test reads
// back is what reached the file and not what the window holds. makeDiary() comes first in a test
// that uses put() or stored(), since both go through that handle. The accessors calendar(),
// scroll() and editor() follow whichever window open() found last.
class AgendaTest : public GuiTest {
 protected:
  // The user name set here is the one put() and stored() use in their keys; with another name the
  // window would look for pages under keys the tests never write. The windows are registered here
  // because open() finds the diary by its registered name.
  AgendaTest() {
    UserName = QStringLiteral("amministratore");
    registerOfficeWindows();
  }

  // "gg" as the installation brings it, and a second process's handle on it.
  void makeDiary() {
    ASSERT_EQ(datafiles::create(*findDataFile("gg"), dataFileName("gg")), 0);
    ASSERT_EQ(datafiles::open(dataFileName("gg"), other), 0);
  }
  // The windows close before the file handle does. A test that never called makeDiary() arrives
  // here with the handle still 0, and closing that has to report 0 as well.
  ~AgendaTest() override {
    closeWindows();
    EXPECT_EQ(datafiles::close(other), 0);
  }

  Table<AgendaRecord> diary() const { return Table<AgendaRecord>("gg", other); }
  // Writes a page past the window, replacing one already there. The rich text is the plain text in
  // one paragraph, not the HTML an editor would produce, so a page the window wrote back can be
  // told from one it left alone.
  void put(int32_t day, const QString& plain, const QString& user = QStringLiteral("amministratore")) {
    ASSERT_EQ(diary().put(diaryKey(day, user), AgendaRecord{{}, plain, "<p>" + plain + "</p>"}, isam::InsertOrReplace), 0);
  }
  // Reads the default user's page only. The status comes back with it, so a test can tell a
  // removed page (NotFound) from an empty one.
  Read<AgendaRecord> stored(int32_t day) const { return diary().find(diaryKey(day, "amministratore")); }

  Form& open() {
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("AGENDA"), OpenMode::Child));
    window = findWindow("AGENDA");
    EXPECT_TRUE(window);
    return *window;
  }
  QCalendarWidget& calendar() { return *window->control<QCalendarWidget>("CSCalendar1"); }
  QScrollBar& scroll() { return *window->control<QScrollBar>("HPScroll"); }
  QTextEdit& editor() { return *window->control<QTextEdit>("RichTextBox1"); }
  // Picks the day as a click in the calendar would, then lets the window react. The window may
  // refuse to leave the current page and put the old date back, so the day asked for is not
  // certain to be the day shown afterwards.
  void showDay(int32_t day) {
    calendar().setSelectedDate(dateOfDaySerial(day));
    processEvents();
  }

  int32_t other = 0;
  // Empties itself when the form is destroyed, so isClosed(window) can still be asked after a
  // close, where a plain reference would dangle.
  QPointer<Form> window;
};

TEST_F(AgendaTest, OpensOnTodayWithItalianNamesAndTheScrollBarOnToday) {
  makeDiary();
  put(Today, "Oggi si lavora");
  Form& w = open();
  EXPECT_EQ(w.windowTitle(), "Agenda");
  EXPECT_EQ(calendar().selectedDate(), QDate(2016, 5, 15));
  EXPECT_EQ(editor().toPlainText(), "Oggi si lavora");
  EXPECT_EQ(scroll().value(), Today);
  EXPECT_EQ(static_cast<DiaryCalendar&>(calendar()).shownMonthName(), "Maggio");
  showDay(DaySerial(QDate(2016, 1, 10)));
  EXPECT_EQ(static_cast<DiaryCalendar&>(calendar()).shownMonthName(), "Gennaio");

  auto* view = calendar().findChild<QTableView*>();
  ASSERT_TRUE(view);
  QStringList initials;
  // Row 0 of the calendar's inner model holds the day names. The week starts on Sunday here, hence
  // D first; showing week numbers would shift the names by one column.
  for (int column = 0; column < 7; ++column)
    initials << view->model()->data(view->model()->index(0, column)).toString();
  EXPECT_EQ(initials.join(' '), "D L M M G V S");

  const QStringList tips = {"Font e colore", "Allinea a sinistra", "Centra", "Allinea a destra",
                            "Stampa", "Data odierna", "Ricerca indietro", "Ricerca avanti"};
  const QStringList buttons = {"XPButton203", "XPButton201", "XPButton202", "XPButton204",
                               "XPButton206", "XPButton207", "XPButton2013", "XPButton2012"};
  // The two lists are paired by position, so a button added to one needs its tip at the same place
  // in the other.
  for (int i = 0; i < buttons.size(); ++i) EXPECT_EQ(w.control(buttons[i])->toolTip(), tips[i]);
  EXPECT_TRUE(messages.shown().empty());
}

// The month and the year of the calendar's bar are reached from the days by Tab, as the mouse
// reaches them, and left for the window's next control; Shift+Tab comes back the same way.
TEST_F(AgendaTest, TabGoesFromTheDaysToTheMonthAndTheYearAndOnToTheNextControl) {
  makeDiary();
  Form& w = open();
  activateWindow(&w);
  // The calendar hands its focus to the table of days, so the proxy is the widget that really
  // receives the keys.
  QWidget* days = calendar().focusProxy();
  // These are the object names Qt gives the parts of its own navigation bar. Should they not be
  // found, the assertion below stops the test before a null widget is used.
  QWidget* month = calendar().findChild<QWidget*>("qt_calendar_monthbutton");
  QWidget* year = calendar().findChild<QWidget*>("qt_calendar_yearbutton");
  ASSERT_TRUE(days && month && year);
  days->setFocus(Qt::OtherFocusReason);
  processEvents();
  // Sends the key to whatever holds the focus now and returns what holds it afterwards, so
  // consecutive calls walk the chain from where the last one ended.
  const auto press = [](int key, Qt::KeyboardModifiers modifiers) {
    QWidget* at = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(at, &down);
    processEvents();
    return QApplication::focusWidget();
  };
  EXPECT_EQ(press(Qt::Key_Tab, Qt::NoModifier), month);
  EXPECT_EQ(press(Qt::Key_Tab, Qt::NoModifier), year);
  EXPECT_EQ(press(Qt::Key_Tab, Qt::NoModifier), w.control("XPButton203"));
  EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), year);
  EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), month);
  EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), days);
  // Space on the year puts it in its field, to be typed.
  year->setFocus(Qt::OtherFocusReason);
  processEvents();
  press(Qt::Key_Space, Qt::NoModifier);
  // A button acts when Space is released, not when it is pressed, so the press alone would leave
  // the year's field closed.
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(year, &up);
  processEvents();
  EXPECT_EQ(QApplication::focusWidget(), calendar().findChild<QWidget*>("qt_calendar_yearedit"));
}

TEST_F(AgendaTest, TypingStoresTheDayFormattingAloneIsStoredAndEmptyingRemovesIt) {
  makeDiary();
  Form& w = open();
  typeText(w, "RichTextBox1", "Ciao");
  Read<AgendaRecord> page = stored(Today);
  ASSERT_TRUE(page.ok());
  // The key is the day number padded to eight digits, then the user: 42505 gives 00042505.
  EXPECT_EQ(page.key, "00042505amministratore");
  EXPECT_EQ(page.record().PlainText, "Ciao");
  EXPECT_TRUE(page.record().RichText.contains("Ciao"));
  EXPECT_FALSE(page.record().RichText.contains("center"));

  click(w, "XPButton202");
  page = stored(Today);
  // Centring leaves the plain text equal to what is stored, so a check for changes on the plain
  // text alone would lose the alignment.
  EXPECT_EQ(page.record().PlainText, "Ciao");
  EXPECT_TRUE(page.record().RichText.contains("center")) << page.record().RichText.toStdString();

  editor().selectAll();
  pressKey(w, "RichTextBox1", Qt::Key_Delete);
  EXPECT_EQ(stored(Today).status(), isam::NotFound);
  // Going to the next day and back makes the window load the page again, which shows that the
  // removed day comes up empty.
  showDay(Today + 1);
  showDay(Today);
  EXPECT_EQ(editor().toPlainText(), "");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AgendaTest, AStoreThatFailsKeepsThePageOnScreenAndSaysSoOnce) {
  makeDiary();
  put(Today + 3, "Ciao ancora");
  Form& w = open();
  // Clears the fault even when an assertion leaves the test early; otherwise the disk would stay
  // full for the tests that follow.
  struct Healed {
    ~Healed() { isam::setDiskFullFault(false); }
  } healed;
  isam::setDiskFullFault(true);
  typeText(w, "RichTextBox1", "Ciao");
  // Told once, for the first key; the later keys fail silently.
  const std::size_t told = messages.shown().size();
  ASSERT_GE(told, 1u);
  EXPECT_EQ(stored(Today).status(), isam::NotFound);
  // Another day, a search or today's page would lose it: the page stays with its day.
  showDay(Today + 1);
  // The word stands on the page three days ahead, so the search would have a hit to move to if the
  // unsaved page did not hold it back.
  w.setText("text1", "ancora");
  click(w, "XPButton2012");
  click(w, "XPButton207");
  EXPECT_EQ(editor().toPlainText(), "Ciao");
  EXPECT_EQ(calendar().selectedDate(), dateOfDaySerial(Today));
  EXPECT_EQ(messages.shown().size(), told);
  // Once the disk takes it again, the next key stores the whole page.
  isam::setDiskFullFault(false);
  typeText(w, "RichTextBox1", "!");
  ASSERT_TRUE(stored(Today).ok());
  EXPECT_EQ(storedRecord(stored(Today)).PlainText, "Ciao!");
  showDay(Today + 3);
  EXPECT_EQ(editor().toPlainText(), "Ciao ancora");
  EXPECT_EQ(messages.shown().size(), told);
}

// A day past what its record holds (its plain text and its rich text together): refused with its
// limit before it is stored, and kept on screen with its day; shortened to the limit, stored.
TEST_F(AgendaTest, ADayTooLongIsRefusedWithItsLimitAndKeptOnScreenUntilShortened) {
  makeDiary();
  put(Today, "Oggi");
  open();
  editor().moveCursor(QTextCursor::End);
  editor().insertPlainText(u'\n' + linesOfText(1'500'000));
  processEvents();
  EXPECT_EQ(storedRecord(stored(Today)).PlainText, "Oggi");
  const TooLongTold told = tooLongTold(messages);
  // The length told is that of the whole text on screen, "Oggi" and the line break included, not
  // just of the part inserted.
  EXPECT_EQ(told.characters, editor().toPlainText().size());
  EXPECT_GT(told.mostCharacters, 500'000);
  EXPECT_LT(told.mostCharacters, told.characters);
  ASSERT_EQ(messages.shown().size(), 1u);
  showDay(Today + 1);
  EXPECT_EQ(calendar().selectedDate(), dateOfDaySerial(Today));
  EXPECT_EQ(editor().toPlainText().size(), told.characters);
  EXPECT_EQ(messages.shown().size(), 1u);

  // Exactly the limit that was told, so the limit itself must still be accepted; a figure one too
  // high would fail here.
  editor().setPlainText(linesOfText(told.mostCharacters));
  processEvents();
  EXPECT_EQ(storedRecord(stored(Today)).PlainText.size(), told.mostCharacters);
  EXPECT_EQ(messages.shown().size(), 1u);
}

// Closing the window with a day on screen too long to store asks first: "No" keeps the window and
// the text, "Sì" drops the text and leaves the day as it was stored.
TEST_F(AgendaTest, ClosingWithADayTooLongToStoreAsksBeforeTheTextIsDropped) {
  makeDiary();
  put(Today, "Oggi");
  Form& w = open();
  editor().setPlainText(linesOfText(1'500'000));
  processEvents();
  ASSERT_GT(tooLongTold(messages).characters, 0);
  // Inside an MDI area the operator closes the frame around the form, so the close has to start
  // there; without an area the form is its own window.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(w.parentWidget()) ? w.parentWidget() : &w;
  const QString asked = "Il testo del giorno 15/05/2016 è troppo lungo per essere conservato: chiudendo l'Agenda "
                        "andrà perso. Chiudere comunque?";
  // The program's end asks the same, and "NO" holds it up.
  messages.clear();
  messages.answerNext(AnswerNo);
  EXPECT_FALSE(w.agreesToProgramEnd());
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{asked, 292, "Agenda"}}));
  // "No" goes first because it leaves the window open for the second round; after "Yes" there
  // would be nothing left to close.
  for (const int answer : {AnswerNo, AnswerYes}) {
    messages.clear();
    messages.answerNext(answer);
    frame->close();
    processEvents();
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{asked, 292, "Agenda"}}));
    EXPECT_EQ(isClosed(window), answer == AnswerYes);
  }
  EXPECT_EQ(storedRecord(stored(Today)).PlainText, "Oggi");
}

TEST_F(AgendaTest, ShowingADayWritesNothingAndShowsWhatAnotherProcessStored) {
  makeDiary();
  // A page whose plain text is not the editor's: any write-back would show.
  ASSERT_EQ(diary().put(diaryKey(Today + 3, "amministratore"), AgendaRecord{{}, "vecchio", "<p>nuovo</p>"},
                        isam::InsertOrReplace), 0);
  Form& w = open();
  showDay(Today + 3);
  EXPECT_EQ(editor().toPlainText(), "nuovo");
  // Leaving the editor and then closing the window are two moments at which an unchanged page
  // might be written back; "vecchio" would then turn into "nuovo".
  focusControl(w, "RichTextBox1");
  leaveField(w, "RichTextBox1");
  w.unload();
  processEvents();
  EXPECT_EQ(storedRecord(stored(Today + 3)).PlainText, "vecchio");

  Form& again = open();
  // Stored after the window opened, so the text can only appear if the page is read when its day
  // is shown.
  put(Today + 3, "dall'altra postazione");
  showDay(Today + 3);
  EXPECT_EQ(editor().toPlainText(), "dall'altra postazione");
  EXPECT_TRUE(again.isLoaded());
}

TEST_F(AgendaTest, TheScrollBarMovesThirtyDaysFromItsOwnValue) {
  makeDiary();
  put(Today + 30, "un mese dopo");
  open();
  showDay(DaySerial(QDate(2016, 8, 1)));  // picked in the calendar: the scroll bar stays
  EXPECT_EQ(scroll().value(), Today);
  // The step counts from the bar's own 15 May, not from the 1 August shown: 42505 + 30 = 42535,
  // which is 14 June. The page step back then returns to 42505.
  scroll().triggerAction(QAbstractSlider::SliderSingleStepAdd);
  processEvents();
  EXPECT_EQ(DaySerial(calendar().selectedDate()), Today + 30);
  EXPECT_EQ(editor().toPlainText(), "un mese dopo");
  scroll().triggerAction(QAbstractSlider::SliderPageStepSub);
  processEvents();
  EXPECT_EQ(DaySerial(calendar().selectedDate()), Today);

  // A day beyond the span leaves the scroll bar at its end, and the calendar where it is.
  click(*window, "XPButton207");
  calendar().setSelectedDate(QDate(2060, 1, 1));
  processEvents();
  put(DaySerial(QDate(2060, 1, 1)), "lontano");
  window->setText("text1", "lontano");
  // Back to a day before the hit, since the forward search starts from the day selected in the
  // calendar.
  calendar().setSelectedDate(QDate(2016, 5, 15));
  click(*window, "XPButton2012");
  EXPECT_EQ(calendar().selectedDate(), QDate(2060, 1, 1));
  EXPECT_EQ(scroll().value(), LastScrollDay);
}

TEST_F(AgendaTest, SearchesMoveEverythingToTheHitOrEndWithFineRicerca) {
  makeDiary();
  // Three pages hold the word, one of them another user's. That one, two days after the second,
  // must never be a hit.
  put(Today, "riunione oggi");
  put(Today + 5, "Nuova RIUNIONE dal notaio");
  put(Today + 7, "riunione", "mario");
  Form& w = open();

  // One press of a search button and where it should land. No day means the search ends without a
  // hit and the calendar stays put.
  struct Step {
    const char* button;
    const char* text;
    std::optional<int32_t> day;
    int position;
  };
  // The steps depend on their order, each starting from the day the last one left. Forward from
  // today finds day +5, with the word after "Nuova ", hence position 6; forward again finds
  // nothing, as day +7 is mario's. Backward from +5 finds today at position 0, and then nothing
  // earlier.
  const Step steps[] = {
      {"XPButton2012", "riunione", Today + 5, 6},
      {"XPButton2012", "riunione", std::nullopt, 0},
      {"XPButton2013", "Riunione", Today, 0},
      {"XPButton2013", "riunione", std::nullopt, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.button) + " " + step.text);
    messages.clear();
    const int32_t before = DaySerial(calendar().selectedDate());
    w.setText("text1", step.text);
    click(w, step.button);
    if (!step.day) {
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Fine ricerca", 64, "Agenda"}}));
      EXPECT_EQ(messages.beeps(), 1);
      EXPECT_EQ(DaySerial(calendar().selectedDate()), before);
      continue;
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(DaySerial(calendar().selectedDate()), *step.day);
    EXPECT_EQ(scroll().value(), *step.day);
    const QTextCursor cursor = editor().textCursor();
    EXPECT_EQ(cursor.selectionStart(), step.position);
    EXPECT_EQ(cursor.selectedText().toLower(), QString(step.text).toLower());
  }
  // The search stored nothing: the pages are as they were.
  EXPECT_EQ(storedRecord(stored(Today + 5)).RichText, "<p>Nuova RIUNIONE dal notaio</p>");

  messages.clear();
  w.setText("text1", "");
  click(w, "XPButton2012");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(AgendaTest, PrintingSendsTheBoldHeadingAndTheDayStraightToThePrinter) {
  makeDiary();
  put(Today - 1, "Pagare il fornitore");
  Form& w = open();
  showDay(Today - 1);
  click(w, "XPButton206");
  const auto document = lastReportDocument();
  ASSERT_TRUE(document);
  ASSERT_GE(document->pageCount(), 1);
  const ReportPage& page = document->pages.first();
  // The heading is the date between two blank lines, kept apart from the day's text, which is
  // printed as rich text.
  EXPECT_EQ(page.lineTexts(), (QStringList{"", "Data: 14/05/2016", ""}));
  for (const ReportTextLine& line : page.lines) EXPECT_TRUE(line.font.bold);
  EXPECT_EQ(page.richTextLines(), QStringList{"Pagare il fornitore"});
  // The print goes out without the preview window opening.
  EXPECT_FALSE(findOpenWindow("ANTEP"));
}

TEST_F(AgendaTest, ACancelledFontDialogChangesNothingAndAConfirmedOneIsStored) {
  makeDiary();
  Form& w = open();
  typeText(w, "RichTextBox1", "Testo");
  editor().selectAll();
  const QString before = storedRecord(stored(Today)).RichText;
  // The handler has to be in place before the click, because the click opens the dialog modally
  // and returns only once it has closed.
  modals.expect("CommonDialog1", [](Form& dialog) {
    dialog.setChecked("Check1", true);
    click(dialog, "Command2");
  });
  click(w, "XPButton203");
  EXPECT_EQ(storedRecord(stored(Today)).RichText, before);
  // The same tick as before, this time confirmed, so the button pressed is all that separates the
  // two outcomes.
  modals.expect("CommonDialog1", [](Form& dialog) {
    dialog.setChecked("Check1", true);
    click(dialog, "command1");
  });
  click(w, "XPButton203");
  EXPECT_NE(storedRecord(stored(Today)).RichText, before);
  EXPECT_TRUE(storedRecord(stored(Today)).RichText.contains("font-weight"));
}

TEST_F(AgendaTest, WithoutTheFileOneReportAndAnEditorThatTakesNoKeys) {
  // makeDiary() is left out on purpose, so there is no "gg" for the window to open.
  Form& w = open();
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_TRUE(messages.shown().back().prompt.contains("Posizione:  1291\r")) << messages.shown().back().prompt.toStdString();
  EXPECT_EQ(messages.beeps(), 1);
  messages.clear();
  EXPECT_TRUE(editor().isReadOnly());
  typeText(w, "RichTextBox1", "perso");
  // Centring changes the text without a key press, so the read-only editor alone would not stop
  // it; it must not bring a second report about the missing file either.
  click(w, "XPButton202");
  EXPECT_EQ(editor().toPlainText(), "");
  w.unload();
  processEvents();
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(AgendaTest, EscClosesFromAnyControlKeepingWhatWasTyped) {
  makeDiary();
  for (const char* control : {"RichTextBox1", "text1", "CSCalendar1", "XPButton207"}) {
    SCOPED_TRACE(control);
    Form& w = open();
    typeText(w, "RichTextBox1", "x");
    pressKey(w, control, Qt::Key_Escape);
    EXPECT_TRUE(isClosed(window));
  }
  // One "x" from each of the four rounds: each window loaded what the last had stored and added
  // its own, so a single close that lost its text would leave the row short.
  EXPECT_EQ(storedRecord(stored(Today)).PlainText, "xxxx");
}

TEST_F(AgendaTest, TheKeypadDecimalTypesACommaAndARightClickShowsTheEditPopup) {
  makeDiary();
  Form& w = open();
  pressKeypadDecimal(w, "RichTextBox1");
  EXPECT_EQ(storedRecord(stored(Today)).PlainText, ",");
  for (const char* control : {"RichTextBox1", "text1"}) {
    rightClick(w, control);
    EXPECT_TRUE(popupCaptions().contains("Taglia")) << control;
    // Closed before the next round, so that the captions read there belong to the other control's
    // popup.
    openPopup()->close();
  }
}

} // namespace
} // namespace zenfo::test
