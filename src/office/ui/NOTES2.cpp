/*
 * Shows one notecard at a time in a single rich text editor under a strip of eight tabs, and
 * stores each edit at once. A change of tab runs ShowNotecard, which records the tab in shownTab_
 * and fills the editor; StoreNotecard then builds its key from shownTab_. showing_ separates text
 * put in by the program from text typed. The tab in view at closing goes to LastNotecardTab, and
 * load starts from it next time.
 */
#include "office/ui/NOTES2.h"

#include "common/data_file_images.h"
#include "common/ui/forms/edit_popup.h"
#include "common/forms/twips.h"
#include "common/globals.h"
#include "office/notes_pages.h"
#include "office/notes_settings.h"
#include "office/ui/notes_tab_looks.h"
#include "office/ui/notes_tab_strip.h"
#include "shell/shell_hooks.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>

namespace zenfo {

namespace {

constexpr int NotecardTabs = 8;

FormSpec notes2Spec() {
  FormSpec spec;
  spec.name = NOTES2::WindowName;
  spec.spokenTitle = QStringLiteral("Notes");
  spec.width = 10875;
  spec.height = 3420;
  spec.titleBar = false;
  spec.themed = false;
  spec.background = QColor(Qt::white);
  spec.placement = Placement::AsDesigned;
  return spec;
}

// The tabs are added before the constructor connects currentChanged, so the index change caused by
// the first one does not reach ShowNotecard. Their captions stay empty until
// ApplyNotecardSettings.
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

NOTES2::NOTES2() : EscClosingForm(notes2Spec(), notes2Controls(), {"RichTextBox1"}) {
  control("RichTextBox1")->setAccessibleName(QStringLiteral("Testo della scheda"));  // no caption on the card
  connect(strip(), &QTabBar::currentChanged, this, [this](int tab) { ShowNotecard(tab); });
  connect(strip(), &NotesTabStrip::mousePressed, this, [this](Qt::MouseButton b, QPoint at) { drag_.press(b, at); });
  connect(strip(), &NotesTabStrip::mouseReleased, this,
          [this](Qt::MouseButton b, QPoint at) { drag_.release(b, at, *this); });
  onChange("RichTextBox1", [this] { StoreNotecard(); });
  onRightClick("RichTextBox1", [] {
    ActiveNotesEditor = 3;
    ShowNotesPopup();
  });
  connect(this, &Form::unloaded, this, [this] {
    pages_.close();
    LastNotecardTab = int16_t(strip()->currentIndex());
  });
}

NotesTabStrip* NOTES2::strip() const { return control<NotesTabStrip>("vaTabPro1"); }
QTextEdit* NOTES2::editor() const { return control<QTextEdit>("RichTextBox1"); }

void NOTES2::load() {
  // Left centred across, top at the free height over 1.7, in whole twips.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize area = screen->availableGeometry().size() * TwipsPerPixel;
    // The division is done in twips and brought to pixels only in the move. A free area of 28800
    // by 15600 gives left (28800 - 10875) / 2 = 8962 and top (15600 - 3420) / 1.7 = 7164. A screen
    // smaller than the window gives a negative figure, which is raised to 0 so that the top left
    // corner stays in reach.
    const int left = (area.width() - spec().width) / 2;
    const int top = int((area.height() - spec().height) / 1.7);
    move(std::max(left, 0) / TwipsPerPixel, std::max(top, 0) / TwipsPerPixel);
  }
  readNotesParameters();
  ApplyNotecardSettings();
  const ParamRecord& params = liveParameters();
  // With any other value the window keeps the white background of its spec.
  if (params.ShowBackgroundPicture == 0) {
    setColourRole(*this, QPalette::Window, notesColour(params.BackgroundColor));
    setColourRole(*strip(), QPalette::Window, notesColour(params.BackgroundColor));
  }
  // Without its file no card could keep what is typed.
  editor()->setReadOnly(!pages_.open());
  // Keeps the remembered tab between 0 and 7, the tabs that exist.
  const int tab = std::clamp<int>(LastNotecardTab, 0, NotecardTabs - 1);
  {
    // The strip's signal is held back and ShowNotecard called directly, so the card is read once.
    // Relying on the signal would read nothing when the wanted tab is already the current one, as
    // tab 0 is at the start.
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
  setColourRole(*editor(), QPalette::Base, strip()->tabColour(strip()->currentIndex()));
}

void NOTES2::ShowNotecard(int tab) {
  // Set before the editor is filled, since the next edit is stored under this tab.
  shownTab_ = tab;
  QString text;
  const Lookup page = pages_.read(notecardKey(tab), text);
  // A card not found is shown empty and still takes typing, so its first edit stores it.
  showPageIn(*editor(), page == Lookup::Found ? std::optional(text) : std::nullopt, showing_);
  // A card that could not be read takes no typing, which a store would write over it.
  editor()->setReadOnly(page == Lookup::Failed);
  setColourRole(*editor(), QPalette::Base, strip()->tabColour(tab));
}

// Under the card the editor shows, whatever the strip shows at this moment.
void NOTES2::StoreNotecard() {
  if (!showing_) storeNotesPage(pages_, notecardKey(shownTab_), *editor(), toldFor_);
}

} // namespace zenfo
