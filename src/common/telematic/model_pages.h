// The pages of a model-page print as a rule composes them, apart from any printer: each page
// names its picture (the ruled page of the model) and the texts placed over it, at millimetre
// positions from the paper's corner, the frame the picture is drawn in. The window prints them
// with printModelPages (model_page_printer.h); tests read them as they are.
#pragma once

#include "common/forms/outcome.h"

#include <QList>
#include <QString>

namespace zenfo {

struct RuledBox;

struct ModelPageText {
  double xMm = 0;
  double yMm = 0;  // top-left point of the text
  QString text;
  // The room of its box, in characters of the model-page font: a longer text is drawn smaller to
  // fit it rather than cut.
  int room = 1;
  friend bool operator==(const ModelPageText&, const ModelPageText&) = default;

  // How much smaller than the font the text is drawn: 1 when it fits its room (blanks after the
  // text take none), else the room over its length.
  double drawnScale() const;
};

struct ModelPage {
  QString picture;  // the id of the page's picture; empty for none
  QList<ModelPageText> texts;
  friend bool operator==(const ModelPage&, const ModelPage&) = default;
};

class ModelPages {
 public:
  // Begins a page over `picture`; the texts placed next go on it. `texts`: room for as many
  // texts at once, for a caller that knows how many its page holds at most.
  void beginPage(const QString& picture, qsizetype texts = 0);
  // Places a text on the current page (a page without picture is begun when there is none),
  // drawn within the `room` characters its box holds (at least one): every value of a model page
  // keeps to its box.
  void placeText(double xMm, double yMm, const QString& text, int room);
  // Places a code one character to a cell of `comb` (a comb RuledPage::addCombBox draws), each
  // in the middle of its cell, on the line at `yMm`; blanks print nothing. A code with a
  // character past the comb's last cell is drawn whole across the comb, smaller, never cut.
  void placeInCells(const RuledBox& comb, double yMm, QStringView code);

  const QList<ModelPage>& pages() const { return pages_; }
  int pageCount() const { return pages_.size(); }
  bool isEmpty() const { return pages_.isEmpty(); }

 private:
  QList<ModelPage> pages_;
};

// A whole file composed into pages: done with its pages, or the refusal or failure to show
// (no page then); `cancelled` when the operator stopped the composing.
struct ModelPagesComposition {
  Outcome outcome;
  ModelPages pages;
  bool cancelled = false;
};

} // namespace zenfo
