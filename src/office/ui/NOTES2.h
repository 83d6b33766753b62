// NOTES2: the notecards, eight tabbed cards of rich text kept in "nn". Every edit of a card is
// stored at once; the window has neither border nor caption and is dragged by its tab strip.
#pragma once

#include "common/ui/forms/esc_closing_form.h"
#include "office/notes_page_file.h"
#include "office/ui/notes_window_support.h"
#include "platform/enrolment.h"

#include <QPoint>

#include <cstdint>

class QTextEdit;

namespace zenfo {

class NotesTabStrip;

// The card the notecards showed when last closed in this run.
inline int16_t LastNotecardTab = 0;
ZENFO_ENROLLED(LastNotecardTab);

class NOTES2 : public EscClosingForm {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "NOTES2";
  NOTES2();

  // Applies NotesParamReadRecord's notecard captions and colours.
  void ApplyNotecardSettings();

 protected:
  void load() override;

 private:
  void ShowNotecard(int tab);
  void StoreNotecard();

  NotesTabStrip* strip() const;
  QTextEdit* editor() const;

  NotesPageFile pages_;
  int shownTab_ = 0;
  bool showing_ = false;
  QString toldFor_;  // the card whose store was refused or failed, told once
  StripDrag drag_;
};

} // namespace zenfo
