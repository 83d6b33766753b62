#include "office/ui/AGENDA.h"

#include "common/archive_errors.h"
#include "common/lookups/look_up.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/text_too_long.h"
#include "common/ui/report/report_printer.h"
#include "common/working_context.h"
#include "office/diary.h"
#include "office/ui/diary_calendar.h"
#include "office/ui/diary_pictures.h"
#include "shell/ui/popup_commands.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

namespace zenfo {

namespace {

constexpr int16_t DiaryArchive = 21;
// Where a day's page that could not be read is reported.
constexpr int16_t DiaryPageReadPosition = 1288;

FormSpec agendaSpec() {
  FormSpec spec;
  spec.name = AGENDA::WindowName;
  spec.caption = QStringLiteral("Agenda");
  spec.width = 9720;
  spec.height = 4920;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlSpec pictureButton(const char* name, int left) { return ctl::button(name, QString(), left, 120, 375, 375); }

QWidget* makeScrollBar(QWidget* parent) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setRange(FirstScrollDay, LastScrollDay);
  bar->setSingleStep(30);
  bar->setPageStep(30);
  return bar;
}

ControlTable agendaControls() {
  return {
      ctl::custom<DiaryCalendar>("CSCalendar1", 120, 120, 3135, 4215).tabIndex(0),
      ctl::custom("HPScroll", makeScrollBar, 120, 4440, 3135, 255).tabIndex(1),
      pictureButton("XPButton203", 3480).tabIndex(2),
      pictureButton("XPButton201", 3885).tabIndex(3),
      pictureButton("XPButton202", 4290).tabIndex(4),
      pictureButton("XPButton204", 4695).tabIndex(5),
      pictureButton("XPButton206", 5100).tabIndex(6),
      pictureButton("XPButton207", 5505).tabIndex(7),
      ctl::text("text1", 6000, 165, 2580, 285).tabIndex(8),
      pictureButton("XPButton2013", 8700).tabIndex(9),
      pictureButton("XPButton2012", 9120).tabIndex(10),
      ctl::richText("RichTextBox1", 3480, 600, 6015, 3975).tabIndex(11).spokenName(QStringLiteral("Pagina del giorno")),
  };
}

struct ButtonLook {
  const char* name;
  DiaryPicture picture;
  const char* tip;
};

const ButtonLook buttonLooks[] = {
    {"XPButton203", DiaryPicture::Font, "Font e colore"},
    {"XPButton201", DiaryPicture::AlignLeft, "Allinea a sinistra"},
    {"XPButton202", DiaryPicture::Centre, "Centra"},
    {"XPButton204", DiaryPicture::AlignRight, "Allinea a destra"},
    {"XPButton206", DiaryPicture::Print, "Stampa"},
    {"XPButton207", DiaryPicture::Today, "Data odierna"},
    {"XPButton2013", DiaryPicture::SearchBackward, "Ricerca indietro"},
    {"XPButton2012", DiaryPicture::SearchForward, "Ricerca avanti"},
};

} // namespace

AGENDA::AGENDA() : EscClosingForm(agendaSpec(), agendaControls(), {"text1", "RichTextBox1"}) {
  for (const ButtonLook& look : buttonLooks) {
    auto* button = control<QPushButton>(look.name);
    button->setIcon(diaryPicture(look.picture));
    button->setToolTip(QString::fromUtf8(look.tip));
    button->setAccessibleName(button->toolTip());  // a picture alone says nothing to a screen reader
  }
  control("text1")->setToolTip(QStringLiteral("Testo da ricercare"));
  control("text1")->setAccessibleName(control("text1")->toolTip());

  connect(calendar(), &QCalendarWidget::selectionChanged, this, [this] {
    if (!placingCalendar_) ShowDiaryDay();
  });
  connect(scrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { calendar()->setSelectedDate(dateOfDaySerial(value)); });

  onChange("RichTextBox1", [this] {
    if (showing_) return;
    dirty_ = true;
    registragg();
  });
  onGotFocus("RichTextBox1", [this] { EditedDay = calendarDay(); });
  onLeave("RichTextBox1", [this] { registragg(); });
  onClick("XPButton203", [this] { ChooseDiaryFont(); });
  onClick("XPButton201", [this] { align(Qt::AlignLeft); });
  onClick("XPButton202", [this] { align(Qt::AlignHCenter); });
  onClick("XPButton204", [this] { align(Qt::AlignRight); });
  onClick("XPButton206", [this] { PrintDiaryDay(); });
  onClick("XPButton207", [this] { ShowDiaryToday(); });
  onClick("XPButton2013", [this] { SearchDiaryBackward(); });
  onClick("XPButton2012", [this] { SearchDiaryForward(); });
  // Closing, however it comes, stores the page one last time.
  connect(this, &Form::unloaded, this, [this] {
    registragg();
    closeDiary();
  });
}

void AGENDA::load() {
  diaryOpen_ = workingContext().open<AgendaRecord>() == isam::Ok;
  // Without its file nothing typed could be kept: the editor takes no typing rather than lose it.
  editor()->setReadOnly(!diaryOpen_);
  ShowDiaryToday();
}

// The day is tried once more; one that still cannot be stored is dropped only if the operator says
// so, and otherwise stays on screen to be shortened or stored.
bool AGENDA::queryClose() {
  if (!Form::queryClose()) return false;
  registragg();
  if (!dirty_ || !diaryOpen_) return true;
  const QString why = storedTooLong_ ? QStringLiteral("è troppo lungo per essere conservato")
                                     : QStringLiteral("non è stato salvato");
  return ShowMessage(QStringLiteral("Il testo del giorno %1 %2: chiudendo l'Agenda andrà perso. Chiudere comunque?")
                         .arg(dateOfDaySerial(EditedDay).toString(QStringLiteral("dd/MM/yyyy")), why),
                     292, QStringLiteral("Agenda")) == AnswerYes;
}

QCalendarWidget* AGENDA::calendar() const { return control<QCalendarWidget>("CSCalendar1"); }
QScrollBar* AGENDA::scrollBar() const { return control<QScrollBar>("HPScroll"); }
QTextEdit* AGENDA::editor() const { return control<QTextEdit>("RichTextBox1"); }
int32_t AGENDA::calendarDay() const { return DaySerial(calendar()->selectedDate()); }

void AGENDA::showPage(int32_t serial) {
  if (unstoredPageKept()) return;
  EditedDay = serial;
  const Read<AgendaRecord> read = diaryOpen_ ? readDiaryDay(serial, UserName) : Read<AgendaRecord>{};
  // A day that could not be read is said and takes no typing: a store would write over it.
  const bool unread = diaryOpen_ && lookUp(read, DiaryArchive, DiaryPageReadPosition) == Lookup::Failed;
  showing_ = true;
  if (read.ok()) {
    editor()->setHtml(read.record().RichText);
  } else {
    editor()->clear();
  }
  editor()->setReadOnly(!diaryOpen_ || unread);
  showing_ = false;
  dirty_ = false;
}

// A page whose store failed stays on screen with its day, one more store tried, rather than
// give way to another day and be lost; the failure was told when it happened.
bool AGENDA::unstoredPageKept() {
  registragg();
  if (!dirty_) return false;
  placeCalendar(dateOfDaySerial(EditedDay));
  moveScrollBar(EditedDay);
  return true;
}

void AGENDA::moveScrollBar(int32_t serial) {
  // Moved by the window, the scroll bar must not move the calendar: a day outside its span
  // would put the calendar on the span's end.
  const QSignalBlocker quiet(scrollBar());
  scrollBar()->setValue(std::clamp(serial, FirstScrollDay, LastScrollDay));
}

// The callers load the day themselves: the calendar's own report of the change is not needed.
void AGENDA::placeCalendar(const QDate& date) {
  placingCalendar_ = true;
  calendar()->setSelectedDate(date);
  placingCalendar_ = false;
}

void AGENDA::ShowDiaryDay() { showPage(calendarDay()); }

void AGENDA::ShowDiaryToday() {
  placeCalendar(currentDate());
  showPage(calendarDay());
  moveScrollBar(calendarDay());
}

void AGENDA::registragg() {
  if (!dirty_ || !diaryOpen_) return;
  AgendaRecord page;
  page.PlainText = editor()->toPlainText();
  page.RichText = page.PlainText.isEmpty() ? QString() : editor()->toHtml();
  // Refused before it is stored: the page stays on screen, marked, to be shortened.
  storedTooLong_ = false;
  if (const std::optional<TextTooLong> tooLong = diaryDayTooLong(page)) {
    if (!storeFailureShown_) ShowMessage(textTooLongMessage(*tooLong), 48, TextTooLongTitle);
    storeFailureShown_ = true;
    storedTooLong_ = true;
    return;
  }
  const isam::Status status = storeDiaryDay(EditedDay, UserName, page);
  if (status == isam::Ok) {
    dirty_ = false;
    storeFailureShown_ = false;
    return;
  }
  // One box for a run of failures, not one per keystroke; the page stays marked for the next try.
  if (!storeFailureShown_) ReportArchiveError(status, OpWrite, DiaryArchive, 1289);
  storeFailureShown_ = true;
}

void AGENDA::align(Qt::Alignment alignment) {
  if (editor()->isReadOnly()) return;
  editor()->setAlignment(alignment);
  dirty_ = true;
  registragg();
}

void AGENDA::ChooseDiaryFont() {
  if (editor()->isReadOnly()) return;
  if (!chooseEditorFont(*editor())) return;
  dirty_ = true;
  registragg();
}

void AGENDA::PrintDiaryDay() {
  const QString day = calendar()->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
  PrintRichText(editor()->toHtml(), {QString(), QStringLiteral("Data: ") + day, QString()});
}

void AGENDA::SearchDiaryForward() { search(true); }
void AGENDA::SearchDiaryBackward() { search(false); }

void AGENDA::search(bool forward) {
  const QString text = this->text("text1");
  if (text.isEmpty()) return;
  const std::optional<DiaryHit> hit =
      diaryOpen_ ? searchDiary(calendarDay(), UserName, text, forward ? Direction::Forward : Direction::Backward)
                 : std::nullopt;
  if (!hit) {
    beep();
    ShowMessage(QStringLiteral("Fine ricerca"), 64, QStringLiteral("Agenda"));
    return;
  }
  if (unstoredPageKept()) return;
  placeCalendar(dateOfDaySerial(hit->serial));
  moveScrollBar(hit->serial);
  EditedDay = hit->serial;
  showing_ = true;
  editor()->setHtml(hit->page.RichText);
  showing_ = false;
  dirty_ = false;
  QTextCursor cursor(editor()->document());
  cursor.setPosition(hit->position);
  cursor.setPosition(hit->position + int(text.size()), QTextCursor::KeepAnchor);
  editor()->setTextCursor(cursor);
}

void AGENDA::closeDiary() {
  if (!diaryOpen_) return;
  workingContext().close<AgendaRecord>();
  diaryOpen_ = false;
}

} // namespace zenfo
