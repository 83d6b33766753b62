/*
 * Builds one parameters window for either the notebook or the notecards, each row holding a colour
 * sample, a caption and a white or black label colour. The kind decides the number of rows, the
 * control names and whether a cover colour is added. load reads the stored record and show puts it
 * in the controls; confirm gathers them again through entry, saves, and has the notes window apply
 * the settings or opens it. Until then a chosen colour lives only on its sample label.
 */
#include "office/ui/notes_parameters_form.h"

#include "archives/ui/parameter_dialogs.h"
#include "common/data_file_images.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "office/notes_settings.h"
#include "office/ui/notes_tab_looks.h"
#include "office/ui/NOTES.h"
#include "office/ui/NOTES2.h"
#include "office/ui/notes_window_support.h"

#include <QLabel>

namespace zenfo {

namespace {

constexpr int RowTop = 600;
constexpr int RowStep = 420;

bool notebook(NotesKind kind) { return kind == NotesKind::Notebook; }

// Rows count from 1: row 3 stands at 600 + 2 * 420 = 1440.
int rowTop(int row) { return RowTop + (row - 1) * RowStep; }

// The notebook leaves 960 below the top of the last row instead of 540, as its cover colour takes
// a line at 480.
int buttonsTop(NotesKind kind) { return rowTop(notesRowCount(kind)) + (notebook(kind) ? 960 : 540); }

FormSpec parametersSpec(NotesKind kind, const char* name) {
  FormSpec spec;
  spec.name = QString::fromLatin1(name);
  spec.caption = notebook(kind) ? QStringLiteral("Parametri Notebook") : QStringLiteral("Parametri Notecards");
  spec.width = 6720;
  // The buttons are 375 high, which leaves 240 below them.
  spec.height = buttonsTop(kind) + 615;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable parametersControls(NotesKind kind) {
  const bool book = notebook(kind);
  ControlTable table = {
      ctl::label("Label1", QStringLiteral("Colore"), 480, 240, 975, 255),
      ctl::label("Label2", QStringLiteral("Etichetta"), 1620, 240, 1455, 255),
      ctl::label("Label3", QStringLiteral("Colore etichetta"), 4320, 240, 1935, 255),
  };
  // Handed out as the controls are made, so Tab runs through a row's colour button, caption,
  // Bianco and Nero, then the next row.
  int tab = 0;
  for (int row = 1; row <= notesRowCount(kind); ++row) {
    const int top = rowTop(row);
    const QString container = ctl::arrayName(QStringLiteral("riga"), row);
    table.push_back(ctl::label(ctl::arrayName(QStringLiteral("numero"), row), QString::number(row), 120, top + 30, 255, 255));
    table.push_back(ctl::label(ctl::arrayName(book ? "colore1" : "colore2", row), QString(), 480, top, 615, 315).bordered());
    table.push_back(ctl::button(ctl::arrayName(book ? "command1" : "command2", row), QStringLiteral("..."), 1140, top, 375, 315)
                        .spokenName(QStringLiteral("Scegli colore, riga %1").arg(row))
                        .tabIndex(tab++));
    table.push_back(ctl::text(ctl::arrayName(book ? "text1" : "Text2", row), 1620, top, 2535, 315).tabIndex(tab++));
    // Each row's two options sit in a container of their own, so that a choice in one row does not
    // clear another's.
    table.push_back(ctl::picture(container, 4320, top, 2175, 315));
    table.push_back(ctl::option(ctl::arrayName(book ? "Option1" : "Option10", row), QStringLiteral("Bianco"), 0, 30, 975, 255).in(container).tabIndex(tab++));
    table.push_back(ctl::option(ctl::arrayName(book ? "Option2" : "Option20", row), QStringLiteral("Nero"), 1080, 30, 975, 255).in(container).tabIndex(tab++));
  }
  if (book) {
    const int top = rowTop(notesRowCount(kind)) + 480;
    table.push_back(ctl::label("Label21", QStringLiteral("Colore copertina"), 120, top + 30, 1695, 255));
    table.push_back(ctl::label("Label22", QString(), 1860, top, 615, 315).bordered());
    table.push_back(ctl::button("command8", QStringLiteral("..."), 2520, top, 375, 315).tabIndex(tab++));
  }
  table.push_back(ctl::button("command5", QStringLiteral("OK"), 1680, buttonsTop(kind), 1455, 375).tabIndex(tab++));
  table.push_back(ctl::button("Command6", QStringLiteral("&Annulla"), 3600, buttonsTop(kind), 1455, 375).tabIndex(tab++));
  return table;
}

} // namespace

NotesParametersForm::NotesParametersForm(NotesKind kind, const char* name)
    : Form(parametersSpec(kind, name), parametersControls(kind)), kind_(kind) {
  for (int row = 1; row <= notesRowCount(kind); ++row) {
    const Names names = rowNames(row);
    // The sample's name is copied into the handler, since names is gone after this pass of the
    // loop.
    onClick(names.button, [this, sample = names.sample] { chooseColour(sample); });
    // Gives each pair a choice before show sets the stored one.
    setChecked(names.black, true);
  }
  if (notebook(kind)) onClick("command8", [this] { chooseColour(QStringLiteral("Label22")); });
  onClick("command5", [this] { confirm(); });
  onClick("Command6", [this] { unload(); });
}

NotesParametersForm::Names NotesParametersForm::rowNames(int row) const {
  const bool book = notebook(kind_);
  // The values go by position: caption, sample, button, white, black. They must match the names
  // built in parametersControls, or the lookups miss their controls.
  return {ctl::arrayName(book ? "text1" : "Text2", row), ctl::arrayName(book ? "colore1" : "colore2", row),
          ctl::arrayName(book ? "command1" : "command2", row), ctl::arrayName(book ? "Option1" : "Option10", row),
          ctl::arrayName(book ? "Option2" : "Option20", row)};
}

void NotesParametersForm::load() {
  readNotesParameters();
  show(notesEntryFrom(NotesParamReadRecord, kind_));
}

void NotesParametersForm::show(const NotesParamEntry& entry) {
  // Control names count rows from 1, the vector from 0. The entry may hold no more rows than the
  // window was built with, as each row looks up its controls.
  for (int row = 1; row <= int(entry.rows.size()); ++row) {
    const Names names = rowNames(row);
    const NotesParamRow& values = entry.rows[std::size_t(row - 1)];
    setText(names.caption, values.caption);
    setSample(names.sample, values.colour);
    setChecked(values.white ? names.white : names.black, true);
  }
  if (notebook(kind_)) setSample(QStringLiteral("Label22"), entry.cover);
}

NotesParamEntry NotesParametersForm::entry() const {
  NotesParamEntry entry;
  for (int row = 1; row <= notesRowCount(kind_); ++row) {
    const Names names = rowNames(row);
    // White unchecked is stored as false, which show turns back into a checked black option.
    entry.rows.push_back({text(names.caption), sampleColour(names.sample), isChecked(names.white)});
  }
  if (notebook(kind_)) entry.cover = sampleColour(QStringLiteral("Label22"));
  return entry;
}

void NotesParametersForm::setSample(const QString& sample, int32_t colour) {
  QWidget* label = control(sample);
  // The property holds the number as stored and the palette only shows it. sampleColour reads the
  // property, so a colour left alone is saved as the same number, with no trip through QColor.
  label->setProperty("notesColour", colour);
  setColourRole(*label, QPalette::Window, notesColour(colour));
}

int32_t NotesParametersForm::sampleColour(const QString& sample) const {
  return control(sample)->property("notesColour").toInt();
}

void NotesParametersForm::chooseColour(const QString& sample) {
  // No colour chosen leaves the sample as it is; a chosen one is not saved before confirm.
  if (const std::optional<QColor> chosen = askColour(notesColour(sampleColour(sample)), this))
    setSample(sample, notesColourValue(*chosen));
}

void NotesParametersForm::confirm() {
  saveNotesParameters(kind_, entry());
  // The settings go to the notes window as the record now stands, read back after the save.
  if (notebook(kind_)) {
    // When no such window is open the cast gives null and the window is opened instead.
    if (auto* notes = qobject_cast<NOTES*>(findOpenWindow(QString::fromLatin1(NOTES::WindowName))))
      notes->ApplyNotebookSettings();
    else
      openProgramWindow(QString::fromLatin1(NOTES::WindowName), OpenMode::Child);
  } else {
    if (auto* cards = qobject_cast<NOTES2*>(findOpenWindow(QString::fromLatin1(NOTES2::WindowName))))
      cards->ApplyNotecardSettings();
    else
      openProgramWindow(QString::fromLatin1(NOTES2::WindowName), OpenMode::Child);
  }
  unload();
}

} // namespace zenfo
