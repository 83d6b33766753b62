#include "office/ui/NOTES2.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/forms/edit_popup.h"
#include "common/forms/twips.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "office/notes_pages.h"
#include "office/notes_settings.h"
#include "office/ui/notes_tab_strip.h"
#include "shell/shell_hooks.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTextEdit>

namespace zenfo {

namespace {

constexpr int NotecardTabs = 8;

FormSpec notes2Spec() {
  FormSpec spec;
  spec.name = NOTES2::WindowName;
  spec.width = 10875;
  spec.height = 3420;
  spec.titleBar = false;
  spec.themed = false;
  spec.background = QColor(Qt::white);
  spec.placement = Placement::AsDesigned;
  return spec;
}

QWidget* makeStrip(QWidget* parent) {
  auto* strip = new NotesTabStrip(parent);
  for (int tab = 0; tab < NotecardTabs; ++tab) strip->addTab(QString());
  return strip;
}

ControlTable notes2Controls() {
  return {
      ctl::custom("vaTabPro1", makeStrip, 30, 30, 10815, 435).tabIndex(0),
      ctl::richText("RichTextBox1", 135, 495, 10575, 2775).font(QStringLiteral("Arial"), 9.75).tabIndex(1),
  };
}

} // namespace

NOTES2::NOTES2() : Form(notes2Spec(), notes2Controls()) {
  editor()->setTabChangesFocus(true);
  connect(strip(), &QTabBar::currentChanged, this, [this](int tab) { ShowNotecard(tab); });
  connect(strip(), &NotesTabStrip::mousePressed, this, &NOTES2::dragBegins);
  connect(strip(), &NotesTabStrip::mouseReleased, this, &NOTES2::dragEnds);
  onChange("RichTextBox1", [this] { StoreNotecard(); });
  onRightClick("RichTextBox1", [] {
    ActiveNotesEditor = 3;
    ShowNotesPopup();
  });
  onKeyDown("RichTextBox1", [this](KeyEvent& key) {
    if (key.key != Qt::Key_Escape) return;
    key.consumed = true;
    unload();
  });
  connect(this, &Form::unloaded, this, [this] {
    if (pagesOpen_) closeDataFile("nn", pageFile_, 1293);
    pagesOpen_ = false;
    LastNotecardTab = int16_t(strip()->currentIndex());
  });
}

NotesTabStrip* NOTES2::strip() const { return control<NotesTabStrip>("vaTabPro1"); }
QTextEdit* NOTES2::editor() const { return control<QTextEdit>("RichTextBox1"); }

void NOTES2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    unload();
    return;
  }
  Form::keyPressEvent(event);
}

void NOTES2::load() {
  // Left centred across, top at the free height over 1.7, in whole twips.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize area = screen->availableGeometry().size() * TwipsPerPixel;
    const int left = (area.width() - spec().width) / 2;
    const int top = int((area.height() - spec().height) / 1.7);
    move(std::max(left, 0) / TwipsPerPixel, std::max(top, 0) / TwipsPerPixel);
  }
  readNotesParameters();
  ApplyNotecardSettings();
  const ParamRecord& params = liveParameters();
  if (params.ShowBackgroundPicture == 0) {
    const QColor background = notesColour(params.BackgroundColor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);
  }
  openDataFile("nn", pageFile_, 1291);
  pagesOpen_ = pageFile_ != 0;
  // Without its file no card could keep what is typed.
  editor()->setReadOnly(!pagesOpen_);
  const int tab = std::clamp<int>(LastNotecardTab, 0, NotecardTabs - 1);
  {
    const QSignalBlocker quiet(strip());
    strip()->setCurrentIndex(tab);
  }
  ShowNotecard(tab);
}

void NOTES2::ApplyNotecardSettings() {
  const std::vector<NotesTabLook> looks = notecardTabLooks(NotesParamReadRecord);
  for (int tab = 0; tab < int(looks.size()); ++tab) {
    strip()->setTabText(tab, looks[std::size_t(tab)].caption);
    strip()->setTabColour(tab, looks[std::size_t(tab)].colour);
    if (looks[std::size_t(tab)].ink) strip()->setCaptionInk(tab, *looks[std::size_t(tab)].ink);
  }
  // The card beneath takes its tab's colour.
  QPalette palette = editor()->palette();
  palette.setColor(QPalette::Base, strip()->tabColour(strip()->currentIndex()));
  editor()->setPalette(palette);
}

void NOTES2::ShowNotecard(int tab) {
  shownTab_ = tab;
  const Read<NotePageRecord> read =
      pagesOpen_ ? Table<NotePageRecord>("nn", pageFile_).find(notecardKey(tab)) : Read<NotePageRecord>{};
  IsamStatus = read.status;
  showing_ = true;
  if (read.ok()) {
    editor()->setHtml(read.record.PageRtf);
  } else {
    editor()->clear();
  }
  showing_ = false;
  QPalette palette = editor()->palette();
  palette.setColor(QPalette::Base, strip()->tabColour(tab));
  editor()->setPalette(palette);
}

// Under the card the editor shows, whatever the strip shows at this moment.
void NOTES2::StoreNotecard() {
  if (showing_ || !pagesOpen_) return;
  NotePageRecord page;
  page.PageRtf = editor()->toHtml();
  IsamStatus = Table<NotePageRecord>("nn", pageFile_).put(notecardKey(shownTab_), page, isam::InsertOrReplace);
}

void NOTES2::dragBegins(Qt::MouseButton button, QPoint twips) {
  if (button != Qt::LeftButton || dragging_) return;
  dragging_ = true;
  dragStart_ = twips;
}

void NOTES2::dragEnds(Qt::MouseButton button, QPoint twips) {
  if (button != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  QWidget* moved = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  const QPoint delta = (twips - dragStart_) / TwipsPerPixel;
  moved->move(std::max(moved->x() + delta.x(), 0), std::max(moved->y() + delta.y(), 0));
}

} // namespace zenfo
