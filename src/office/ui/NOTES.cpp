/*
 * Shows a notebook as two facing rich text editors and stores each change as it is made. The
 * strip's signals choose between the cover and a spread, and keys_ holds, side by side, the key
 * each editor stores under. An empty key stops both typing and storing. load ends on the cover, so
 * the editors stay hidden until the strip reports a spread, and pages_ stays open from load to the
 * window's unloading.
 */
#include "office/ui/NOTES.h"

#include "common/data_file_images.h"
#include "common/ui/forms/edit_popup.h"
#include "common/globals.h"
#include "office/notes_pages.h"
#include "office/notes_settings.h"
#include "office/ui/notes_tab_looks.h"
#include "office/ui/notebook_strip.h"
#include "office/ui/notes_tab_strip.h"

#include <QTextEdit>

namespace zenfo {

namespace {

const char* const Editors[2] = {"RichTextBox1", "RichTextBox2"};

FormSpec notesSpec() {
  FormSpec spec;
  spec.name = NOTES::WindowName;
  spec.spokenTitle = QStringLiteral("Notes");
  spec.width = 10170;
  spec.height = 5970;
  spec.titleBar = false;
  spec.themed = false;
  spec.background = QPalette().color(QPalette::Window);
  return spec;
}

ControlTable notesControls() {
  return {
      ctl::custom<NotebookStrip>("vaTabPro1", 0, 0, 10170, 435).tabIndex(0),
      ctl::richText("RichTextBox1", 960, 600, 3855, 5100).font(QStringLiteral("Arial"), 9.75).tabIndex(1),
      ctl::richText("RichTextBox2", 5355, 600, 3855, 5100).font(QStringLiteral("Arial"), 9.75).tabIndex(2),
  };
}

} // namespace

NOTES::NOTES() : EscClosingForm(notesSpec(), notesControls(), {"RichTextBox1", "RichTextBox2"}) {
  // The open notebook has no caption on it: its two pages are named by where they lie.
  control(QLatin1String(Editors[0]))->setAccessibleName(QStringLiteral("Pagina sinistra"));
  control(QLatin1String(Editors[1]))->setAccessibleName(QStringLiteral("Pagina destra"));
  connect(strip(), &NotebookStrip::spreadShown, this, &NOTES::ShowNotebookSpread);
  connect(strip(), &NotebookStrip::coverShown, this, &NOTES::showCover);
  connect(strip(), &NotebookStrip::mousePressed, this, [this](Qt::MouseButton b, QPoint at) { drag_.press(b, at); });
  connect(strip(), &NotebookStrip::mouseReleased, this,
          [this](Qt::MouseButton b, QPoint at) { drag_.release(b, at, *this); });
  for (int side = 0; side < 2; ++side) {
    // Filling an editor from the program can raise this change too, so StoreNotebookPage tests
    // showing_ before it stores.
    onChange(Editors[side], [this, side] { StoreNotebookPage(side); });
    onRightClick(Editors[side], [side] {
      // Set before the popup opens: 1 for the left page and 2 for the right. The notecards use 3.
      ActiveNotesEditor = int16_t(side + 1);
      ShowNotesPopup();
    });
  }
  connect(this, &Form::unloaded, this, [this] { pages_.close(); });
}

NotebookStrip* NOTES::strip() const { return control<NotebookStrip>("vaTabPro1"); }
QTextEdit* NOTES::editor(int side) const { return control<QTextEdit>(Editors[side]); }

void NOTES::load() {
  readNotesParameters();
  // The looks come from NotesParamReadRecord, so the parameters are read first. This call also
  // sets coverColour_, which showCover paints with at the end of load.
  ApplyNotebookSettings();
  pages_.open();
  showCover();
}

void NOTES::ApplyNotebookSettings() {
  const std::vector<NotesTabLook> looks = notebookTabLooks(NotesParamReadRecord);
  for (int tab = 0; tab < int(looks.size()); ++tab) {
    strip()->tabs().setTabText(tab, looks[std::size_t(tab)].caption);
    strip()->tabs().setTabColour(tab, looks[std::size_t(tab)].colour);
    if (looks[std::size_t(tab)].ink) strip()->tabs().setCaptionInk(tab, *looks[std::size_t(tab)].ink);
  }
  coverColour_ = notesColour(NotesParamReadRecord.NotebookCoverColor);
  // With a spread open the window keeps its plain background, and the new colour waits in
  // coverColour_ for the next showCover.
  if (strip()->atCover()) setColourRole(*this, QPalette::Window, coverColour_);
}

// The closed notebook: its cover, no page to edit.
void NOTES::showCover() {
  setColourRole(*this, QPalette::Window, coverColour_);
  for (int side = 0; side < 2; ++side) {
    // Without a key StoreNotebookPage returns at once, so nothing is stored while the cover is
    // shown.
    keys_[side].clear();
    editor(side)->setReadOnly(true);
    editor(side)->setVisible(false);
  }
}

void NOTES::ShowNotebookSpread(int tab, int page) {
  // Takes back the window colour that showCover replaced.
  setColourRole(*this, QPalette::Window, spec().background);
  const NotebookSpreadPages spread = notebookSpread(tab, page);
  const SpreadPage* sides[2] = {&spread.left, &spread.right};
  for (int side = 0; side < 2; ++side) {
    editor(side)->setVisible(true);
    const SpreadPage& shown = *sides[side];
    QString text;
    // A side without a key is not looked up. A page not found is shown empty but keeps its key if
    // it stores, so the first edit creates it; a failed read is shown empty too, but loses its
    // key.
    const Lookup page = shown.key.isEmpty() ? Lookup::NotFound : pages_.read(shown.key, text);
    // At this moment keys_[side] still holds the key of the spread shown before. showing_ is what
    // keeps the incoming text from being stored under it.
    if (!shown.key.isEmpty()) showPageIn(*editor(side), page == Lookup::Found ? std::optional(text) : std::nullopt, showing_);
    // A side that does not store takes no typing: nothing typed there could be kept. Nor does a
    // page that could not be read, which a store would write over.
    keys_[side] = shown.stores && pages_.isOpen() && page != Lookup::Failed ? shown.key : QString();
    editor(side)->setReadOnly(keys_[side].isEmpty());
  }
}

void NOTES::StoreNotebookPage(int side) {
  if (showing_ || keys_[side].isEmpty()) return;
  storeNotesPage(pages_, keys_[side], *editor(side), toldFor_);
}

} // namespace zenfo
