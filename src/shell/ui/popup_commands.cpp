/*
 * Carries out the commands of the pop-up menus. A key goes first to the shared edit commands and,
 * if they do not take it, is compared with the notes commands for font, printing and parameters.
 * Font and printing work on the editor that the global ActiveNotesEditor selects and do nothing
 * when it is not found, while the parameters command depends only on the stored kind of notes.
 */
#include "shell/ui/popup_commands.h"

#include "common/ui/forms/edit_popup.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"
#include "shell/ui/CommonDialog1.h"
#include "shell/notes_kind.h"
#include "shell/shell_hooks.h"

#include <QPointer>
#include <QTextEdit>

namespace zenfo {

namespace {

void changeNotesFont() {
  if (QTextEdit* editor = activeNotesEditorWidget()) chooseEditorFont(*editor);
}

// "Stampa": the editor's page straight to the printer, with the parameters' margins and
// orientation.
void printNotes() {
  if (QTextEdit* editor = activeNotesEditorWidget()) PrintRichText(editor->toHtml());
}

// "Parametri": the parameters of the kind of notes the parameters choose, whichever window the
// pop-up came from.
void showNotesParameters() {
  QString window;
  switch (notesParametersFor(liveParameters().NotesEditorKind)) {
    case NotesWindow::Notebook: window = QStringLiteral("PARNOTE1"); break;
    case NotesWindow::Notecards: window = QStringLiteral("PARNOTE2"); break;
    case NotesWindow::None: return;
  }
  openProgramWindow(window, OpenMode::Modal);
}

} // namespace

bool chooseEditorFont(QTextEdit& editor) {
  // The editor can be destroyed while the modal dialog is up; the QPointer then turns null and is
  // tested before the font is applied.
  QPointer<QTextEdit> guarded = &editor;
  // The held choice belongs to the dialog's class, not to one dialog, so it is preset before the
  // dialog is created and can still be read after it closes.
  presetFontChoice(CommonDialog1::held(), fontOfSelection(editor));
  showModal(new CommonDialog1);
  if (!guarded || !CommonDialog1::confirmed()) return false;
  applyFontChoice(*guarded, CommonDialog1::held());
  return true;
}

QTextEdit* activeNotesEditorWidget() {
  QString window, editor;
  switch (ActiveNotesEditor) {
    case 1: window = QStringLiteral("NOTES"); editor = QStringLiteral("RichTextBox1"); break;
    case 2: window = QStringLiteral("NOTES"); editor = QStringLiteral("RichTextBox2"); break;
    case 3: window = QStringLiteral("NOTES2"); editor = QStringLiteral("RichTextBox1"); break;
    default: return nullptr;
  }
  Form* form = findOpenWindow(window);
  return form ? form->control<QTextEdit>(editor) : nullptr;
}

void RunPopupCommand(const QString& key) {
  if (runEditCommand(key)) return;  // "popa" to "popd", "pop7a" to "pop7d"
  if (key == QLatin1String("pop7e")) {
    changeNotesFont();
  } else if (key == QLatin1String("pop7f")) {
    printNotes();
  } else if (key == QLatin1String("pop7g")) {
    showNotesParameters();
  }
}

} // namespace zenfo
