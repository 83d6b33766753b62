// NOTES: the notebook, five tabs of ten pages kept in "nn" and shown as facing pages. Each edit
// of a page is stored at once under the page its editor shows; the window has neither border
// nor caption and is dragged by its strip.
#pragma once

#include "common/ui/forms/esc_closing_form.h"
#include "office/notes_page_file.h"
#include "office/ui/notes_window_support.h"

class QTextEdit;

namespace zenfo {

class NotebookStrip;

class NOTES : public EscClosingForm {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "NOTES";
  NOTES();

  // Applies NotesParamReadRecord's notebook captions and colours and the cover's colour.
  void ApplyNotebookSettings();

 protected:
  void load() override;

 private:
  void ShowNotebookSpread(int tab, int page);
  void StoreNotebookPage(int side);
  void showCover();

  NotebookStrip* strip() const;
  QTextEdit* editor(int side) const;

  NotesPageFile pages_;
  // The key each editor stores under (0 left, 1 right); empty while it shows no page of its own.
  QString keys_[2];
  bool showing_ = false;
  QString toldFor_;  // the page whose store was refused or failed, told once
  QColor coverColour_;
  StripDrag drag_;
};

} // namespace zenfo
