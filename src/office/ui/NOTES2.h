// NOTES2: the notecards, eight tabbed cards of rich text kept in "nn". Every edit of a card is
// stored at once; the window has neither border nor caption and is dragged by its tab strip.
#pragma once

#include "common/forms/form.h"

#include <QPoint>

#include <cstdint>

class QKeyEvent;
class QTextEdit;

namespace zenfo {

class NotesTabStrip;

// The card the notecards showed when last closed in this run.
inline int16_t LastNotecardTab = 0;

class NOTES2 : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "NOTES2";
  NOTES2();

  // Applies NotesParamReadRecord's notecard captions and colours.
  void ApplyNotecardSettings();

 protected:
  void load() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowNotecard(int tab);
  void StoreNotecard();
  void dragBegins(Qt::MouseButton button, QPoint twips);
  void dragEnds(Qt::MouseButton button, QPoint twips);

  NotesTabStrip* strip() const;
  QTextEdit* editor() const;

  int32_t pageFile_ = 0;
  bool pagesOpen_ = false;
  int shownTab_ = 0;
  bool showing_ = false;
  bool dragging_ = false;
  QPoint dragStart_;
};

} // namespace zenfo
