// What the print preview does, apart from how its window is built: the zoom and page state,
// the texts of its labels and the effect of each button. The window hands its events here and
// shows what it is told through PreviewView.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "common/report/print_outcome.h"

class QWidget;

namespace zenfo {

struct ReportDocument;

class PreviewView {
 public:
  virtual ~PreviewView() = default;
  // The page area: sets the zoom (percent) and answers the zoom it accepted.
  virtual int setPageZoom(int percent) = 0;
  virtual void showPage(int page) = 0;  // from 1
  virtual void setZoomText(const QString& text) = 0;   // Label3
  virtual void setPageText(const QString& text) = 0;   // Label1
  virtual void setRangeText(const QString& text) = 0;  // Label5
  // The page spin's value and upper bound, set without raising its change event.
  virtual void setPageSpin(int value, int maximum) = 0;
  virtual void closeWindow() = 0;
  virtual QWidget* dialogParent() = 0;
};

class PreviewController {
 public:
  PreviewController(std::shared_ptr<const ReportDocument> document, PreviewView& view);

  // The load steps: starting zoom from the parameter text, labels, first page.
  void load(const QString& previewZoom);

  void onSpin2Up();    // zoom + 5
  void onSpin2Down();  // zoom - 5
  void onSpinChange(int value);
  void onSpin3Down();  // first page
  void onSpin3Up();    // last page
  void onPageNotification();

  void oncommand1Click();  // "&Stampa"
  void onCommand2Click();  // "S&tampante"
  void onCommad5Click();   // "&Crea PDF"
  void oncommand3Click();  // "&Annulla"

  // Where the pages went so far: Dropped until an action printed, saved or failed.
  PrintOutcome outcome() const { return outcome_; }
  // Told of every change of the outcome; the window may be gone by the time its caller looks.
  void setOutcomeListener(std::function<void(PrintOutcome)> listener) { outcomeListener_ = std::move(listener); }

  int zoom() const { return zoom_; }
  int page() const { return page_; }
  int pageCount() const;
  const std::shared_ptr<const ReportDocument>& document() const { return document_; }

  // The whole-number percentage of the parameter text; 80 when it holds none.
  static int startingZoom(const QString& previewZoom);

 private:
  void applyZoom(int percent);
  void noteOutcome(PrintOutcome outcome);

  std::shared_ptr<const ReportDocument> document_;
  PreviewView& view_;
  int zoom_ = 80;
  int page_ = 1;
  PrintOutcome outcome_ = PrintOutcome::Dropped;
  std::function<void(PrintOutcome)> outcomeListener_;
};

} // namespace zenfo
